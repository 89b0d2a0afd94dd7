/*
 * Marks the current thread as a plug-in thread for a scope; nested scopes restore the earlier mark
 * on exit.
 */
#include "platform/plugin_thread.h"

namespace platform {
namespace {
thread_local bool pluginThread = false;
}  // namespace

ScopedPluginThread::ScopedPluginThread() : previous_(pluginThread) { pluginThread = true; }
ScopedPluginThread::~ScopedPluginThread() { pluginThread = previous_; }

bool OnPluginThread() { return pluginThread; }

}  // namespace platform

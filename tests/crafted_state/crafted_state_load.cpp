/*
 * Loads a plug-in module through the test host and saves a fresh instance's state as the baseline.
 * It then loads the crafted chunk into that instance, timing the load, and checks that the state
 * saved afterwards survives a round trip through a second instance. Both parsed states then go to
 * the case's own check. Any failing step returns at once with report.problem set.
 */
#include "crafted_state_load.h"

#include <chrono>

#include "main_loop.h"
#include "module.h"

namespace crafted {

LoadReport LoadCraftedState(const CraftedState& state, const std::string& plugin) {
  LoadReport report;
  kvhost::MainLoop loop;
  kvhost::HostOptions options;
  options.printPluginLog = false;
  std::string error;
  auto module = kvhost::Module::Load(plugin, loop, options, &error);
  if (!module) {
    report.problem = "loading the plug-in: " + error;
    return report;
  }
  auto instance = module->CreateInstance(static_cast<std::size_t>(module->FirstPluginClass()), &error);
  if (!instance) {
    report.problem = "creating an instance: " + error;
    return report;
  }
  kvhost::StateBlob before;
  StateItems itemsBefore;
  // Without a valid baseline there is nothing for state.check to compare against, so the case
  // stops here.
  if (!instance->SaveState(&before, &error) || !ReadChunk(before.component, itemsBefore)) {
    report.problem = "the fresh instance saves no valid state";
    return report;
  }

  kvhost::StateBlob crafted;
  crafted.component = state.chunk();
  const auto start = std::chrono::steady_clock::now();
  // A refused load is not a problem by itself: report.loaded records it, and state.check decides.
  report.loaded = instance->LoadState(crafted, &error);
  report.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  crafted = {};

  // The state saved afterwards must be whole, load into a fresh instance and save there to the same bytes.
  kvhost::StateBlob after;
  StateItems itemsAfter;
  if (!instance->SaveState(&after, &error) || !ReadChunk(after.component, itemsAfter)) {
    report.problem = "the state saved after the load is not valid";
    return report;
  }
  auto fresh = module->CreateInstance(static_cast<std::size_t>(module->FirstPluginClass()), &error);
  kvhost::StateBlob again;
  // The order of these tests matters: if the second instance was not created, the chain stops
  // before LoadState is called on it.
  if (!fresh || !fresh->LoadState(after, &error) || !fresh->SaveState(&again, &error) ||
      again.component != after.component) {
    report.problem = "the state saved after the load does not restore to itself";
    return report;
  }
  // Reached only when every host step succeeded. An empty string from state.check means the case
  // passed.
  report.problem = state.check(report.loaded, itemsBefore, itemsAfter);
  return report;
}

}  // namespace crafted

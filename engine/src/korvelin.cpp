/*
 * Builds the plug-in's configuration and parameter list and handles each instance's life. The
 * constructor defines the parameters and loads the language. It then gives the work log a random
 * hexadecimal id prefix, takes a person name from the environment and registers the instance with
 * InstanceRegistry, whose oldest entry is the one instance that counts time. The destructor
 * unregisters the instance before anything else.
 */
#include "korvelin/korvelin.h"

#include <cstdio>

#include "korvelin/instance_registry.h"
#include "platform/main_window.h"
#include "platform/services.h"

namespace korvelin {

fw::PluginConfig KorvelinConfig() {
  fw::PluginConfig c;
  c.nParams = kNumParams;
  c.nPresets = 1;
  c.channelIO = "1-1 1-2 2-2";
  c.pluginName = "QV Korvelin Free";
  c.productName = "QV Korvelin Free";
  c.mfrName = "Tarvesk Audio";
  c.vendorVersion = 0x00010300;
  c.uniqueId = fw::FourCharCode("Korf");
  c.mfrId = fw::FourCharCode("Tarv");
  c.latency = 0;
  c.stateChunks = true;
  c.type = fw::PluginType::kEffect;
  c.hasEditor = true;
  // The minimum and maximum equal the default size and host resizing is off, so the host cannot
  // resize the editor; the compact size is reached only through the plug-in's own Resize calls.
  c.editorWidth = 840;
  c.editorHeight = 468;
  c.minWidth = c.maxWidth = 840;
  c.minHeight = c.maxHeight = 468;
  c.hostResize = false;
  return c;
}

namespace {

std::string InstanceId() {
  char id[16];
  // "%08x" on the 32-bit random value gives eight hex digits, which fit id[16] together with the
  // terminator.
  std::snprintf(id, sizeof id, "%08x", platform::Services::Current().Random32());
  return id;
}

}  // namespace

std::string Korvelin::DefaultPersonName() {
  platform::Services& services = platform::Services::Current();
  // USER is tried before USERNAME, and an unset or empty variable moves on to the next; with
  // neither set, the name is "Me".
  for (const char* name : {"USER", "USERNAME"}) {
    std::optional<std::string> value = services.GetEnv(name);
    if (value && !value->empty()) return *value;
  }
  return "Me";
}

Korvelin::Korvelin(const fw::InstanceInfo& info) : fw::Plugin(info, KorvelinConfig()) {
  DefineParameters();
  LoadLanguageAtConstruction();
  project.workLog.idPrefix = InstanceId();
  project.personName = DefaultPersonName();
  // Registration comes after setup, so an instance added later is never the oldest while an
  // earlier one lives.
  InstanceRegistry::Get().Add(this);
  InstallEditorFunctions();
  // The first poll names the project after the window as it is now, not after another instance's last look.
  platform::ForgetSharedMainWindowTitle();
}

Korvelin::~Korvelin() {
  // First: from now on no other instance waits behind this one.
  InstanceRegistry::Get().Remove(this);
}

void Korvelin::DefineParameters() {
  // Every parameter below carries this flag, so none of them can be automated.
  constexpr int kFlags = fw::kParamFlagCannotAutomate;
  AddParam().InitBool("Timer running", false, "", kFlags, "", "Paused", "Running");
  AddParam().InitBool("Count on transport", false, "", kFlags, "", "Off", "On");
  AddParam().InitBool("Count on audio", false, "", kFlags, "", "Off", "On");
  AddParam().InitDouble("Hourly rate", 50.0, 0.0, 1000.0, 1.0, "", kFlags, "");
  AddParam().InitEnum("Currency", 0, {"EUR", "USD", "GBP", "CHF"}, kFlags, "");
  AddParam().InitInt("Idle pause", 5, 1, 60, "min", kFlags, "");
  AddParam().InitBool("Project name from DAW", true, "", kFlags, "", "Off", "On");
  // The step of 1/60 of an hour makes the budget move in whole minutes.
  AddParam().InitDouble("Time budget", 0.0, 0.0, 1000.0, 1.0 / 60.0, "h", kFlags, "");
  AddParam().InitEnum("Date format", 0, {"DD.MM.YYYY", "YYYY-MM-DD", "MM/DD/YYYY"}, kFlags, "");
  AddParam().InitBool("Countdown mode", false, "", kFlags, "", "Off", "On");
  AddParam().InitEnum("Budget unit", 0, {"Time", "Money"}, kFlags, "");
  AddParam().InitDouble("Money budget", 0.0, 0.0, 1000000.0, 1.0, "", kFlags, "");
}

bool Korvelin::OnHostRequestingSupportedViewConfiguration(int, int) { return true; }

// The key pointer itself is stored, so it must outlive its display; idle ticks drop it once
// kStatusSeconds have passed.
void Korvelin::SetStatus(const char* key) {
  statusText = key;
  statusExpiry = platform::Services::Current().SteadySeconds() + kStatusSeconds;
}

}  // namespace korvelin

// kv_plugin_host: loads a .clap or .vst3 the way a DAW does and drives it, printing what it finds.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio_run.h"
#include "cli_options.h"
#include "host_platform.h"
#include "host_window.h"
#include "load_timing.h"
#include "main_loop.h"
#include "module.h"
#include "report.h"
#include "state_round_trip.h"
#include "text.h"

namespace {

using namespace kvhost;

void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

std::string LayoutName(Layout l) { return std::to_string(l.inputs) + "-" + std::to_string(l.outputs); }
const char* SizeName(SampleSize s) { return s == SampleSize::k64 ? "64-bit" : "32-bit"; }

// Converts a linear peak to decibels as 20 * log10: a peak of 0.5 prints -6.0 dBFS. A zero or
// negative peak prints -inf rather than taking the log of zero.
std::string Db(double peak) {
  if (peak <= 0) return "-inf dBFS";
  return FormatFixed(20.0 * std::log10(peak), 1) + " dBFS";
}

// Takes the channel count of the first input bus and the first output bus that are not event buses
// (rfind at 0 tests the type's prefix). A plug-in without an audio input gets 0 inputs.
Layout DefaultLayout(Instance& instance) {
  Layout layout{0, 0};
  bool haveIn = false;
  bool haveOut = false;
  for (const auto& bus : instance.Buses()) {
    if (bus.type.rfind("event", 0) == 0) continue;
    if (bus.isInput && !haveIn) {
      layout.inputs = bus.channels;
      haveIn = true;
    } else if (!bus.isInput && !haveOut) {
      layout.outputs = bus.channels;
      haveOut = true;
    }
  }
  return layout;
}

// TimeLoadRounds is only reached when timeLoad is at least 1, so on success each vector holds at
// least one figure and front and back are valid.
int TimeLoads(const CliOptions& o) {
  LoadTiming timing;
  std::string error;
  if (!TimeLoadRounds(o.path, o.host, o.classIndex, o.timeLoad, &timing, &error)) {
    Print("error: " + error + "\n");
    return 1;
  }
  auto summary = [](const char* label, std::vector<double> v) {
    // The first round's figure is taken before sorting so that the coldest round is still
    // reported. After sorting, front and back are the minimum and maximum.
    const double first = v.front();
    std::sort(v.begin(), v.end());
    return std::string(label) + "first " + Milliseconds(first) + ", min " + Milliseconds(v.front()) + ", median " +
           Milliseconds(Median(v)) + ", max " + Milliseconds(v.back()) + "\n";
  };
  Print("Timing       " + std::to_string(o.timeLoad) +
        " rounds of load + create (destroy + unload follow each round, untimed): " + o.path + "\n");
  Print(summary("  load       ", timing.loadMs));
  Print(summary("  create     ", timing.createMs));
  std::vector<double> sums;
  // loadMs and createMs are pushed together in each round, so they have the same length and index
  // i pairs one round's load with its create.
  for (std::size_t i = 0; i < timing.loadMs.size(); ++i) sums.push_back(timing.loadMs[i] + timing.createMs[i]);
  Print(summary("  together   ", sums));
  return 0;
}

// Activates the instance and runs o.blocks blocks in the given layout and sample size. On success
// the instance stays active: the caller deactivates it or goes on using it.
bool ProcessIn(Instance& instance, const CliOptions& o, Layout layout, SampleSize size, bool required,
               const std::string& label) {
  std::string error;
  const std::string what = "Processing   " + label + LayoutName(layout) + ", " + SizeName(size) + ": ";
  if (!instance.Activate(o.sampleRate, o.blockSize, layout, size, &error)) {
    Print(what + "refused (" + error + ")\n");
    // A refused activation only counts as a failure when `required` is set; the layout sweep
    // passes false so that layouts a plug-in does not support are only reported.
    return !required;
  }
  const auto result = RunBlocks(instance, layout, size, o.sampleRate, o.blockSize, o.blocks);
  if (!result) {
    Print(what + "process FAILED\n");
    return false;
  }
  Print(what + std::to_string(result->blocks) + " blocks of " + std::to_string(o.blockSize) + " at " +
        FormatNumber(o.sampleRate) + " Hz, in peak " + Db(result->inputPeak) + ", out peak " +
        Db(result->outputPeak) + ", max |out - in| " + FormatNumber(result->maxDifference) + "\n");
  return true;
}

// Runs the host's main loop for `ms` while another thread processes audio in real time; `until`, when given, ends it
// early once it holds (checked every 50 ms).
void IdleWithAudio(MainLoop& loop, Instance& instance, const CliOptions& o, Layout layout,
                   const std::function<bool()>& until = nullptr) {
  std::atomic<bool> stop{false};
  std::atomic<bool> failed{false};
  std::thread audio([&] {
    // Block duration in seconds: 512 frames at 48000 Hz give about 10.67 ms between blocks.
    const auto blockTime = std::chrono::duration<double>(o.blockSize / o.sampleRate);
    auto next = std::chrono::steady_clock::now();
    while (!stop.load()) {
      if (!RunBlocks(instance, layout, o.sampleSize, o.sampleRate, o.blockSize, 1)) failed.store(true);
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
      // Sleeping to an absolute deadline that advances by one block time keeps the pace real time,
      // without drift from the time each block itself takes. A failed block is recorded and the
      // loop goes on.
      std::this_thread::sleep_until(next);
    }
  });
  // With watched parameters, values are printed every 1000 ms; without any, the slice is the whole
  // idle time.
  const std::uint32_t slice = o.watch.empty() ? o.idleMs : 1000;
  std::uint32_t elapsed = 0;
  while (elapsed < o.idleMs && !(until && until())) {
    // Each step is the smallest of the slice, the time left and, when `until` is given, 50 ms.
    // With idleMs 2500, watched parameters and no `until`, the steps are 1000, 1000 and 500.
    const std::uint32_t step = std::min({slice, o.idleMs - elapsed, until ? std::uint32_t{50} : slice});
    loop.RunFor(std::chrono::milliseconds(step));
    elapsed += step;
    // Values are printed only on a slice boundary or after the last step; in the example above
    // that is at 1000, 2000 and 2500 ms.
    if (elapsed % slice != 0 && elapsed < o.idleMs) continue;
    for (const auto& name : o.watch) {
      if (const auto p = instance.FindParam(name)) {
        Print("  after " + FormatFixed(elapsed / 1000.0, 1) + " s   \"" + p->name + "\" = \"" + DisplayText(*p) + "\"\n");
      }
    }
  }
  // The audio thread captures these locals and the instance by reference, so it is stopped and
  // joined before they go out of scope.
  stop.store(true);
  audio.join();
  if (failed.load()) Print("  (a process call failed while idle)\n");
}

// Opens the editor in a window of the host for the given time while audio flows, then writes the screenshot.
bool ShowEditor(MainLoop& loop, Instance& instance, const CliOptions& o, Layout layout) {
  std::string error;
  const auto parent =
      HostWindow::Open(loop, 640, 480, "kv_plugin_host: " + instance.Class().name, o.hostKeepsFocus, &error);
  if (!parent) {
    Print("error: " + error + "\n");
    return false;
  }
  int width = 0;
  int height = 0;
  // The plug-in may call the resize callback later, possibly from its own user-interface thread,
  // which is why Resize is allowed off the main thread. parent outlives the editor because
  // CloseEditor runs before this function returns.
  if (!instance.OpenEditor(parent->Id(), [&parent](int w, int h) { parent->Resize(w, h); }, &width, &height, &error)) {
    Print("error: opening the editor failed: " + error + "\n");
    return false;
  }
  // Applies the size OpenEditor returned, in case the plug-in never calls the callback for its
  // initial size.
  parent->Resize(width, height);
  Print("Editor       open at " + std::to_string(width) + " x " + std::to_string(height) + " pixels for " +
        FormatFixed(o.openEditorSeconds, 1) + " s\n");
  CliOptions shown = o;
  // The idle runs for the editor's time instead of the idle time: 2.5 s gives 2500 ms. The close
  // check given as `until` is polled every 50 ms.
  shown.idleMs = static_cast<std::uint32_t>(o.openEditorSeconds * 1000.0);
  IdleWithAudio(loop, instance, shown, layout, [&parent] { return parent->CloseRequested(); });
  if (parent->CloseRequested()) Print("  the window was closed\n");
  bool ok = true;
  if (!o.screenshotPath.empty()) {
    // The screenshot is taken before CloseEditor, while the editor is still embedded in the
    // window.
    if (parent->Screenshot(o.screenshotPath, &error)) {
      Print("  screenshot " + std::to_string(parent->Width()) + " x " + std::to_string(parent->Height()) +
            " written to " + o.screenshotPath + "\n");
    } else {
      Print("error: the screenshot failed: " + error + "\n");
      ok = false;
    }
  }
  instance.CloseEditor();
  return ok;
}

// Sets each parameter (name or id) to its plain value; the change reaches the processor with the next block, as in
// a playing DAW.
bool SetParams(Instance& main, const std::vector<std::pair<std::string, double>>& sets, Layout layout,
               const CliOptions& o) {
  bool ok = true;
  std::string error;
  for (const auto& [name, value] : sets) {
    const auto p = main.FindParam(name);
    if (!p) {
      Print("error: no parameter \"" + name + "\"\n");
      ok = false;
      continue;
    }
    // One block follows each change so that it reaches the processor, as in a playing DAW.
    // FindParam then runs again so that the displayed text shows the value after the change.
    if (!main.SetParam(p->id, value, ValueKind::kPlain, &error) ||
        !RunBlocks(main, layout, o.sampleSize, o.sampleRate, o.blockSize, 1)) {
      Print("error: setting \"" + name + "\" failed: " + error + "\n");
      ok = false;
      continue;
    }
    const auto after = main.FindParam(name);
    Print("Set          \"" + p->name + "\" = " + FormatNumber(value) + "  ->  \"" + (after ? DisplayText(*after) : "") +
          "\"\n");
  }
  return ok;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // A buffered write can fail only when the file is closed, so the write succeeds only when both
  // fwrite and fclose do.
  return std::fclose(file) == 0 && written;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return false;
  bytes->clear();
  std::uint8_t buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

// Opens a saved state (what --save-state writes: the component's part for VST3) in the instance. A refused state
// that may be refused is reported, kept in `refused`, and is no failure.
bool LoadStateFile(Instance& main, const CliOptions::StateToLoad& load, std::vector<StateBlob>& refused) {
  StateBlob state;
  // The file's bytes fill only the component part; any other part of the blob stays empty.
  if (!ReadFile(load.path, &state.component)) {
    Print("error: reading the state from " + load.path + " failed\n");
    return false;
  }
  std::string error;
  if (!main.LoadState(state, &error)) {
    Print("State        loading " + load.path + (load.mayBeRefused ? " refused: " : " FAILED: ") + error + "\n");
    // The refused state is kept so that SaveAndRestore can tell when a later save gives back this
    // same state unchanged.
    if (load.mayBeRefused) refused.push_back(std::move(state));
    return load.mayBeRefused;
  }
  Print("State        loaded " + std::to_string(state.component.size()) + " bytes from " + load.path + "\n");
  return true;
}

// Saves the state of `main`, then checks its round trip through fresh instances: restored and saved, then restored
// and saved once more, the last two saves must be the same bytes. What the first restore changes is reported. A save
// that gives back a state the instance refused (one the plug-in keeps so as not to lose it) is reported as such: a
// fresh instance refuses it too, so it has no round trip.
bool SaveAndRestore(Module& module, Instance& main, std::size_t cls, const CliOptions& o,
                    const std::vector<StateBlob>& refused) {
  std::string error;
  StateBlob state;
  if (!main.SaveState(&state, &error)) {
    Print("State        save FAILED: " + error + "\n");
    return false;
  }
  Print(std::string("State        saved ") + (o.host.oneBytePerStreamCall ? "(1 byte per call) " : "") +
        DescribeState(state) + "\n");
  if (!o.saveStatePath.empty()) {
    if (!WriteFile(o.saveStatePath, state.component)) {
      Print("error: writing the state to " + o.saveStatePath + " failed\n");
      return false;
    }
    Print("State        written to " + o.saveStatePath + "\n");
  }
  for (const StateBlob& r : refused) {
    // Only the component bytes are compared, since that is the part a loaded state file fills.
    if (r.component != state.component) continue;
    Print("State        the saved state is a refused one, given back as it came (no round trip)\n");
    return true;
  }
  const StateRoundTrip trip = CheckStateRoundTrip(module, cls, state, main.Params());
  if (!trip.ok) {
    Print("State        round trip FAILED: " + trip.error + "\n");
    return false;
  }
  const std::uint64_t reads = trip.readCalls;
  Print("State        restored into a fresh instance in " + std::to_string(reads) + " read call" +
        (reads == 1 ? "" : "s") + " and saved again (" + (trip.sameAsSaved ? "the same bytes" : "other bytes") +
        "); restored and saved once more: the same bytes\n");
  for (const ParamDifference& d : trip.changedByRestore) {
    Print("  restored   \"" + d.name + "\": saved \"" + d.savedText + "\", restored \"" + d.restoredText +
          "\" (the plug-in's own restore)\n");
  }
  return true;
}

// The steps run in a fixed order: load, describe, create instances, load states, optional layout
// sweep, activation in the chosen layout, parameter sets, idle, the next sets, editor, state,
// counts and teardown.
int Run(const CliOptions& o) {
  MainLoop loop;
  std::string error;
  auto module = Module::Load(o.path, loop, o.host, &error);
  if (!module) {
    Print("error: " + error + "\n");
    return 1;
  }
  const ModuleInfo& info = module->Info();
  Print(DescribeModule(info, module->LoadMilliseconds()));
  for (std::size_t i = 0; i < info.classes.size(); ++i) Print(DescribeClass(info.classes[i], i, info.format));
  // A negative class index asks for the module's first plug-in class; the bounds check then also
  // catches a module that has none.
  const int cls = o.classIndex >= 0 ? o.classIndex : module->FirstPluginClass();
  if (cls < 0 || static_cast<std::size_t>(cls) >= info.classes.size()) {
    Print("error: no plug-in class to instantiate\n");
    return 1;
  }
  if (o.infoOnly) return 0;

  bool ok = true;
  std::vector<std::unique_ptr<Instance>> instances;
  // At least one instance is created even when the option asks for 0.
  for (std::uint32_t i = 0; i < std::max<std::uint32_t>(o.instances, 1); ++i) {
    auto instance = module->CreateInstance(static_cast<std::size_t>(cls), &error);
    if (!instance) {
      Print("error: creating an instance failed: " + error + "\n");
      return 1;
    }
    Print("Instance " + std::to_string(i) + "   created in " + Milliseconds(instance->CreateMilliseconds()) +
          " (host name \"" + o.host.hostName + "\"" +
          (info.format == Format::kVst3 ? (instance->IsSingleComponent() ? ", single component" : ", separate controller")
                                        : std::string()) +
          ")\n");
    instances.push_back(std::move(instance));
  }
  // Only the first instance takes states, parameter changes, idle, the editor and the state check;
  // the others only process.
  Instance& main = *instances.front();
  std::vector<StateBlob> refused;
  for (const CliOptions::StateToLoad& load : o.loadStates) {
    if (!LoadStateFile(main, load, refused)) return 1;
  }
  Print(DescribeBuses(main.Buses()));
  Print(DescribeParams(main.Params()));

  const Layout layout = o.layout ? *o.layout : DefaultLayout(main);
  if (o.allLayouts) {
    std::vector<SampleSize> sizes{SampleSize::k32};
    if (main.SupportsSampleSize(SampleSize::k64)) sizes.push_back(SampleSize::k64);
    for (const SampleSize size : sizes) {
      for (const Layout l : {Layout{1, 1}, Layout{1, 2}, Layout{2, 2}}) {
        for (std::size_t i = 0; i < instances.size(); ++i) {
          const std::string label = instances.size() > 1 ? std::string("#").append(std::to_string(i)).append(" ") : "";
          // ProcessIn runs before `&& ok` so that a failure earlier does not skip the remaining
          // trials through short-circuiting.
          ok = ProcessIn(*instances[i], o, l, size, false, label) && ok;
          // Each trial is deactivated so that the next Activate, in another layout or size, starts
          // from an inactive instance.
          instances[i]->Deactivate();
        }
      }
    }
  }
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const std::string label = instances.size() > 1 ? "#" + std::to_string(i) + " " : "";
    // Here activation is required and the instances stay active for everything that follows.
    ok = ProcessIn(*instances[i], o, layout, o.sampleSize, true, label) && ok;
  }
  // Only the main instance must be active; a failure in another instance has already made `ok`
  // false.
  if (!main.IsActive()) {
    Print("error: the instance could not be activated in " + LayoutName(layout) + "\n");
    return 1;
  }

  ok = SetParams(main, o.sets, layout, o) && ok;
  if (o.idleMs > 0) {
    // Snapshots before and after, so that timer calls and main-thread callbacks count only the
    // idle, while the number of registered timers is the current total.
    const auto before = module->Counts();
    Print("Idle         " + std::to_string(o.idleMs) + " ms of host main loop while audio flows" +
          (o.host.offerRunLoop ? "" : " (no run loop offered)") + "\n");
    IdleWithAudio(loop, main, o, layout);
    const auto after = module->Counts();
    Print("  timer calls " + std::to_string(after.timerCalls - before.timerCalls) + ", timers registered " +
          std::to_string(after.timersRegistered) + ", main-thread callbacks " +
          std::to_string(after.mainThreadCallbacks - before.mainThreadCallbacks) + "\n");
  }
  if (!o.thenSets.empty()) {
    ok = SetParams(main, o.thenSets, layout, o) && ok;
    // A short idle more, so that the plug-in's idle step sees the changes before the state is saved.
    CliOptions settle = o;
    // A 250 ms settle with the watch list cleared, so that nothing is printed during it.
    settle.idleMs = 250;
    settle.watch.clear();
    IdleWithAudio(loop, main, settle, layout);
  }

  if (o.openEditorSeconds > 0) ok = ShowEditor(loop, main, o, layout) && ok;

  if (main.HasState()) {
    // cls is not negative here: the bounds check above has already returned otherwise.
    ok = SaveAndRestore(*module, main, static_cast<std::size_t>(cls), o, refused) && ok;
  } else {
    Print("State        the plug-in offers no state to save\n");
  }

  const auto counts = module->Counts();
  Print("Host calls   timers registered " + std::to_string(counts.timersRegistered) + ", timer calls " +
        std::to_string(counts.timerCalls) + ", fds " + std::to_string(counts.fdsRegistered) + ", dirty marks " +
        std::to_string(counts.dirtyMarks) + ", restart requests " + std::to_string(counts.restartRequests) +
        ", edits from the plug-in " + std::to_string(counts.paramEdits) +
        (counts.outputParamValues > 0 ? ", output values " + std::to_string(counts.outputParamValues)
                                      : std::string()) +
        (info.format == Format::kVst3 ? ", host name asked " + std::to_string(counts.hostNameQueries) + " times"
                                      : std::string()) +
        (counts.logLines > 0 && !o.host.printPluginLog ? ", log lines " + std::to_string(counts.logLines)
                                                       : std::string()) +
        "\n");
  // Instances are deactivated and destroyed before the module is reset, because an instance must
  // be destroyed before the Module that created it.
  for (auto& instance : instances) instance->Deactivate();
  instances.clear();
  module.reset();
  Print(ok ? "Result       ok\n" : "Result       FAILED\n");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // The UTF-8 strings are kept in `arguments` for as long as `pointers` refers to them.
  const std::vector<std::string> arguments = kvhost::Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const auto options = kvhost::ParseCli(static_cast<int>(pointers.size()), pointers.data(), &error);
  if (!options) {
    // Exits with 2 on a usage error, 0 after the help text, otherwise with 0 or 1 from TimeLoads
    // or Run.
    std::fprintf(stderr, "kv_plugin_host: %s\n%s", error.c_str(), kvhost::CliUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(kvhost::CliUsage(), stdout);
    return 0;
  }
  kvhost::LineBufferStandardOutput();
  // A positive timeLoad runs only the load timing and skips every other step.
  if (options->timeLoad > 0) return TimeLoads(*options);
  return Run(*options);
}

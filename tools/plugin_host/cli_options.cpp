/*
 * Turns the command line into CliOptions and supplies the usage text. ParseCli reads argv once,
 * left to right. Flags set booleans. Options that take a value consume the next argument through
 * one shared helper, and numbers go through ParseNumber and then a range check. The first bad
 * argument stops parsing with nullopt and a message in `error`. A repeated single-valued option
 * overwrites the earlier value, while --set, --then-set, --load-state, --try-load-state and
 * --watch build up lists in order. One non-option argument is the plug-in path, and it is required
 * unless help was asked for.
 */
#include "cli_options.h"

#include <string_view>

#include "text.h"

namespace kvhost {

namespace {

// Takes a name or a count pair. "stereo" and "2-2" both give two inputs and two outputs; anything
// else, such as "2-1", gives nullopt, which the caller reports as a bad value.
std::optional<Layout> ParseLayout(std::string_view text) {
  if (text == "mono" || text == "1-1") return Layout{1, 1};
  if (text == "1-2") return Layout{1, 2};
  if (text == "stereo" || text == "2-2") return Layout{2, 2};
  return std::nullopt;
}

// Rejects negatives, values above `max` and fractions. The value is cast to uint32 and compared
// back, so "12.5" becomes 12, which differs from 12.5, and is refused, while "12" passes. The max
// test comes first, so the cast only ever sees a value in range.
std::optional<std::uint32_t> ParseCount(std::string_view text, double max) {
  const auto value = ParseNumber(text);
  if (!value || *value < 0 || *value > max || *value != static_cast<double>(static_cast<std::uint32_t>(*value))) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*value);
}

}  // namespace

// One literal joined at compile time; each option is described on its own line with its default.
const char* CliUsage() {
  return "usage: kv_plugin_host [options] PATH   (PATH: a .clap file or a .vst3 bundle)\n"
         "  --info                  print the module and class information only\n"
         "  --host-name NAME        the host name the plug-in is told (default \"KV Plugin Host\")\n"
         "  --class N               class index (default: the first audio plug-in)\n"
         "  --layout L              main buses: 1-1 (mono), 1-2, 2-2 (stereo); default: the plug-in's own\n"
         "  --all-layouts           process in 1-1, 1-2 and 2-2, in 32-bit and (if supported) 64-bit\n"
         "  --precision 32|64       sample size (default 32)\n"
         "  --rate HZ               sample rate (default 48000)\n"
         "  --block N               frames per block (default 512)\n"
         "  --blocks N              blocks to process (default 100)\n"
         "  --set NAME=VALUE        set a parameter (name or id) to a plain value; repeatable\n"
         "  --idle-ms N             then run the host's main loop N ms while audio flows\n"
         "  --open-editor SECONDS   then open the editor in a window of the host (X11: on DISPLAY) for that long while\n"
         "                          audio flows; closing the window ends it sooner (Windows)\n"
         "  --screenshot PATH       with --open-editor: write the editor's window as PNG before closing it\n"
         "  --host-keeps-focus      with --open-editor: the host's window keeps the keyboard focus on a focus\n"
         "                          window of its own and takes it back on every click, as Ardour does\n"
         "  --watch NAME            print that parameter's text every second while idle; repeatable\n"
         "  --then-set NAME=VALUE   after the idle time, set a parameter and idle 250 ms more; repeatable\n"
         "  --load-state FILE       open a saved state (as --save-state writes it) in the first instance;\n"
         "                          repeatable: the states are opened one after the other, as a host restores one\n"
         "                          project over another\n"
         "  --try-load-state FILE   the same, but a refused state is reported and the run goes on\n"
         "  --save-state FILE       write the saved state (the component's part for VST3) to FILE\n"
         "  --instances N           create N instances (default 1)\n"
         "  --one-byte-streams      state streams move one byte per call\n"
         "  --no-run-loop           offer no timers / run loop to the plug-in\n"
         "  --frame-run-loop-only   VST3: offer the run loop through an editor's frame only, as Ardour 7 does\n"
         "  --quiet-log             count the plug-in's log lines instead of printing them\n"
         "  --time-load N           time N rounds of load + create (each round then destroys and unloads, untimed)\n";
}

std::optional<CliOptions> ParseCli(int argc, const char* const* argv, std::string* error) {
  CliOptions o;
  // Starts at 1 to skip the program name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Advances i past the value it returns, so the loop does not read that value again as an
    // option. At the last argument it fails instead: a lone "--rate" gives "--rate needs a value".
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        *error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    // Returns nullopt, which converts to the function's optional return type, after writing a
    // message such as "bad value for --block: 0".
    auto bad = [&](std::string_view v) {
      *error = "bad value for " + std::string(arg) + ": " + std::string(v);
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--info") {
      o.infoOnly = true;
    } else if (arg == "--all-layouts") {
      o.allLayouts = true;
    } else if (arg == "--one-byte-streams") {
      o.host.oneBytePerStreamCall = true;
    } else if (arg == "--no-run-loop") {
      o.host.offerRunLoop = false;
    } else if (arg == "--frame-run-loop-only") {
      o.host.runLoopThroughFrameOnly = true;
    } else if (arg == "--quiet-log") {
      o.host.printPluginLog = false;
    } else if (arg == "--host-keeps-focus") {
      o.hostKeepsFocus = true;
    } else if (arg == "--host-name") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.host.hostName = std::string(*v);
    } else if (arg == "--class") {
      const auto v = value();
      if (!v) return std::nullopt;
      // A class index up to 1e6 fits an int, so the cast below cannot overflow.
      const auto n = ParseCount(*v, 1e6);
      if (!n) return bad(*v);
      o.classIndex = static_cast<int>(*n);
    } else if (arg == "--layout") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.layout = ParseLayout(*v);
      if (!o.layout) return bad(*v);
    } else if (arg == "--precision") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (*v == "32") {
        o.sampleSize = SampleSize::k32;
      } else if (*v == "64") {
        o.sampleSize = SampleSize::k64;
      } else {
        return bad(*v);
      }
    } else if (arg == "--rate") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto n = ParseNumber(*v);
      // Any positive number is accepted, fractions included (44100.5 passes); zero and negatives
      // are refused.
      if (!n || *n <= 0) return bad(*v);
      o.sampleRate = *n;
    } else if (arg == "--block" || arg == "--blocks" || arg == "--idle-ms" || arg == "--instances" ||
               arg == "--time-load") {
      const auto v = value();
      if (!v) return std::nullopt;
      // One branch for five count options with a shared limit of 1e7. Only --block also refuses 0,
      // so "--blocks 0" or "--instances 0" are accepted.
      const auto n = ParseCount(*v, 1e7);
      if (!n || (arg == "--block" && *n == 0)) return bad(*v);
      if (arg == "--block") o.blockSize = *n;
      if (arg == "--blocks") o.blocks = *n;
      if (arg == "--idle-ms") o.idleMs = *n;
      if (arg == "--instances") o.instances = *n;
      if (arg == "--time-load") o.timeLoad = *n;
    } else if (arg == "--set" || arg == "--then-set") {
      const auto v = value();
      if (!v) return std::nullopt;
      // rfind takes the last '=', so a name may itself contain '=': "a=b=0.5" gives the name "a=b"
      // and the value 0.5. An '=' in first place would leave the name empty, so it is refused.
      const auto eq = v->rfind('=');
      if (eq == std::string_view::npos || eq == 0) return bad(*v);
      const auto number = ParseNumber(v->substr(eq + 1));
      if (!number) return bad(*v);
      (arg == "--set" ? o.sets : o.thenSets).emplace_back(std::string(v->substr(0, eq)), *number);
    } else if (arg == "--save-state") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.saveStatePath = std::string(*v);
    } else if (arg == "--load-state" || arg == "--try-load-state") {
      const auto v = value();
      if (!v) return std::nullopt;
      // mayBeRefused is true only for --try-load-state; states of both kinds share one list, in
      // the order they were given.
      o.loadStates.push_back({std::string(*v), arg == "--try-load-state"});
    } else if (arg == "--open-editor") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto n = ParseNumber(*v);
      // Written as !(n > 0) so that a value that compares false with everything, such as NaN, is
      // refused too. The accepted range is above 0 and up to 3600 seconds.
      if (!n || !(*n > 0) || *n > 3600) return bad(*v);
      o.openEditorSeconds = *n;
    } else if (arg == "--screenshot") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.screenshotPath = std::string(*v);
    } else if (arg == "--watch") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.watch.emplace_back(*v);
    } else if (!arg.empty() && arg.front() == '-') {
      *error = "unknown option " + std::string(arg);
      // Any argument that starts with '-' and matched nothing above ends up here, a lone "-"
      // included.
      return std::nullopt;
    } else if (o.path.empty()) {
      // The first argument that is not an option becomes the path; a second one fails below.
      o.path = std::string(arg);
    } else {
      *error = "only one plug-in path, please";
      return std::nullopt;
    }
  }
  // A run with --help and no path still parses, so that the caller can print the usage.
  if (o.path.empty() && !o.help) {
    *error = "no plug-in path given";
    return std::nullopt;
  }
  return o;
}

}  // namespace kvhost

/*
 * Builds the host's text report. Each Describe function returns a block of lines for one part:
 * module, class, buses, parameters or state. Columns are aligned with Pad and filled through the
 * locale-free number and hex helpers of text.h. Parameter values show the plug-in's own text plus
 * units, and numbers that are exact floats print in their short float form.
 */
#include "report.h"

#include <algorithm>
#include <charconv>

#include "host_platform.h"
#include "text.h"

namespace kvhost {

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Pads to `width` and always leaves one space after the text.
std::string Pad(std::string s, std::size_t width) {
  s += ' ';
  // Example: Pad("id", 6) gives "id" followed by four spaces. A 7-character text at width 6 gets
  // only its one space, so the columns shift but never run together.
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Values that are really single-precision floats print as such ("0.1", not "0.10000000149011612").
std::string Number(double value) {
  const auto asFloat = static_cast<float>(value);
  // Example: 0.1f widened to double is 0.10000000149011612, which survives the float round trip
  // and prints as 0.1. The double 0.1 does not survive it and gets FormatNumber's shortest double
  // text. NaN also fails the comparison and goes to FormatNumber.
  if (static_cast<double>(asFloat) == value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, asFloat);
    return std::string(buffer, result.ptr);
  }
  return FormatNumber(value);
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  // The separator goes only between parts; an empty vector gives an empty string.
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

}  // namespace

std::string DisplayText(const ParamInfo& p) {
  // Only plain spaces are trimmed, at both ends.
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
  };
  std::string text = trimmed(p.text);
  const std::string units = trimmed(p.units);
  // Units are appended only when the text lacks them. Example: "-6.0 dB" with units "dB" stays as
  // it is, while "-6.0" becomes "-6.0 dB".
  if (!units.empty() && text.find(units) == std::string::npos) text += " " + units;
  return text;
}

// Three fixed decimals: 12.5 gives "12.500 ms".
std::string Milliseconds(double ms) { return FormatFixed(ms, 3) + " ms"; }

std::string DescribeModule(const ModuleInfo& info, double loadMs) {
  std::string out;
  out += "Module       " + info.path + (info.format == Format::kClap ? "  (CLAP" : "  (VST3");
  if (!info.entryVersion.empty()) out += " " + info.entryVersion;
  out += ")\n";
  // The binary line appears only when the binary path differs from the module path.
  if (info.binaryPath != info.path) out += "Binary       " + info.binaryPath + "\n";
  out += "Loaded in    " + Milliseconds(loadMs) + "  (" + LoadSteps(info.format) + ")\n";
  if (info.format == Format::kVst3) {
    out += "Factory      vendor " + Quote(info.factoryVendor) + ", url " + Quote(info.factoryUrl) + ", email " +
           Quote(info.factoryEmail) + ", flags " + Hex32(static_cast<std::uint32_t>(info.factoryFlags));
    if (info.factoryFlags & 16) out += " (unicode)";
    out += "\n";
  }
  out += "Classes      " + std::to_string(info.classes.size()) + "\n";
  return out;
}

std::string DescribeClass(const ClassInfo& c, std::size_t index, Format format) {
  std::string out = "Class " + std::to_string(index) + "      " + Quote(c.name) + "\n";
  auto line = [&](const char* label, const std::string& value) { out += "  " + Pad(label, 15) + value + "\n"; };
  line(format == Format::kClap ? "id" : "class id", c.id);
  if (format == Format::kVst3) line("category", c.category);
  line("vendor", c.vendor);
  line("version", c.version);
  if (format == Format::kVst3) {
    line("subcategories", c.subCategories);
    line("sdk version", c.sdkVersion);
    line("class flags", Hex32(c.classFlags));
    // The value 0x7FFFFFFF prints as "many instances"; any other value prints as its decimal
    // count.
    line("cardinality", c.cardinality == 0x7FFFFFFF ? "many instances" : std::to_string(c.cardinality));
  } else {
    line("features", Join(c.features, ", "));
    // Skips the first five characters of the stored SDK version string, and gives empty text when
    // the string is shorter.
    line("clap version", c.sdkVersion.substr(std::min<std::size_t>(5, c.sdkVersion.size())));
    if (!c.url.empty()) line("url", c.url);
    if (!c.description.empty()) line("description", c.description);
  }
  return out;
}

std::string DescribeBuses(const std::vector<BusInfo>& buses) {
  std::string out = "Buses\n";
  for (const auto& b : buses) {
    out += "  " + Pad(b.isInput ? "in" : "out", 5) + Pad(Quote(b.name), 18) + std::to_string(b.channels) +
           " ch  " + b.type + "  flags " + Hex32(b.flags) + "\n";
  }
  return out;
}

std::string DescribeParams(const std::vector<ParamInfo>& params) {
  std::string out = "Parameters   " + std::to_string(params.size()) + "\n";
  // Widths fit the longest entry: quotes and one space around each.
  std::size_t nameWidth = 6;
  std::size_t valueWidth = 7;
  for (const auto& p : params) {
    // Example: a 10-character name widens the name column to 13, which holds two quotes, the name
    // and one space.
    nameWidth = std::max(nameWidth, p.name.size() + 3);
    valueWidth = std::max(valueWidth, DisplayText(p).size() + 3);
  }
  out += "  " + Pad("id", 6) + Pad("name", nameWidth) + Pad("value", valueWidth) + Pad("range", 22) +
         Pad("default", 10) + "steps  flags\n";
  for (const auto& p : params) {
    const std::string text = DisplayText(p);
    // Rows use the same widths as the header. A range wider than 22 or a default wider than 10
    // still keeps one trailing space.
    out += "  " + Pad(std::to_string(p.id), 6) + Pad(Quote(p.name), nameWidth) + Pad(Quote(text), valueWidth) +
           Pad(Number(p.minValue) + " .. " + Number(p.maxValue), 22) + Pad(Number(p.defaultValue), 10) + Pad(std::to_string(p.stepCount), 7) +
           (p.flagNames.empty() ? std::string("-") : Join(p.flagNames, ",")) + "\n";
  }
  return out;
}

std::string DescribeState(const StateBlob& state) {
  std::string out = std::to_string(state.component.size()) + " bytes in " + std::to_string(state.writeCalls) +
                    " write call" + (state.writeCalls == 1 ? "" : "s") + ": " + HexBytes(state.component, 24);
  // The controller part is shown only by its size, and only when it is non-empty.
  if (!state.controller.empty()) out += "; controller " + std::to_string(state.controller.size()) + " bytes";
  return out;
}

}  // namespace kvhost

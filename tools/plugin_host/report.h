// Readable text for what the host found: module, classes, buses, parameters, state. Numbers ignore the locale.
#pragma once

#include <string>
#include <vector>

#include "host_types.h"

namespace kvhost {

std::string DescribeModule(const ModuleInfo& info, double loadMs);
std::string DescribeClass(const ClassInfo& info, std::size_t index, Format format);
std::string DescribeBuses(const std::vector<BusInfo>& buses);
std::string DescribeParams(const std::vector<ParamInfo>& params);
std::string DescribeState(const StateBlob& state);
std::string Milliseconds(double ms);
// The plug-in's text of the current value, with the units when the text lacks them.
std::string DisplayText(const ParamInfo& param);

}  // namespace kvhost

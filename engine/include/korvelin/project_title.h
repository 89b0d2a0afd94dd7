#pragma once
// Cutting a project name out of the DAW's main-window title, and the trimming of every name the user types.
// Pure functions. [thread-safe]

#include <string>
#include <string_view>

#include "fw/host_identity.h"

namespace korvelin {

enum class ProjectTitleRule {
  Generic,
  AfterFirstDash,
  BeforeFirstDash,
  Reaper,
  ProTools,
  Ableton,
  FlStudio,
  Qtractor,  // the file name of the session path before " — Qtractor"; nothing without that marker
};

// The rule the host's window titles follow.
ProjectTitleRule RuleForHost(fw::HostId host);
// The project name in a title, trimmed and without one project-file suffix; may be empty.
std::string ParseProjectTitle(std::string_view title, ProjectTitleRule rule);
// Text before the first marker; empty when the marker is missing or starts the text.
std::string_view TextBeforeFirst(std::string_view text, std::string_view marker);
// Text after the last marker; empty when the marker is missing.
std::string_view TextAfterLast(std::string_view text, std::string_view marker);
// Removes the first matching suffix of ".cpr", ".npr", ".logicx", ".rpp", ".RPP", ".ptx", ".als", ".song",
// ".bwproject", ".flp", ".qtr", ".qts".
std::string_view StripProjectSuffix(std::string_view name);
// Removes blanks, tabs, carriage returns, line feeds and asterisks from both ends.
std::string_view TrimName(std::string_view text);

}  // namespace korvelin

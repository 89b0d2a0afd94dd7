/*
 * Turns a DAW's main-window title into a project name. RuleForHost picks a rule for the host, and
 * ApplyRule uses it to cut the name out of the title. ParseProjectTitle trims around that step,
 * takes off a known project-file ending and trims again. An empty result means the title gave no
 * name. The text helpers return views into the title passed in, so they are valid only as long as
 * that text lives.
 */
#include "korvelin/project_title.h"

#include <array>

namespace korvelin {

namespace {
constexpr std::string_view kDash = " - ";
constexpr std::array<std::string_view, 12> kProjectSuffixes = {".cpr", ".npr", ".logicx", ".rpp", ".RPP", ".ptx",
                                                               ".als", ".song", ".bwproject", ".flp", ".qtr", ".qts"};
// qtractor titles its window "<session file path> — Qtractor", with an em dash (UTF-8 E2 80 94).
constexpr std::string_view kQtractorMarker = " \xE2\x80\x94 Qtractor";

std::string_view TextAfterFirst(std::string_view text, std::string_view marker) {
  std::size_t at = text.find(marker);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + marker.size());
}

// Cuts before the first " [", so "Song [x]" gives "Song"; text without it comes back whole.
std::string_view CutAtBracket(std::string_view text) {
  std::size_t at = text.find(" [");
  return (text.size() >= 2 && at != std::string_view::npos) ? text.substr(0, at) : text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view ApplyRule(std::string_view t, ProjectTitleRule rule) {
  switch (rule) {
    case ProjectTitleRule::Generic: {
      // Keeps what follows the last " - ", so "A - B - C" gives "C"; a title without one is kept
      // whole.
      std::string_view after = TextAfterLast(t, kDash);
      return after.empty() ? t : after;
    }
    case ProjectTitleRule::AfterFirstDash:
      return TextAfterFirst(t, kDash);
    case ProjectTitleRule::BeforeFirstDash: {
      std::string_view before = TextBeforeFirst(t, kDash);
      return before.empty() ? t : before;
    }
    case ProjectTitleRule::Reaper: {
      // "Song [x] - REAPER" gives "Song [x]", then "Song"; a title with neither marker gives an
      // empty name.
      std::string_view before = TextBeforeFirst(t, " - REAPER");
      if (before.empty()) before = TextBeforeFirst(t, kDash);
      return CutAtBracket(before);
    }
    case ProjectTitleRule::ProTools:
      // Any other title gives an empty name, so ParseProjectTitle returns empty and no name is
      // taken.
      if (StartsWith(t, "Edit: ")) return t.substr(6);
      if (StartsWith(t, "Mix: ")) return t.substr(5);
      return {};
    case ProjectTitleRule::Ableton: {
      std::string_view before = TextBeforeFirst(t, " - Ableton");
      return CutAtBracket(before.empty() ? t : before);
    }
    case ProjectTitleRule::FlStudio:
      return TextBeforeFirst(t, " - FL Studio");
    case ProjectTitleRule::Qtractor: {
      // The session's file name, without its folders, and without the mark of unsaved changes that qtractor puts
      // after it (" [modified]", in the user's language).
      std::string_view path = TextBeforeFirst(t, kQtractorMarker);
      // A bracket is cut off only when the path ends in "]": "/x/a.qts [m]" gives "/x/a.qts", then
      // "a.qts", whose ending ParseProjectTitle takes off.
      if (const std::size_t mark = path.rfind(" ["); mark != std::string_view::npos && path.back() == ']') {
        path = path.substr(0, mark);
      }
      std::size_t slash = path.rfind('/');
      return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }
  }
  return t;
}

}  // namespace

ProjectTitleRule RuleForHost(fw::HostId host) {
  switch (host) {
    case fw::kHostReaper:
      return ProjectTitleRule::Reaper;
    case fw::kHostProTools:
      return ProjectTitleRule::ProTools;
    case fw::kHostCubase:
    case fw::kHostNuendo:
    case fw::kHostStudioOne:
      return ProjectTitleRule::AfterFirstDash;
    case fw::kHostFL:
      return ProjectTitleRule::FlStudio;
    case fw::kHostAbletonLive:
      return ProjectTitleRule::Ableton;
    case fw::kHostLogic:
    case fw::kHostBitwig:
    case fw::kHostArdour:
    case fw::kHostMixbus:
      return ProjectTitleRule::BeforeFirstDash;
    case fw::kHostQtractor:
      return ProjectTitleRule::Qtractor;
    default:
      return ProjectTitleRule::Generic;
  }
}

std::string_view TextBeforeFirst(std::string_view text, std::string_view marker) {
  std::size_t at = text.find(marker);
  // Empty both when the marker is missing and when it starts the text; callers read empty as no
  // match.
  return (at == std::string_view::npos || marker.empty()) ? std::string_view() : text.substr(0, at);
}

std::string_view TextAfterLast(std::string_view text, std::string_view marker) {
  std::size_t at = text.rfind(marker);
  return (at == std::string_view::npos || marker.empty()) ? std::string_view() : text.substr(at + marker.size());
}

std::string_view StripProjectSuffix(std::string_view name) {
  // Only the first matching ending is taken off, so "a.rpp.cpr" becomes "a.rpp".
  for (std::string_view suffix : kProjectSuffixes) {
    if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      return name.substr(0, name.size() - suffix.size());
    }
  }
  return name;
}

std::string_view TrimName(std::string_view text) {
  // The asterisk is trimmed too, so a mark of unsaved changes at either end goes like white space.
  constexpr std::string_view kTrimSet = " \t\r\n*";
  std::size_t first = text.find_first_not_of(kTrimSet);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kTrimSet);
  return text.substr(first, last - first + 1);
}

std::string ParseProjectTitle(std::string_view title, ProjectTitleRule rule) {
  std::string_view t = TrimName(title);
  if (t.empty()) return {};
  // Trimmed again after the ending goes, so "Song .cpr" becomes "Song".
  return std::string(TrimName(StripProjectSuffix(TrimName(ApplyRule(t, rule)))));
}

}  // namespace korvelin

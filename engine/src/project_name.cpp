#include <optional>

#include "korvelin/korvelin.h"
#include "korvelin/project_title.h"
#include "platform/main_window.h"

namespace korvelin {

namespace {
constexpr double kNamePollPeriod = 2.0;  // seconds between window-title queries
}  // namespace

void Korvelin::PollProjectName(double now) {
  if (ParamValue(kParamProjectNameFromDaw) < 0.5) {
    nameFromDawSeen = false;
    return;
  }
  if (!nameFromDawSeen) customName = false;  // switched on again: follow the DAW once more
  nameFromDawSeen = true;
  if (customName || now - lastNamePoll < kNamePollPeriod) return;
  // Shared by the instances of the process. While the window system is being asked (on a thread of its own, this
  // step never waits for it) there is no answer yet, and the poll comes again at the next full step.
  const std::optional<std::string> title = platform::SharedMainWindowTitle(now);
  if (!title) return;
  lastNamePoll = now;
  std::string name = ParseProjectTitle(*title, RuleForHost(GetHost()));
  if (name.empty()) return;
  std::lock_guard<std::mutex> lock(projectMutex);
  if (project.projectName == name) return;
  project.projectName = std::move(name);
  NoteAutomaticStateChange();
}

std::string Korvelin::GetProjectName() const {
  std::lock_guard<std::mutex> lock(projectMutex);
  return project.projectName;
}

void Korvelin::SetCustomProjectName(const std::string& text) {
  std::string name(TrimName(text));
  {
    std::lock_guard<std::mutex> lock(projectMutex);
    if (project.projectName != name || customName != !name.empty()) NoteStateChange();
    project.projectName = name;
  }
  customName = !name.empty();
  lastNamePoll = -1.0;
  if (!customName) platform::ForgetSharedMainWindowTitle();  // refilled from the window as it is now
}

}  // namespace korvelin

// kv_state_report FILE: reads a saved state of "QV Korvelin Free" (the bytes a host keeps in its project) with the
// plug-in's own state reader, and prints what a user would recognise: the project, the person, the team file, the
// report logo, the counted time and the work log's entries, and the parameters.
#include <cstdio>
#include <string>
#include <vector>

#include "fw/byte_chunk.h"
#include "fw/number_text.h"
#include "korvelin/formatting.h"
#include "korvelin/korvelin.h"

namespace {

// Writes the text as it is, with no newline added, so each caller ends its own lines with "\n".
void Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
}

// Appends the whole file to `bytes` in reads of up to 4096 bytes. It returns false only when the
// file cannot be opened, so an empty file gives true and no bytes.
bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::uint8_t buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return true;
}

// Shows one duration two ways: FormatDuration's text first, then the raw seconds with one decimal
// in brackets.
std::string Seconds(double seconds) {
  return korvelin::FormatDuration(seconds) + " (" + fw::FormatFixed(seconds, 1) + " s)";
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted. Misuse exits with 2; an unreadable or refused file exits
  // with 1.
  if (argc != 2) {
    std::fputs("usage: kv_state_report FILE   (a state saved by a host, e.g. kv_plugin_host --save-state)\n", stderr);
    return 2;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(argv[1], bytes)) {
    std::fprintf(stderr, "kv_state_report: cannot read %s\n", argv[1]);
    return 1;
  }
  // The plug-in instance is built only so that its own state reader parses the file.
  korvelin::Korvelin plugin(fw::InstanceInfo{});
  const fw::ByteChunk chunk(bytes);
  // Parsing starts at offset 0. A negative result means the bytes were refused; otherwise it is
  // the offset where the plug-in's chunk ends.
  const int end = plugin.UnserializeState(chunk, 0);
  if (end < 0) {
    Print("State        " + std::string(argv[1]) + ": not a state of QV Korvelin Free (refused)\n");
    return 1;
  }
  // The lambda returns a copy, so everything below reads one snapshot of the project state.
  const korvelin::ProjectState project = plugin.WithProject([](const korvelin::ProjectState& s) { return s; });
  const double counted = project.workLog.LiveSeconds();
  // Bytes past `end` are counted separately. For example, a 1200-byte file whose chunk ends at
  // 1000 adds ", then 200 bytes of the format's own".
  Print("State        " + std::string(argv[1]) + ": " + std::to_string(bytes.size()) + " bytes, the plug-in's chunk " +
        std::to_string(end) + " bytes" +
        (static_cast<std::size_t>(end) < bytes.size()
             ? ", then " + std::to_string(bytes.size() - static_cast<std::size_t>(end)) + " bytes of the format's own"
             : std::string()) +
        "\n");
  Print("  project      \"" + project.projectName + "\"" + (plugin.CustomName() ? " (typed)" : "") + "\n");
  Print("  person       \"" + project.personName + "\"\n");
  Print("  team file    \"" + project.teamFilePath + "\"\n");
  const korvelin::PdfLogoImage& logo = plugin.LogoImage();
  // A logo width of 0 is taken as no image, so the size is left out.
  Print("  report logo  \"" + plugin.LogoPath() + "\"" +
        (logo.width > 0 ? " (" + std::to_string(logo.width) + " x " + std::to_string(logo.height) + ")" : "") + "\n");
  // "entr" gets "y" only for exactly one entry, and "ies" otherwise, including zero.
  Print("  counted      " + Seconds(counted) + " in " + std::to_string(project.workLog.Entries().size()) +
        " work-log entr" + (project.workLog.Entries().size() == 1 ? "y" : "ies") + ", carried " +
        korvelin::FormatDuration(project.carriedSeconds) + "\n");
  for (const korvelin::WorkLogEntry& e : project.workLog.Entries()) {
    // Each entry shows its local start date and time, its length and its person. Deleted entries
    // are still listed, with a mark.
    Print("    " + korvelin::FormatLocalDate(e.start) + " " + korvelin::FormatLocalTime(e.start) + "  " +
          Seconds(korvelin::EntrySeconds(e)) + "  " + e.person + (e.deleted ? "  (deleted)" : "") +
          (e.comment.empty() ? "" : "  \"" + e.comment + "\"") + "\n");
  }
  Print("  parameters  ");
  // All parameters go on one line: the first is preceded by a blank, the rest by ", ".
  for (int i = 0; i < plugin.NParams(); ++i) {
    const fw::Param& p = *plugin.GetParam(i);
    Print(std::string(i == 0 ? " " : ", ") + p.Name() + " \"" + p.DisplayText(p.Value()) + "\"" +
          (p.Label().empty() ? "" : " " + p.Label()));
  }
  Print("\n");
  return 0;
}

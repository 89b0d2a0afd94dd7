#pragma once
// "language.txt": the one-line file in the user's application-data folder that keeps the language choice between
// sessions, the only setting that lives outside the DAW project.
//
// The file holds "system" or one of the codes "en", "de", "es", "fr", "it", followed by a line end (CR LF on Windows,
// as a text file is written there).
// [main-thread]: called by the plug-in's constructor, the editor layout and the language list; no lock is held
// while the file is read or written.

#include <string>

namespace korvelin {

// The application-data folder as UTF-8: the user's settings folder (Windows: APPDATA; Linux: $XDG_CONFIG_HOME when
// absolute, else $HOME/.config) joined with "Tarvesk Audio" and "QV Korvelin Free", with no separator at the end.
// Empty when the environment gives no folder (on Windows: APPDATA unset): the language choice then holds only for
// the running process.
std::string AppDataFolder();

// AppDataFolder() and "language.txt" joined by the system's separator, or empty when the folder is empty.
std::string LanguageFilePath();

// Reads the file's first line into LanguageSetting(): an exact code gives 1 to 5 (trailing white space ignored,
// leading white space and other case not), anything else, "system" included, gives 0, and so does a missing or
// unreadable file. Only a regular file is read, and only its first few dozen bytes: a FIFO, a device or a huge file
// reads as 0 at once. An empty path leaves the setting as it is, and so does the path of a file that the choice in
// force could not be saved to (it holds an older choice).
void LoadLanguageSetting(const std::string& path);

// Stores value (0 to 5; anything else counts as 0) into LanguageSetting() at once, then writes the file, creating
// its folder with missing parents. The file is replaced in one step (a new file renamed over it), so a failed write
// leaves the old one whole. True when the file was written; the choice stays in force for the process either way.
bool SaveLanguageSetting(int value, const std::string& path);

}  // namespace korvelin

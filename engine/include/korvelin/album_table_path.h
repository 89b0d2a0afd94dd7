#pragma once
// Which album table paths OPEN hands to the desktop's opener. The path comes from the project, and a project may come
// from someone else: only what is plainly a local table file is opened, never a web address, a program, a script, a
// shortcut or a folder. One rule for every platform, checked before any platform's opener is called. [thread-safe]

#include <string>
#include <string_view>

namespace korvelin {

// The path's text alone has the form of a local table file:
//  - absolute: from "/" or "\", or from a drive letter and its colon followed by "\" or "/" ("C:\", "d:/");
//  - not a network or device path (two separators first, "\\server\share", "\\?\C:\");
//  - no scheme and no colon but the drive's ("file:", "https:", a Windows file's hidden stream "a.exe:s.csv");
//  - no control character (a NUL would end the path early for the operating system);
//  - its last name ends in a table type: .xlsx .xlsm .xls .ods .csv .tsv .numbers, compared without case.
bool HasLocalTablePathForm(std::string_view path);

// The whole rule: the form above, and the path names an existing regular file (symbolic links followed).
bool MayOpenAlbumTable(const std::string& path);

}  // namespace korvelin

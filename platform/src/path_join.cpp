/*
 * Joins a folder and a name with the system separator, and cuts a path back to its parent folder.
 */
#include "platform/app_data.h"

namespace platform {

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  path.push_back(kPathSeparator);
  path.append(name);
  return path;
}

std::string_view ParentFolder(std::string_view path) {
#ifdef _WIN32
  const std::size_t last = path.find_last_of("/\\");
#else
  const std::size_t last = path.find_last_of('/');
#endif
  // No separator gives an empty view, and so does "/a", since the separator is cut off.
  return last == std::string_view::npos ? std::string_view() : path.substr(0, last);
}

}  // namespace platform

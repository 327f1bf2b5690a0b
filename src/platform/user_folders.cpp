// The disk answers of FileSystem about writable paths, the user's data and
// cache folders and the moves of backups, shared by every file system that does not
// answer them itself.
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace platform {

bool FileSystem::writable(const std::string& path) const {
  return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

namespace {

// The folder an XDG variable names when it is an absolute path, else
// `under_home` in the home folder; empty when no home folder is known.
std::string xdg_folder(const char* variable_name, const char* under_home) {
  const char* named = std::getenv(variable_name);
  if (named != nullptr && named[0] == '/') return named;
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
    home = variable;
  } else if (const passwd* user = ::getpwuid(::getuid());
             user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') {
    home = user->pw_dir;
  }
  if (home.empty()) return {};
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home == "/" ? "" : home) + under_home;
}

}  // namespace

std::string FileSystem::user_data_directory() const {
  return xdg_folder("XDG_DATA_HOME", "/.local/share");
}

std::string FileSystem::user_cache_directory() const {
  return xdg_folder("XDG_CACHE_HOME", "/.cache");
}

bool FileSystem::create_directories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

bool FileSystem::exists(const std::string& path) const {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool FileSystem::rename_file(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  // Flushes the folder's new entry to disk; a failure only weakens
  // durability after a power cut, so it is not reported.
  std::string folder = std::filesystem::path(to).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

}  // namespace platform

#include "app/watch_list_backups.h"

#include <string>

#include "platform/files.h"
#include "text/gbk_literal.h"

namespace {

// How many replaced lists are kept.
constexpr int kKeptWatchListBackups = 10;

// The folder of `path` without its trailing separator, and the name in it.
Text folder_of(const Text& path) {
  std::size_t slash = path.rfind('/');
  return slash == Text::npos ? gbk(".") : path.substr(0, slash);
}
Text name_of(const Text& path) { return path.substr(path.rfind('/') + 1); }

// The n-th newest backup when `newest` is the newest (n = 0).
Text backup_path(const Text& newest, int n) {
  return n == 0 ? newest : newest + gbk(".") + std::to_string(n);
}

// Where the new backup waits, whole, until the older ones have moved.
Text incoming_path(const Text& newest) { return newest + gbk(".new"); }

bool write_incoming(platform::FileSystem& files, const Text& newest, const Text& list_path,
                    const Text& old_content) {
  // A private list gets a private backup.
  return files.replace_file(incoming_path(newest), old_content, {.permissions_from = list_path});
}

// Makes room for the new backup: the backups above the first free place
// move one place down, the oldest of them first, so no move replaces a copy
// still kept. Without a free place, .8 goes over .9, the dropped one. A
// failure leaves a free place where it stopped, which the next save fills
// without dropping another copy.
bool shift_backups(platform::FileSystem& files, const Text& newest) {
  int free = 0;
  while (free < kKeptWatchListBackups - 1 && files.exists(backup_path(newest, free))) ++free;
  for (int n = free - 1; n >= 0; --n) {
    if (!files.rename_file(backup_path(newest, n), backup_path(newest, n + 1))) return false;
  }
  return true;
}

}  // namespace

bool keep_watch_list_backup(const Text& list_path, const Text& old_content) {
  platform::FileSystem& files = platform::file_system();
  const Text name = name_of(list_path) + gbk(".bak");
  const Text list_folder = folder_of(list_path);
  Text newest = list_folder + gbk("/") + name;
  if (!files.writable(list_folder) || !write_incoming(files, newest, list_path, old_content)) {
    // A list the user may write in a folder that takes no new file: the
    // backups go to the user's data folder, so that a shorter list can
    // still be saved.
    Text data_folder = files.user_data_directory();
    if (data_folder.empty()) return false;
    Text folder = data_folder + gbk("/fundwatch");
    Text elsewhere = folder + gbk("/") + name;
    if (elsewhere == newest || !files.create_directories(folder) ||
        !write_incoming(files, elsewhere, list_path, old_content)) {
      return false;
    }
    newest = elsewhere;
  }
  return shift_backups(files, newest) && files.rename_file(incoming_path(newest), newest);
}

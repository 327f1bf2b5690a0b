#include "app/watch_list_location.h"

#include "platform/files.h"
#include "text/gbk_literal.h"

namespace {

// `name` in `folder` when that folder takes a new file or the file there may
// be written; else in the user's data folder under fundwatch/ (made if
// missing), or still in `folder` without a data folder or when that is it.
Text place_file(const Text& folder, const Text& name) {
  platform::FileSystem& files = platform::file_system();
  Text beside = folder + gbk("/") + name;
  if (files.writable(folder) || files.writable(beside)) return beside;

  Text data_folder = files.user_data_directory();
  if (data_folder.empty()) return beside;
  Text own_folder = data_folder + gbk("/fundwatch");
  if (own_folder == folder) return beside;
  files.create_directories(own_folder);
  return own_folder + gbk("/") + name;
}

}  // namespace

Text watch_list_location() {
  // An installed copy's folder belongs to the system, and every save there
  // would fail: the list then goes to the data folder.
  return place_file(platform::file_system().program_directory(), gbk("gzlist.txt"));
}

Text user_file_path(const Text& file_name) {
  Text list = watch_list_location();
  std::size_t slash = list.rfind('/');
  return place_file(slash == Text::npos ? gbk(".") : list.substr(0, slash), file_name);
}

// The modal question where to save a file, as the desktop's save dialog asks
// it. Returns nothing when the user cancels, or once the program is closing.
// Tests answer it through a hook (testing/dialog_recorder.h). User-interface
// thread only.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct SaveFileQuestion {
  std::string title = {};      // GBK caption
  std::string file_name = {};  // GBK, the name offered, in the user's home folder
  std::string filter = {};     // GBK, the kind of file shown: "PNG 图片 (*.png)"
  std::string suffix = {};     // added to a chosen name without one: "png"
};

// The chosen file's path, as the file system names it.
std::optional<std::string> ask_save_path(const SaveFileQuestion& question);

}  // namespace platform

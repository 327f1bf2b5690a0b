// GUI test support: while a recorder lives, every picture dialog and every
// save question is recorded and answered at once, as set below, instead of
// opening a modal loop. One recorder at a time; user-interface thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/save_file_dialog.h"

namespace platform {

class DialogRecorder {
 public:
  struct PictureShown {
    std::string title;  // GBK
    std::string text;   // GBK
    std::string png;    // the picture
  };

  DialogRecorder();
  ~DialogRecorder();
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  // How each picture dialog is used: its save button clicked this many
  // times, then closed.
  int saves_per_dialog = 0;
  // The answer to each save question; nothing: cancelled.
  std::optional<std::string> save_path;

  // What was shown so far, in order.
  const std::vector<PictureShown>& pictures() const { return pictures_; }
  const std::vector<SaveFileQuestion>& save_questions() const { return save_questions_; }

 private:
  std::vector<PictureShown> pictures_;
  std::vector<SaveFileQuestion> save_questions_;
};

}  // namespace platform

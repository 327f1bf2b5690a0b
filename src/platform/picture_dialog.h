// A small modal dialog that shows a picture under a line of text, with a
// button that runs the caller's save action and one that closes it. The call
// returns when the dialog is closed; once the program is closing (its window
// closed), none is shown. Texts are GBK. Tests answer it through a hook
// (testing/dialog_recorder.h). User-interface thread only.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct PictureDialogOptions {
  std::string title = {};          // GBK caption
  std::string text = {};           // GBK, above the picture, wrapped to its width
  std::string png = {};            // the picture, shown at its own size
  std::string save_caption = {};   // GBK text of the save button
  std::string close_caption = {};  // GBK text of the close button
  // Runs at each click of the save button; the dialog stays open meanwhile.
  std::function<void()> on_save = {};
};

void show_picture_dialog(const PictureDialogOptions& options);

}  // namespace platform

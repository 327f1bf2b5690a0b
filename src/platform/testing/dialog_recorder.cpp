#include "platform/testing/dialog_recorder.h"

#include "platform/dialog_hooks.h"

namespace platform {

DialogRecorder::DialogRecorder() {
  internal::set_picture_dialog_hook([this](const PictureDialogOptions& options) {
    pictures_.push_back(
        PictureShown{.title = options.title, .text = options.text, .png = options.png});
    for (int i = 0; i < saves_per_dialog && options.on_save; ++i) options.on_save();
  });
  internal::set_save_path_hook([this](const SaveFileQuestion& question) {
    save_questions_.push_back(question);
    return save_path;
  });
}

DialogRecorder::~DialogRecorder() {
  internal::set_picture_dialog_hook({});
  internal::set_save_path_hook({});
}

}  // namespace platform

// Platform-internal: lets GUI tests answer the picture dialog and the save
// question without a modal loop (see testing/dialog_recorder.h). The program
// never sets a hook.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/picture_dialog.h"
#include "platform/save_file_dialog.h"

namespace platform::internal {

// Stands for the whole dialog: shown, used and closed.
using PictureDialogHook = std::function<void(const PictureDialogOptions& options)>;
using SavePathHook = std::function<std::optional<std::string>(const SaveFileQuestion& question)>;

// Each installs `hook` (empty: none) and returns the one it replaces.
PictureDialogHook set_picture_dialog_hook(PictureDialogHook hook);
SavePathHook set_save_path_hook(SavePathHook hook);

}  // namespace platform::internal

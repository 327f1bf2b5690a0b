// Platform-internal: lets GUI tests answer the picture dialog, the save
// question, the form dialog and the pop-up menu without a modal loop (see
// testing/dialog_recorder.h and testing/form_recorder.h). The program never
// sets a hook.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/form_dialog.h"
#include "platform/picture_dialog.h"
#include "platform/popup_menu.h"
#include "platform/save_file_dialog.h"

namespace platform::internal {

// Stands for the whole dialog: shown, used and closed.
using PictureDialogHook = std::function<void(const PictureDialogOptions& options)>;
using SavePathHook = std::function<std::optional<std::string>(const SaveFileQuestion& question)>;
// Stands for one press of OK with these texts; nothing: the dialog cancelled.
using FormDialogHook =
    std::function<std::optional<std::vector<std::string>>(const FormDialogOptions& options)>;
// Stands for the whole menu: the chosen item's index; nothing: dismissed.
using PopupMenuHook = std::function<std::optional<int>(const std::vector<std::string>& items)>;

// Each installs `hook` (empty: none) and returns the one it replaces.
PictureDialogHook set_picture_dialog_hook(PictureDialogHook hook);
SavePathHook set_save_path_hook(SavePathHook hook);
FormDialogHook set_form_dialog_hook(FormDialogHook hook);
PopupMenuHook set_popup_menu_hook(PopupMenuHook hook);

}  // namespace platform::internal

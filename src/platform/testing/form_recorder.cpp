#include "platform/testing/form_recorder.h"

#include "platform/dialog_hooks.h"

namespace platform {

FormRecorder::FormRecorder() {
  internal::set_form_dialog_hook([this](const FormDialogOptions& options) -> Answer {
    asked_.push_back(options);
    if (answers.empty()) return std::nullopt;
    Answer answer;
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
  });
  internal::set_popup_menu_hook(
      [this](const std::vector<std::string>& items) -> std::optional<int> {
        menus_.push_back(items);
        if (menu_choices.empty()) return std::nullopt;
        std::optional<int> choice = menu_choices.front();
        menu_choices.pop_front();
        return choice;
      });
}

FormRecorder::~FormRecorder() {
  internal::set_form_dialog_hook({});
  internal::set_popup_menu_hook({});
}

}  // namespace platform

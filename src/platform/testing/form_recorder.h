// GUI test support: while a recorder lives, every form dialog and every
// pop-up menu is recorded and answered at once from a script instead of
// opening a modal loop. Each press of OK takes the next form answer, and a
// form is cancelled when none is left (or the answer is nothing); each menu
// takes the next choice, and is dismissed when none is left. One recorder
// at a time; user-interface thread only.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/form_dialog.h"

namespace platform {

class FormRecorder {
 public:
  using Answer = std::optional<std::vector<std::string>>;  // GBK texts; nothing: Cancel

  FormRecorder();
  ~FormRecorder();
  FormRecorder(const FormRecorder&) = delete;
  FormRecorder& operator=(const FormRecorder&) = delete;

  // The answers still to give, first first.
  std::deque<Answer> answers;
  // The menu items still to choose, by index; nothing: dismissed.
  std::deque<std::optional<int>> menu_choices;

  // Each time a form asked for an answer, what it showed, in order (a form
  // whose check refused an answer asks again).
  const std::vector<FormDialogOptions>& asked() const { return asked_; }
  // The items of each menu shown, in order.
  const std::vector<std::vector<std::string>>& menus() const { return menus_; }

 private:
  std::vector<FormDialogOptions> asked_;
  std::vector<std::vector<std::string>> menus_;
};

}  // namespace platform

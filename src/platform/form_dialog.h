// A small modal dialog of labelled one-line fields under a line of text,
// with an OK and a Cancel button: Enter presses OK, Esc cancels. OK hands
// the fields' texts to the caller's check, which keeps the dialog open by
// refusing them (and says why itself). The call returns when the dialog is
// closed; once the program is closing (its window closed), none is shown.
// Texts are GBK. Tests answer it through a hook (testing/form_recorder.h).
// User-interface thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FormField {
  std::string label = {};  // GBK, before the field
  std::string text = {};   // GBK, the field's text when the dialog opens
};

struct FormDialogOptions {
  std::string title = {};  // GBK caption
  std::string text = {};   // GBK, above the fields
  std::vector<FormField> fields = {};
  std::string ok_caption = {};      // GBK
  std::string cancel_caption = {};  // GBK
  // Runs at each OK with the fields' texts in order: true closes the dialog
  // with them, false leaves it open. None: every OK closes it.
  std::function<bool(const std::vector<std::string>& texts)> accept = {};
};

// The fields' texts the dialog was closed with by OK; nothing when it was
// cancelled.
std::optional<std::vector<std::string>> ask_form(const FormDialogOptions& options);

}  // namespace platform

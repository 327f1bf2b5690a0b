// A check box with its caption on the right and an event when the user
// changes it. Text is GBK. User-interface thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/control.h"

namespace platform {

struct CheckBoxOptions {
  Rect geometry = {};                       // in the parent's client area
  std::string text = {};                    // GBK caption
  bool checked = false;                     // at start
  std::optional<Font> font = std::nullopt;  // empty: the window's default font
};

class CheckBox : public Control {
 public:
  CheckBox(Control& parent, const CheckBoxOptions& options);

  std::string text() const;
  bool checked() const;
  // Sets the mark without raising the event.
  void set_checked(bool checked);
  // Runs after each change by the user (mouse or keyboard).
  void on_toggled(std::function<void()> handler);
  // Clicks the box as the user would.
  void click();

 private:
  std::function<void()> toggled_;
};

}  // namespace platform

#include "platform/check_box.h"

#include <QCheckBox>

#include "platform/native_widget.h"

namespace platform {
namespace {

QCheckBox* box_of(const Control& control) {
  return static_cast<QCheckBox*>(control.native().widget.data());
}

std::unique_ptr<NativeWidget> make_box(Control& parent, const CheckBoxOptions& options) {
  auto* box = new QCheckBox(internal::from_gbk(options.text), internal::widget_of(&parent));
  box->setChecked(options.checked);
  return std::make_unique<NativeWidget>(box);
}

}  // namespace

CheckBox::CheckBox(Control& parent, const CheckBoxOptions& options)
    : Control(&parent, make_box(parent, options), options.geometry, options.font) {
  // clicked, unlike toggled, comes from the user alone.
  QObject::connect(box_of(*this), &QCheckBox::clicked, [this] {
    if (toggled_) toggled_();
  });
}

std::string CheckBox::text() const {
  QCheckBox* box = box_of(*this);
  return box == nullptr ? std::string() : internal::to_gbk(box->text());
}

bool CheckBox::checked() const {
  QCheckBox* box = box_of(*this);
  return box != nullptr && box->isChecked();
}

void CheckBox::set_checked(bool checked) {
  if (QCheckBox* box = box_of(*this)) box->setChecked(checked);
}

void CheckBox::on_toggled(std::function<void()> handler) { toggled_ = std::move(handler); }

void CheckBox::click() {
  if (QCheckBox* box = box_of(*this)) box->click();
}

}  // namespace platform

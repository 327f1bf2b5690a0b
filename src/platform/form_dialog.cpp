#include "platform/form_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialog_hooks.h"
#include "platform/event_hold.h"
#include "platform/native_widget.h"

namespace platform {
namespace {

internal::FormDialogHook& hook() {
  static auto* installed = new internal::FormDialogHook();
  return *installed;
}

// Each answer of the hook stands for one press of OK.
std::optional<std::vector<std::string>> ask_hook(const FormDialogOptions& options) {
  while (std::optional<std::vector<std::string>> texts = hook()(options)) {
    if (!options.accept || options.accept(*texts)) return texts;
  }
  return std::nullopt;
}

}  // namespace

namespace internal {

FormDialogHook set_form_dialog_hook(FormDialogHook replacement) {
  return std::exchange(hook(), std::move(replacement));
}

}  // namespace internal

std::optional<std::vector<std::string>> ask_form(const FormDialogOptions& options) {
  if (internal::closing()) return std::nullopt;  // the window is gone; nobody could answer
  if (hook()) return ask_hook(options);
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(internal::from_gbk(options.title));
  auto* layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* text = new QLabel(internal::from_gbk(options.text));
  text->setObjectName(QStringLiteral("text"));
  text->setTextFormat(Qt::PlainText);
  layout->addWidget(text);

  auto* form = new QFormLayout();
  std::vector<QLineEdit*> edits;
  for (const FormField& field : options.fields) {
    auto* edit = new QLineEdit(internal::from_gbk(field.text));
    edit->setObjectName(QStringLiteral("field%1").arg(edits.size()));
    form->addRow(internal::from_gbk(field.label), edit);
    edits.push_back(edit);
  }
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox();
  QPushButton* ok =
      buttons->addButton(internal::from_gbk(options.ok_caption), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);  // Enter in a field presses it
  QPushButton* cancel =
      buttons->addButton(internal::from_gbk(options.cancel_caption), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancel"));
  layout->addWidget(buttons);

  std::vector<std::string> texts;
  QObject::connect(buttons, &QDialogButtonBox::accepted, [&] {
    texts.clear();
    for (QLineEdit* edit : edits) texts.push_back(internal::to_gbk(edit->text()));
    if (!options.accept || options.accept(texts)) dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (!edits.empty()) edits.front()->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return texts;
}

}  // namespace platform

#include "platform/save_file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "platform/dialog_hooks.h"
#include "platform/event_hold.h"
#include "platform/native_widget.h"

namespace platform {
namespace {

internal::SavePathHook& hook() {
  static auto* installed = new internal::SavePathHook();
  return *installed;
}

}  // namespace

namespace internal {

SavePathHook set_save_path_hook(SavePathHook replacement) {
  return std::exchange(hook(), std::move(replacement));
}

}  // namespace internal

std::optional<std::string> ask_save_path(const SaveFileQuestion& question) {
  if (internal::closing()) return std::nullopt;
  if (hook()) return hook()(question);
  QFileDialog dialog(QApplication::activeWindow(), internal::from_gbk(question.title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(internal::from_gbk(question.filter));
  dialog.setDefaultSuffix(QString::fromUtf8(question.suffix));
  dialog.setDirectory(QDir::home());
  dialog.selectFile(internal::from_gbk(question.file_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace platform

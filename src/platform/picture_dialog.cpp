#include "platform/picture_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialog_hooks.h"
#include "platform/event_hold.h"
#include "platform/native_widget.h"

namespace platform {
namespace {

internal::PictureDialogHook& hook() {
  static auto* installed = new internal::PictureDialogHook();
  return *installed;
}

}  // namespace

namespace internal {

PictureDialogHook set_picture_dialog_hook(PictureDialogHook replacement) {
  return std::exchange(hook(), std::move(replacement));
}

}  // namespace internal

void show_picture_dialog(const PictureDialogOptions& options) {
  if (internal::closing()) return;  // the window is gone; nobody could answer
  if (hook()) {
    hook()(options);
    return;
  }
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(internal::from_gbk(options.title));
  auto* layout = new QVBoxLayout(&dialog);
  // Fixed at the size of its contents: the picture decides the width.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QPixmap pixmap;
  pixmap.loadFromData(reinterpret_cast<const uchar*>(options.png.data()),
                      static_cast<uint>(options.png.size()), "PNG");
  auto* text = new QLabel(internal::from_gbk(options.text));
  text->setObjectName(QStringLiteral("text"));
  text->setWordWrap(true);
  text->setMaximumWidth(std::max(pixmap.width(), 320));
  layout->addWidget(text);
  auto* picture = new QLabel();
  picture->setObjectName(QStringLiteral("picture"));
  picture->setPixmap(pixmap);
  picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* save = new QPushButton(internal::from_gbk(options.save_caption));
  save->setObjectName(QStringLiteral("save"));
  save->setAutoDefault(false);
  auto* close = new QPushButton(internal::from_gbk(options.close_caption));
  close->setObjectName(QStringLiteral("close"));
  close->setDefault(true);
  buttons->addWidget(save);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  QObject::connect(save, &QPushButton::clicked, [&options] {
    if (options.on_save) options.on_save();
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
}

}  // namespace platform

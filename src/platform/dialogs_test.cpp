// The picture dialog and the save question as a person meets them: the real
// modal dialogs, opened and answered through their own buttons; and the
// recorder that answers them in GUI tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/code_page.h"
#include "platform/picture_dialog.h"
#include "platform/qr_code.h"
#include "platform/save_file_dialog.h"
#include "platform/testing/dialog_recorder.h"

namespace platform {
namespace {

std::string gbk_of(std::string_view utf8) {
  return wide_to_multibyte(multibyte_to_wide(utf8, kCodePageUtf8), kCodePageGbk);
}

// Runs `use` on the modal dialog as soon as it is open; closes it if `use`
// leaves it open, so a failing test cannot hang.
void when_open(std::function<void(QDialog&)> use) {
  QTimer::singleShot(0, [use] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    use(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

std::string png_of(std::string_view text) { return qr_png(encode_qr(text, QrLevel::kM).code, 4); }

TEST(Dialogs, PictureDialogShowsItsTextAndPictureAndSavesUntilClosed) {
  const std::string png = png_of("fundwatch:161725");
  int saves = 0;
  bool seen = false;
  when_open([&](QDialog& dialog) {
    seen = true;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("分享"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("text"));
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("save"));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("close"));
    ASSERT_TRUE(text && picture && save && close);
    EXPECT_EQ(text->text(), QString::fromUtf8("共 1 只基金"));
    EXPECT_EQ(save->text(), QString::fromUtf8("保存为图片"));
    QImage shown = picture->pixmap().toImage();
    EXPECT_EQ(shown.size(), QImage::fromData(QByteArray::fromStdString(png), "PNG").size());
    save->click();
    save->click();
    EXPECT_TRUE(dialog.isVisible());  // saving leaves it open
    close->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  show_picture_dialog({.title = gbk_of("分享"),
                       .text = gbk_of("共 1 只基金"),
                       .png = png,
                       .save_caption = gbk_of("保存为图片"),
                       .close_caption = gbk_of("关闭"),
                       .on_save = [&] { ++saves; }});
  EXPECT_TRUE(seen);
  EXPECT_EQ(saves, 2);
}

TEST(Dialogs, SaveQuestionGivesTheChosenPathWithItsSuffixOrNothing) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const SaveFileQuestion question{.title = gbk_of("保存二维码图片"),
                                  .file_name = "list.png",
                                  .filter = gbk_of("PNG 图片 (*.png)"),
                                  .suffix = "png"};
  when_open([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("保存二维码图片"));
    static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(folder + "/chosen"));
    dialog.accept();  // the file dialog's own accept: checks the name, adds the suffix
  });
  EXPECT_EQ(ask_save_path(question), folder + "/chosen.png");
  when_open([](QDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(ask_save_path(question), std::nullopt);
}

TEST(Dialogs, RecorderAnswersBothWithoutAModalLoop) {
  DialogRecorder recorder;
  recorder.saves_per_dialog = 1;
  recorder.save_path = "/home/fund/list.png";
  std::optional<std::string> saved_to;
  show_picture_dialog({.title = "t", .text = "x", .png = "p", .on_save = [&] {
                         saved_to = ask_save_path({.title = "where"});
                       }});
  ASSERT_EQ(recorder.pictures().size(), 1u);
  EXPECT_EQ(recorder.pictures()[0].text, "x");
  EXPECT_EQ(recorder.pictures()[0].png, "p");
  ASSERT_EQ(recorder.save_questions().size(), 1u);
  EXPECT_EQ(recorder.save_questions()[0].title, "where");
  EXPECT_EQ(saved_to, "/home/fund/list.png");
}

}  // namespace
}  // namespace platform

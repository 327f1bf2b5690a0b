// The picture dialog, the save question, the form dialog and the pop-up menu
// as a person meets them: the real modal dialogs, opened and answered through
// their own buttons and keys; and the recorders that answer them in GUI
// tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/code_page.h"
#include "platform/form_dialog.h"
#include "platform/message_box.h"
#include "platform/picture_dialog.h"
#include "platform/popup_menu.h"
#include "platform/qr_code.h"
#include "platform/save_file_dialog.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/testing/form_recorder.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/window.h"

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

// A key pressed and released on `target`, as the keyboard sends it.
void press_key(QWidget* target, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

FormDialogOptions holding_form(std::function<bool(const std::vector<std::string>&)> accept) {
  return {.title = gbk_of("持有份额"),
          .text = gbk_of("990001 示例成长混合A"),
          .fields = {{.label = gbk_of("份额"), .text = "100.00"}, {.label = gbk_of("成本价")}},
          .ok_caption = gbk_of("保存"),
          .cancel_caption = gbk_of("取消"),
          .accept = std::move(accept)};
}

TEST(Dialogs, FormDialogEnterSavesTheFieldsAfterTheCheckAndEscCancels) {
  std::vector<std::vector<std::string>> checked;
  auto accept = [&](const std::vector<std::string>& texts) {
    checked.push_back(texts);
    return texts[1] != "x";  // refuses a cost of x
  };
  when_open([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("持有份额"));
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("text"));
    auto* shares = dialog.findChild<QLineEdit*>(QStringLiteral("field0"));
    auto* cost = dialog.findChild<QLineEdit*>(QStringLiteral("field1"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_TRUE(text && shares && cost && ok);
    EXPECT_EQ(text->text(), QString::fromUtf8("990001 示例成长混合A"));
    EXPECT_EQ(shares->text(), QStringLiteral("100.00"));
    EXPECT_EQ(ok->text(), QString::fromUtf8("保存"));
    cost->setText(QStringLiteral("x"));
    press_key(cost, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());  // refused: still open
    shares->setText(QString::fromUtf8("二百"));
    cost->setText(QStringLiteral("1.5"));
    press_key(cost, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(ask_form(holding_form(accept)), (std::vector<std::string>{gbk_of("二百"), "1.5"}));
  EXPECT_EQ(checked.size(), 2u);

  when_open([](QDialog& dialog) {
    auto* shares = dialog.findChild<QLineEdit*>(QStringLiteral("field0"));
    ASSERT_NE(shares, nullptr);
    shares->setText(QStringLiteral("5"));
    press_key(shares, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(ask_form(holding_form(accept)), std::nullopt);
  EXPECT_EQ(checked.size(), 2u);  // a cancel is not checked
}

TEST(Dialogs, PopupMenuGivesTheChosenItemOrNothing) {
  Window window({.outer_width = 300, .outer_height = 200});
  ReportListView list(window, {.geometry = {0, 0, 300, 200}, .columns = {{"x", 80}}});
  window.show();
  list.insert_row(0, "a");
  list.select_row(0);
  const std::vector<std::string> items = {gbk_of("设置持有份额…"), gbk_of("删除")};
  for (int chosen : {1, -1}) {
    QTimer::singleShot(0, [chosen] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(menu->actions().size(), 2);
      EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("设置持有份额…"));
      if (chosen < 0) {
        press_key(menu, Qt::Key_Escape);
      } else {
        menu->setActiveAction(menu->actions()[chosen]);
        press_key(menu, Qt::Key_Return);
      }
    });
    std::optional<int> expected = chosen < 0 ? std::nullopt : std::optional<int>(chosen);
    EXPECT_EQ(ask_popup_menu(list, items), expected);
  }
}

TEST(Dialogs, FormRecorderAnswersEachOkFromItsScriptUntilTheCheckTakesOne) {
  FormRecorder recorder;
  recorder.answers = {std::vector<std::string>{"-1", ""}, std::vector<std::string>{"2", ""}};
  recorder.menu_choices = {1};
  MessageBoxRecorder boxes;
  auto accept = [](const std::vector<std::string>& texts) {
    if (texts[0] == "-1") message_box("negative", "t");
    return texts[0] != "-1";
  };
  EXPECT_EQ(ask_form(holding_form(accept)), (std::vector<std::string>{"2", ""}));
  EXPECT_EQ(recorder.asked().size(), 2u);
  EXPECT_EQ(recorder.asked()[0].fields[0].text, "100.00");
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(ask_form(holding_form(accept)), std::nullopt);  // no answer left: Cancel

  Window window({.outer_width = 300, .outer_height = 200});
  ReportListView list(window, {.geometry = {0, 0, 300, 200}, .columns = {{"x", 80}}});
  EXPECT_EQ(ask_popup_menu(list, {"a", "b"}), 1);
  EXPECT_EQ(ask_popup_menu(list, {"c"}), std::nullopt);
  EXPECT_EQ(recorder.menus(), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
}

}  // namespace
}  // namespace platform

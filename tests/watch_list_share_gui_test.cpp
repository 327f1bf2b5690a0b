// Sharing the watch list from the window: 按钮5 shows the list as a QR code in
// a dialog (answered by a recorder), whose saved PNG an independent decoder
// reads back to the codes shown, top row first; a list too long for one code
// gives its first part and says so; the empty list, a cancelled or failed
// save.
#include "app/watch_list_share.h"

#include "fund_window_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/testing/qr_reader.h"

namespace {

const std::string kPath = "/opt/fundwatch/gzlist.txt";
const std::string kPicture = "/home/fund/fundwatch-list.png";

class ShareTest : public FundWindowTest {
 protected:
  // "fundwatch:" and the window's codes, top row first, joined by commas.
  Text shown_list(std::size_t count) const {
    std::vector<Text> listed = codes();
    return shared_list_text(listed, count);
  }

  platform::DialogRecorder dialogs;
};

TEST_F(ShareTest, SavedPictureReadsBackAsTheListShown) {
  files.files[kPath] = "990001\r\n990003\r\n990004\r\n";
  w.按钮1.click();
  ASSERT_EQ(codes(), (std::vector<Text>{"990004", "990003", "990001"}));
  dialogs.saves_per_dialog = 1;
  dialogs.save_path = kPicture;
  w.按钮5.click();

  ASSERT_EQ(dialogs.pictures().size(), 1u);
  const platform::DialogRecorder::PictureShown& shown = dialogs.pictures()[0];
  EXPECT_EQ(shown.title, gbk("分享关注列表"));
  EXPECT_TRUE(shown.text.starts_with(gbk("共 3 只基金。")));
  ASSERT_EQ(dialogs.save_questions().size(), 1u);
  EXPECT_EQ(dialogs.save_questions()[0].file_name, "fundwatch-list.png");
  ASSERT_EQ(files.files.count(kPicture), 1u);
  EXPECT_EQ(files.files[kPicture], shown.png);  // the picture shown is the one saved
  platform::QrReading read = platform::read_qr_png(files.files[kPicture]);
  ASSERT_TRUE(read.text) << read.error;
  EXPECT_EQ(*read.text, "fundwatch:990004,990003,990001");
  EXPECT_EQ(*read.text, shown_list(3));
  EXPECT_TRUE(notices().empty());

  // Read back on another machine: the text, pasted as its gzlist.txt,
  // imports the same list.
  MainWindow other;
  wire_events(other, endpoints);
  files.files[kPath] = *read.text;
  other.按钮1.click();
  other.按钮3.click();
  EXPECT_EQ(files.files[kPath], "990001\r\n990003\r\n990004\r\n");
}

TEST_F(ShareTest, ListTooLongForOneCodeGivesItsFirstPartAndSaysSo) {
  for (int i = 0; i < 400; ++i) list_insert_row(w.超级列表框1, 0, std::to_string(970000 + i));
  dialogs.saves_per_dialog = 1;
  dialogs.save_path = kPicture;
  w.按钮5.click();
  ASSERT_EQ(dialogs.pictures().size(), 1u);
  std::optional<SharedList> fitted = fit_shared_list(codes());
  ASSERT_TRUE(fitted);
  const std::size_t part = fitted->codes;
  EXPECT_GE(part, 300u);
  EXPECT_LT(part, 400u);
  EXPECT_EQ(dialogs.pictures()[0].text,
            gbk("关注列表共 400 只基金，一个二维码放不下：这个二维码只含前 ") +
                std::to_string(part) + gbk(" 只。"));
  // One code more does not fit.
  EXPECT_EQ(platform::encode_qr(shown_list(part + 1), platform::QrLevel::kM).failure,
            platform::QrFailure::kTooLong);
  platform::QrReading read = platform::read_qr_png(files.files[kPicture]);
  ASSERT_TRUE(read.text) << read.error;
  EXPECT_EQ(*read.text, shown_list(part));
}

TEST_F(ShareTest, EmptyListCancelledAndFailedSaves) {
  w.按钮5.click();  // nothing listed: a box, no dialog
  EXPECT_EQ(notices(), std::vector<Text>{gbk("关注列表是空的，先添加基金吧！")});
  EXPECT_TRUE(dialogs.pictures().empty());

  add("990002");
  dialogs.saves_per_dialog = 1;
  w.按钮5.click();  // the save question cancelled: nothing written
  EXPECT_EQ(dialogs.save_questions().size(), 1u);
  EXPECT_EQ(files.files.count(kPicture), 0u);

  dialogs.save_path = kPicture;
  files.fail_replacements = true;
  w.按钮5.click();
  EXPECT_EQ(files.files.count(kPicture), 0u);
  EXPECT_EQ(notices(),
            (std::vector<Text>{gbk("关注列表是空的，先添加基金吧！"), gbk("保存图片失败！")}));
  EXPECT_EQ(dialogs.pictures().size(), 2u);
}

}  // namespace

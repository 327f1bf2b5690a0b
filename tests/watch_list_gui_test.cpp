// Importing gzlist.txt into the fund list and saving the list back, on the
// real window against the sample data server, with the file in memory: the
// line rules, the cap on refusal boxes, one import at a time, and the backups
// a save keeps.
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "fund_window_fixture.h"
#include "platform/testing/wait_probe.h"

namespace {

using platform::probe::MouseButton;
using namespace std::chrono_literals;

const Text kBadCode = gbk("基金代码有误！");
const Text kAlreadyAdded = gbk("添加过了！");
const std::string kPath = "/opt/fundwatch/gzlist.txt";
const std::string kBackup = "/opt/fundwatch/gzlist.txt.bak";
const std::string kDataBackup = "/home/fund/.local/share/fundwatch/gzlist.txt.bak";

// `ascii` as UTF-16 with its byte-order mark.
enum ByteOrder { kLittleEndian, kBigEndian };
std::string utf16(std::string_view ascii, ByteOrder order) {
  std::string bytes = order == kLittleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii)
    bytes += order == kLittleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

// The texts of the boxes `boxes` showed after its first `before` ones.
std::vector<Text> texts_since(const platform::MessageBoxRecorder& boxes, std::size_t before) {
  std::vector<Text> texts;
  for (std::size_t i = before; i < boxes.shown().size(); ++i)
    texts.push_back(boxes.shown()[i].text);
  return texts;
}

// Right-clicks the fund list's row `row` away.
void remove_row(MainWindow& window, int row) {
  platform::Rect cell = platform::probe::cell_rect(window.超级列表框1, row, 0);
  platform::probe::click_list(window.超级列表框1, cell.left + 5, cell.top + 5, MouseButton::kRight);
}

using WatchListTest = FundWindowTest;

TEST_F(WatchListTest, ImportShowsTheFileReversedAndSaveWritesItBack) {
  files.files[kPath] = "990001\r\n990003\r\n990004\r\n";
  w.按钮1.click();
  EXPECT_EQ(rows(), (std::vector<std::vector<Text>>{sample_row("990004"), sample_row("990003"),
                                                    sample_row("990001")}));
  EXPECT_FALSE(w.按钮1.visible());
  EXPECT_EQ(row_colours(), (std::vector<platform::Colour>{kRed, kGreen, kRed}));
  EXPECT_TRUE(notices().empty());
  w.按钮3.click();
  EXPECT_EQ(files.files[kPath], "990004\r\n990003\r\n990001\r\n");
}

TEST_F(WatchListTest, ImportKeepsOlderRowsBelow) {
  add("990005");
  files.files[kPath] = "990002\r\n";
  w.按钮1.click();
  EXPECT_EQ(codes(), (std::vector<Text>{"990002", "990005"}));
}

TEST_F(WatchListTest, EmptyListSavesAnEmptyFile) {
  files.files[kPath] = "990001\r\n";
  w.按钮3.click();
  ASSERT_EQ(files.files.count(kPath), 1u);
  EXPECT_EQ(files.files[kPath], "");
}

TEST_F(WatchListTest, ImportLineRules) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<Text> codes;    // top row first
    std::vector<Text> notices;  // in order
  };
  const std::vector<Text> none;
  const std::vector<Text> kAll = {"990003", "990002", "990001"};
  const Case cases[] = {
      {"empty file", "", {}, none},
      {"no final CR LF", "990001\r\n990002\r\n990003", kAll, none},
      {"LF alone", "990001\n990002\n990003\n", kAll, none},
      {"CR LF and LF mixed", "990001\r\n990002\n990003\r\n", kAll, none},
      {"three blank lines at the end", "990001\r\n990002\r\n990003\r\n\r\n\r\n\r\n", kAll, none},
      {"four blank lines at the end",
       "990001\r\n990002\r\n990003\r\n\r\n\r\n\r\n\r\n",
       kAll,
       {kBadCode}},
      {"a blank line first", "\r\n990001\r\n990002\r\n990003\r\n", kAll, none},
      {"a blank line first, LF alone", "\n990001\n990002\n990003\n", kAll, none},
      {"a blank line inside", "990001\r\n\r\n990002\r\n990003\r\n", kAll, {kBadCode}},
      {"a code twice", "990001\r\n990002\r\n990001\r\n990003\r\n", kAll, {kAlreadyAdded}},
      {"an unknown code", "990001\r\n000000\r\n990002\r\n990003", kAll, {kBadCode}},
      {"a zero byte is a bad character on its line",
       std::string("990001\r\n990002\r\n990003\r\n\0990004\r\n", 33),
       kAll,
       {kBadCode}},
      {"CR alone", "990001\r990002\r990003\r", kAll, none},
      {"a blank line first, CR alone", "\r990001\r990002\r990003", kAll, none},
      {"CR, LF and CR LF mixed", "990001\r990002\n990003\r\n", kAll, none},
      {"blanks and tabs around codes", " 990001\r\n\t990002 \t\r\n990003  \r\n", kAll, none},
      {"full-width spaces around codes",
       "990001\xA1\xA1\r\n\xA1\xA1"
       "990002\r\n\xA1\xA1 990003\t\xA1\xA1\r\n",
       kAll, none},
      {"lines of blanks at the ends", " \r\n990001\r\n990002\r\n990003\r\n\t\r\n\xA1\xA1\r\n", kAll,
       none},
      {"a line of blanks inside", "990001\r\n \t\r\n990002\r\n990003\r\n", kAll, {kBadCode}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindow window;
    wire_events(window, endpoints);
    files.files[kPath] = c.content;
    std::size_t shown_before = boxes.shown().size();
    window.按钮1.click();
    std::vector<Text> codes;
    for (int row = 0; row < list_row_count(window.超级列表框1); ++row) {
      codes.push_back(list_get_cell(window.超级列表框1, row, 0));
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(texts_since(boxes, shown_before), c.notices);
    EXPECT_FALSE(window.按钮1.visible());
  }
}

TEST_F(WatchListTest, ListsFromOtherEditorsImportAndSaveAsCrLfLines) {
  using std::string_literals::operator""s;
  const std::string kSaved = "990003\r\n990002\r\n990001\r\n";
  struct Case {
    const char* what;
    std::string content;
    std::vector<Text> notices;
  };
  const std::vector<Text> none;
  const Case cases[] = {
      {"CR", "990001\r990002\r990003\r", none},
      {"LF", "990001\n990002\n990003", none},
      {"blanks and tabs", "990001 990002\t 990003\n", none},
      {"commas", "990001,990002, 990003,", none},
      {"full-width spaces and commas", gbk("990001　990002，990003"), none},
      {"a UTF-8 mark",
       "\xEF\xBB\xBF"
       "990001\r\n990002\r\n990003\r\n",
       none},
      {"UTF-16 LE with its mark", utf16("990001\r\n990002 990003", kLittleEndian), none},
      {"UTF-16 BE with its mark", utf16("990001,990002\n990003", kBigEndian), none},
      {"a zero byte", "990001\r\n99\00002\r\n990002\r\n990003\r\n"s, {kBadCode}},
      {"a bad code in the middle", "990001 000000 990002\r\n990003", {kBadCode}},
      {"a shared list", "fundwatch:990001,990002,990003", none},
      {"a shared list pasted with its line end", "fundwatch:990001,990002,990003\r\n", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindow window;
    wire_events(window, endpoints);
    files.files.clear();
    files.files[kPath] = c.content;
    std::size_t shown_before = boxes.shown().size();
    window.按钮1.click();
    window.按钮3.click();
    EXPECT_EQ(files.files[kPath], kSaved);
    EXPECT_EQ(texts_since(boxes, shown_before), c.notices);
  }
}

TEST_F(WatchListTest, MissingOrUnreadableFileAddsNothingAndHidesTheButton) {
  w.按钮1.click();  // no file at all
  EXPECT_EQ(list_row_count(w.超级列表框1), 0);
  EXPECT_FALSE(w.按钮1.visible());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(notices().empty());
}

TEST_F(WatchListTest, FailedSaveSaysSoAndLeavesTheOldFile) {
  files.files[kPath] = "990001\r\n";
  add("990002");
  files.fail_replacements = true;
  w.按钮3.click();
  EXPECT_EQ(notices(), std::vector<Text>{gbk("保存关注列表失败！")});
  EXPECT_EQ(files.files[kPath], "990001\r\n");
  EXPECT_EQ(codes(), std::vector<Text>{"990002"});
}

TEST_F(WatchListTest, SaveThatDropsCodesKeepsTheOldFileAsBackup) {
  const std::string old_list = "990001\r\n990002\r\n990003\r\n";
  struct Case {
    const char* what;
    std::string content;                     // gzlist.txt before
    std::function<void(MainWindow&)> steps;  // what the user does before pressing save
    std::string saved;                       // gzlist.txt after
  };
  const Case cases[] = {
      {"save before the import", old_list, [](MainWindow&) {}, ""},
      {"an add, then save before the import", old_list,
       [](MainWindow& window) {
         window.编辑框1.set_text("990005");
         window.按钮2.click();
       },
       "990005\r\n"},
      {"a removal after the import", old_list,
       [](MainWindow& window) {
         window.按钮1.click();
         remove_row(window, 0);
       },
       "990002\r\n990001\r\n"},
      {"a code refused for its zero byte", std::string("990001\r\n\0990002\r\n", 17),
       [](MainWindow& window) { window.按钮1.click(); }, "990001\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindow window;
    wire_events(window, endpoints);
    window.window.show();
    files.files.clear();
    files.files[kPath] = c.content;
    c.steps(window);
    window.按钮3.click();
    EXPECT_EQ(files.files[kPath], c.saved);
    EXPECT_EQ(files.files[kBackup], c.content);
  }
  EXPECT_EQ(notices(), std::vector<Text>{kBadCode});  // the code with the zero byte
}

TEST_F(WatchListTest, SaveThatOnlyAddsOrReordersLeavesTheBackupAlone) {
  files.files[kPath] = "990001\r\n\r\n990002\r\n";  // the blank line goes, no code does
  files.files[kBackup] = "an older list\r\n";
  w.按钮1.click();
  add("990005");
  w.按钮3.click();
  EXPECT_EQ(files.files[kPath], "990005\r\n990002\r\n990001\r\n");
  EXPECT_EQ(files.files[kBackup], "an older list\r\n");
  EXPECT_EQ(notices(), std::vector<Text>{kBadCode});  // the blank line
}

TEST_F(WatchListTest, EachSaveThatDropsCodesKeepsTheListItReplaced) {
  // Three codes, never imported; an add and a save drop them, another add
  // and save drop nothing, a removal and save drop one more: the three are
  // still one step back.
  const std::string three = "990001\r\n990002\r\n990003\r\n";
  files.files[kPath] = three;
  add("990004");
  w.按钮3.click();
  add("990005");
  w.按钮3.click();
  EXPECT_EQ(files.files[kBackup], three);
  remove_row(w, 1);  // 990004
  w.按钮3.click();
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{
                             {kPath, "990005\r\n"},
                             {kBackup, "990005\r\n990004\r\n"},
                             {kBackup + ".1", three},
                         }));
}

TEST_F(WatchListTest, ListInAFolderThatTakesNoNewFileKeepsItsBackupInTheDataFolder) {
  // gzlist.txt is the user's to write, its folder is not.
  files.read_only = {"/opt/fundwatch"};
  files.files[kPath] = "990001\r\n990002\r\n";
  w.按钮1.click();
  remove_row(w, 0);  // 990002
  w.按钮3.click();
  EXPECT_TRUE(notices().empty());
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{
                             {kPath, "990001\r\n"},
                             {kDataBackup, "990001\r\n990002\r\n"},
                         }));
}

TEST_F(WatchListTest, NoBackupNoSave) {
  struct Case {
    const char* what;
    std::function<void(platform::MemoryFileSystem&)> fail;
  };
  const Case cases[] = {
      {"neither the list's folder nor the data folder takes a new file",
       [](auto& memory) {
         memory.read_only = {"/opt/fundwatch", "/home/fund/.local"};
       }},
      {"nothing can be written", [](auto& memory) { memory.fail_replacements = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MemoryFileSystem memory("/opt/fundwatch");
    platform::ScopedFileSystem scoped(memory);
    memory.files[kPath] = "990001\r\n";
    c.fail(memory);
    std::size_t shown_before = boxes.shown().size();
    w.按钮3.click();
    ASSERT_EQ(boxes.shown().size(), shown_before + 1);
    EXPECT_EQ(boxes.shown().back().text, gbk("保存关注列表失败！"));
    EXPECT_EQ(memory.files, (std::map<std::string, std::string>{{kPath, "990001\r\n"}}));
  }
}

TEST_F(WatchListTest, ClickOnImportWhileAnImportRunsDoesNothing) {
  // A double click: the second click arrives while the import waits for its
  // first reply, and reaches the window once the import has hidden 按钮1.
  files.files[kPath] = "990001\r\n990002\r\n990003\r\n";
  server.hold("/js/990001");
  std::thread releaser([&] {
    if (server.wait_until_held(1, 10s)) std::this_thread::sleep_for(50ms);
    server.release();
  });
  bool clicked = false;
  platform::probe::run_after(0, [&] {
    platform::probe::click_window_at(w.按钮1);
    clicked = true;
  });
  w.按钮1.click();
  releaser.join();
  ASSERT_TRUE(clicked);
  EXPECT_EQ(codes(), (std::vector<Text>{"990003", "990002", "990001"}));
  EXPECT_EQ(estimate_requests().size(), 3u);
  EXPECT_TRUE(notices().empty());

  // The import is over: another window's import runs.
  MainWindow other;
  wire_events(other, endpoints);
  other.按钮1.click();
  EXPECT_EQ(list_row_count(other.超级列表框1), 3);
}

class ValuationWatchListTest : public FundWindowTest {
 protected:
  ValuationWatchListTest() { valuation_build = true; }
};

TEST_F(ValuationWatchListTest, ImportTakesAThousandEntriesAndSaysWhenTheFileHoldsMore) {
  struct Case {
    int codes;
    std::vector<Text> notices;
  };
  const Case cases[] = {
      {1000, {}},
      {1001, {gbk("关注列表文件里的基金代码多于 1000 个，只导入了前 1000 个")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    MainWindow window;
    wire_events(window, endpoints);
    std::string content;
    std::string saved;
    for (int i = 0; i < c.codes; ++i) {
      std::string code = std::to_string(970000 + i);
      content += code + ",";
      if (i < 1000) saved.insert(0, code + "\r\n");
    }
    files.files.clear();
    files.files[kPath] = content;
    std::size_t shown_before = boxes.shown().size();
    window.按钮1.click();
    EXPECT_EQ(list_row_count(window.超级列表框1), 1000);
    EXPECT_EQ(texts_since(boxes, shown_before), c.notices);
    window.按钮3.click();
    EXPECT_EQ(files.files[kPath], saved);
    // A save that drops the codes past the limit keeps the file first.
    EXPECT_EQ(files.files.count(kBackup), c.codes > 1000 ? 1u : 0u);
  }
}

TEST_F(WatchListTest, ImportShowsTwentyRefusalBoxesThenOneSummary) {
  struct Case {
    int bad_lines;
    std::vector<Text> last_boxes;  // after the first 20
  };
  const Case cases[] = {
      {20, {}},
      {21, {gbk("另有 1 行基金代码有误，已跳过")}},
      {25, {gbk("另有 5 行基金代码有误，已跳过")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad_lines);
    MainWindow window;
    wire_events(window, endpoints);
    // Good codes between the bad lines, a duplicate among the refusals.
    std::string content = "990001\r\n";
    std::vector<Text> boxes_expected;
    for (int i = 0; i < c.bad_lines; ++i) {
      if (i == 3) content += "990002\r\n";
      if (i == 20) content += "990003\r\n";
      bool duplicate = i == 10 || i == c.bad_lines - 1;
      content += duplicate ? std::string("990001\r\n") : "0000" + std::to_string(10 + i) + "\r\n";
      if (i < 20) boxes_expected.push_back(duplicate ? kAlreadyAdded : kBadCode);
    }
    content += "990004\r\n";
    files.files[kPath] = content;
    std::size_t shown_before = boxes.shown().size();
    window.按钮1.click();

    std::vector<Text> codes;
    for (int row = 0; row < list_row_count(window.超级列表框1); ++row) {
      codes.push_back(list_get_cell(window.超级列表框1, row, 0));
    }
    std::vector<Text> good = {"990004", "990002", "990001"};
    if (c.bad_lines > 20) good.insert(good.begin() + 1, "990003");
    EXPECT_EQ(codes, good);
    std::vector<platform::MessageBoxRecorder::Shown> shown(boxes.shown().begin() + shown_before,
                                                           boxes.shown().end());
    boxes_expected.insert(boxes_expected.end(), c.last_boxes.begin(), c.last_boxes.end());
    ASSERT_EQ(shown.size(), boxes_expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i], (platform::MessageBoxRecorder::Shown{gbk("提示信息"), boxes_expected[i]}))
          << i;
    }
    EXPECT_FALSE(window.按钮1.visible());
  }
}

}  // namespace

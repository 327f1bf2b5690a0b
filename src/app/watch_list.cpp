#include "app/watch_list.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "app/fund_rows.h"
#include "app/notice_cap.h"
#include "app/watch_list_backups.h"
#include "app/watch_list_location.h"
#include "funddata/source_chooser.h"
#include "listview/report_list.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"
#include "text/text_search.h"

namespace {

const Text& crlf() {
  static const Text kCrLf = gbk("\r\n");
  return kCrLf;
}

// The file as text: its bytes up to the first zero byte; empty when missing.
Text read_text(const Text& path) {
  Text bytes = platform::file_system().read_file(path).value_or(Text{});
  return bytes.substr(0, bytes.find('\0'));
}

// Writes every line end as CR LF: a lone LF (Unix editors) and a lone CR
// (old Mac editors) end a line as CR LF does.
Text with_crlf_line_ends(const Text& text) {
  Text result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      result += crlf();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      result += crlf();
    } else {
      result += text[i];
    }
  }
  return result;
}

// Within one import the first boxes of refused lines are shown as they come;
// the rest are counted and told in one box at the end.
constexpr int kImportBoxes = 20;

// The code of a line: the line without the blanks, tabs and full-width
// spaces (A1 A1) around it, which an editor or a copied table leaves
// unseen. Walks the characters, so the second byte of one character and the
// first of the next are never taken for a full-width space.
Text code_of_line(const Text& line) {
  std::size_t first = Text::npos, end = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = character_length(line, i);
    bool blank = (length == 1 && (line[i] == ' ' || line[i] == '\t')) ||
                 (length == 2 && line.compare(i, 2, "\xA1\xA1") == 0);
    if (!blank) {
      if (first == Text::npos) first = i;
      end = i + length;
    }
    i += length;
  }
  return first == Text::npos ? Text() : line.substr(first, end - first);
}

// Holds the window's `import_running` while an import runs: its requests
// let pending events run, so a second click on 按钮1 (a double click) would
// start another import inside it. Released however the import ends.
class ImportRun {
 public:
  explicit ImportRun(bool& running) : running_(running) { running_ = true; }
  ~ImportRun() { running_ = false; }
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;

 private:
  bool& running_;
};

}  // namespace

Text watch_list_path() { return watch_list_location(); }

void trim_outer_crlf(Text& text) {
  if (text.starts_with(crlf())) text.erase(0, crlf().size());
  if (text.ends_with(crlf())) text.erase(text.size() - crlf().size());
}

int count_lines(const Text& text) {
  if (text.empty()) return 0;
  int lines = 0;
  for (char byte : text) lines += byte == '\n' ? 1 : 0;
  if (text.back() != '\n') ++lines;
  return lines;
}

Text text_line(const Text& text, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    std::size_t end = text.find(crlf(), start);
    if (line == n) {
      return end == Text::npos ? text.substr(start) : text.substr(start, end + 2 - start);
    }
    if (end == Text::npos) break;
    start = end + 2;
  }
  return {};
}

Text read_file_line(const Text& path, int n) { return text_line(read_text(path), n); }

std::vector<Text> watch_list_codes(const Text& text) {
  // Once every line end is CR LF, the lines are the pieces between the
  // pairs (none after a final one), cut byte by byte: CR and LF are never
  // part of a GBK character, even after a stray lead byte. Each line's code
  // is taken first, so a line of nothing but blanks is a blank line, at the
  // ends as inside.
  const Text content = with_crlf_line_ends(text);
  std::vector<Text> codes;
  for (std::size_t start = 0; start < content.size();) {
    std::size_t end = std::min(content.find(crlf(), start), content.size());
    codes.push_back(code_of_line(content.substr(start, end - start)));
    start = end + crlf().size();
  }
  // Up to three blank lines go at each end.
  std::size_t leading = 0;
  while (leading < 3 && leading < codes.size() && codes[leading].empty()) ++leading;
  codes.erase(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(leading));
  for (int i = 0; i < 3 && !codes.empty() && codes.back().empty(); ++i) codes.pop_back();
  return codes;
}

bool drops_listed_codes(const Text& old_content, const std::vector<Text>& codes) {
  // Every byte counts here, those after a zero byte included: an import
  // stops there, and a save must not lose what it never showed.
  std::vector<Text> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  for (const Text& line : watch_list_codes(old_content)) {
    if (!line.empty() && !std::binary_search(sorted.begin(), sorted.end(), line)) return true;
  }
  return false;
}

void import_watch_list(const EventContext& context) {
  if (context.runs.import_running) return;  // a click while an import runs does nothing
  const ImportRun running(context.runs.import_running);
  NoticeCap boxes(kImportBoxes);
  EstimateRecordFile* record = row_record(context);
  int unanswered = 0;
  std::vector<Text> codes = watch_list_codes(read_text(watch_list_path()));
  // Line by line with the per-fund service; with today's services every
  // code in one go, then the same adds line by line. A code whose request
  // failed is no bad code: it is listed, to be filled by the next refresh.
  fetch_estimates_in_turn(
      context.session, static_cast<int>(codes.size()),
      [&](int line) { return std::optional<Text>(codes[line]); },
      [&](const Text& code, const Fetched<FundEstimate>& estimate) {
        AddResult result = add_fetched_fund_row(context.window, code, estimate,
                                                {.notices = &boxes, .list_unanswered = true});
        if (result == AddResult::kUnanswered) ++unanswered;
        if (result == AddResult::kAdded) note_shown_values(context.session, record, code, estimate);
      });
  context.window.按钮1.hide();
  recolour_fund_list(context.window);
  if (record != nullptr) record->save_if_changed();
  if (boxes.held_back() > 0) {
    platform::message_box(
        gbk("另有 ") + std::to_string(boxes.held_back()) + gbk(" 行基金代码有误，已跳过"),
        gbk("提示信息"));
  }
  if (unanswered > 0) {
    platform::message_box(
        gbk("另有 ") + std::to_string(unanswered) + gbk(" 只基金暂未取到数据，刷新后重试"),
        gbk("提示信息"));
  }
}

void save_watch_list(const EventContext& context) {
  const ReportList& list = context.window.超级列表框1;
  std::vector<Text> codes;
  Text content;
  int rows = list_row_count(list);
  for (int row = 0; row < rows; ++row) {
    codes.push_back(list_get_cell(list, row, fund_column::kCode));
    content += codes.back() + crlf();
  }
  platform::FileSystem& files = platform::file_system();
  const Text path = watch_list_path();
  // A save that drops codes of the file keeps the file first, so every slip
  // (a save before the import, during it, or a removal) has a way back. No
  // save goes ahead without that copy.
  std::optional<Text> old_content = files.read_file(path);
  bool saved = true;
  if (old_content && drops_listed_codes(*old_content, codes)) {
    saved = keep_watch_list_backup(path, *old_content);
  }
  saved = saved && files.replace_file(path, content);
  if (!saved) platform::message_box(gbk("保存关注列表失败！"), gbk("提示信息"));
}

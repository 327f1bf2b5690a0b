#include "app/watch_list.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/fund_rows.h"
#include "app/notice_cap.h"
#include "app/watch_list_backups.h"
#include "app/watch_list_location.h"
#include "app/watch_list_reader.h"
#include "funddata/source_chooser.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"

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

// Within one import the first boxes of refused lines are shown as they come;
// the rest are counted and told in one box at the end.
constexpr int kImportBoxes = 20;

// The pieces an import reads the file in.
constexpr std::size_t kPieceBytes = 64 * 1024;

struct ImportEntries {
  std::vector<Text> entries;  // at most kMostImportedEntries
  bool more = false;          // the file holds further entries
};

// The entries of the file at `path`, read piece by piece; reading stops at
// the first entry past the limit. A missing file has none.
ImportEntries read_import_entries(const Text& path) {
  ImportEntries result;
  WatchListReader reader([&](const Text& entry) {
    if (result.entries.size() == kMostImportedEntries) {
      result.more = true;
      return false;
    }
    result.entries.push_back(entry);
    return true;
  });
  platform::file_system().read_file_in_pieces(
      path, kPieceBytes, [&](std::string_view piece) { return reader.feed(piece); });
  reader.finish();
  return result;
}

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

std::vector<Text> watch_list_codes(const Text& content) {
  std::vector<Text> entries;
  WatchListReader reader([&](const Text& entry) {
    entries.push_back(entry);
    return true;
  });
  reader.feed(content);
  reader.finish();
  return entries;
}

bool drops_listed_codes(const Text& old_content, const std::vector<Text>& codes) {
  // Every byte counts here, however many codes the file holds: an import
  // takes only the first ones, and a save must not lose what it never showed.
  std::vector<Text> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  bool drops = false;
  WatchListReader reader([&](const Text& entry) {
    drops = !entry.empty() && !std::binary_search(sorted.begin(), sorted.end(), entry);
    return !drops;
  });
  reader.feed(old_content);
  reader.finish();
  return drops;
}

void import_watch_list(const EventContext& context) {
  // Its requests let pending events run, so a second click on 按钮1 (a
  // double click) would start another import inside it: it does nothing.
  if (context.runs.import_running) return;
  const RunningFlag running(context.runs.import_running);
  NoticeCap boxes(kImportBoxes);
  EstimateRecordFile* record = row_record(context);
  int unanswered = 0;
  const ImportEntries read = read_import_entries(watch_list_path());
  const std::vector<Text>& codes = read.entries;
  // Line by line with the per-fund service; with today's services every
  // code in one go, then the same adds line by line. There a code whose
  // request failed is no bad code: it is listed, to be filled by the next
  // refresh. With the per-fund service, asked one code a request, a code
  // whose request failed is refused as before (a code with a zero byte
  // makes a request no service answers).
  const bool list_unanswered = !uses_per_fund_estimates(context.session.endpoints);
  fetch_estimates_in_turn(
      context.session, static_cast<int>(codes.size()),
      [&](int line) { return std::optional<Text>(codes[line]); },
      [&](const Text& code, const Fetched<FundEstimate>& estimate) {
        AddResult result = add_fetched_fund_row(
            context.window, context.session, code, estimate,
            {.notices = &boxes, .record = record, .list_unanswered = list_unanswered});
        if (result == AddResult::kUnanswered) ++unanswered;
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
  if (read.more) {
    const std::string most = std::to_string(kMostImportedEntries);
    platform::message_box(
        gbk("关注列表文件里的基金代码多于 ") + most + gbk(" 个，只导入了前 ") + most + gbk(" 个"),
        gbk("提示信息"));
  }
}

void save_watch_list(const EventContext& context) {
  const std::vector<Text> codes = listed_codes(context.window);
  Text content;
  for (const Text& code : codes) content += code + crlf();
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

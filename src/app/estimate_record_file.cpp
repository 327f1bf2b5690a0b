#include "app/estimate_record_file.h"

#include "app/watch_list_location.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"

Text estimate_record_path() { return user_file_path(gbk("fundwatch-estimates.tsv")); }

void EstimateRecordFile::load() {
  platform::FileSystem& files = platform::file_system();
  const Text path = estimate_record_path();
  std::optional<Text> content = files.read_file(path);
  changed_ = false;
  keeps_none_ = !content && files.exists(path);
  if (keeps_none_) {
    // Writing this run's days would replace the history the file holds.
    record_ = {};
    platform::message_box(gbk("读取估值记录失败！这次运行不记录估值，记录文件保持原样。"),
                          gbk("提示信息"));
    return;
  }
  record_ = read_estimate_record(content.value_or(Text()));
}

void EstimateRecordFile::note_row_values(const Text& code, const Fetched<FundEstimate>& values) {
  if (keeps_none_) return;
  if (record_row_values(record_, code, values)) changed_ = true;
}

void EstimateRecordFile::save_if_changed() {
  if (!changed_ || keeps_none_) return;
  if (platform::file_system().replace_file(estimate_record_path(), estimate_record_text(record_))) {
    changed_ = false;
    return;
  }
  if (failure_told_) return;
  failure_told_ = true;
  platform::message_box(gbk("保存估值记录失败！"), gbk("提示信息"));
}

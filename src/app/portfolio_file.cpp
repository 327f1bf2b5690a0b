#include "app/portfolio_file.h"

#include "app/watch_list_location.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "text/gbk_literal.h"

Text portfolio_path() { return user_file_path(gbk("fundwatch-holdings.tsv")); }

void PortfolioFile::load() {
  platform::FileSystem& files = platform::file_system();
  const Text path = portfolio_path();
  std::optional<Text> content = files.read_file(path);
  // A file that is there but gives nothing back would be lost by the next
  // write; it stays as it is.
  memory_only_ = !content && files.exists(path);
  portfolio_ = read_portfolio(content.value_or(Text()));
}

void PortfolioFile::set_entry(const Text& code, const PortfolioEntry& entry) {
  if (portfolio_.set(code, entry)) save();
}

void PortfolioFile::set_daily_summary(bool on) {
  if (portfolio_.daily_summary == on) return;
  portfolio_.daily_summary = on;
  save();
}

void PortfolioFile::save() {
  if (!memory_only_ &&
      platform::file_system().replace_file(portfolio_path(), portfolio_text(portfolio_))) {
    return;
  }
  if (failure_told_) return;
  failure_told_ = true;
  platform::message_box(memory_only_ ? gbk("持有份额文件读取失败，本次运行的修改不会保存。")
                                     : gbk("保存持有份额失败！"),
                        gbk("提示信息"));
}

// The run's portfolio and its file, fundwatch-holdings.tsv, where
// user_file_path puts it (app/watch_list_location.h). Read once when the
// window is wired; written whole, with the watch list's safe replacement,
// after every change. A file that is there but cannot be read is never
// written: the run then keeps its changes in memory only. One per window;
// user-interface thread only.
#pragma once

#include "app/portfolio.h"
#include "text/text.h"

// Where the holdings file lives: beside gzlist.txt, or in the data folder
// where the list's folder takes no new file (see user_file_path).
Text portfolio_path();

class PortfolioFile {
 public:
  // Reads the file; a missing one gives an empty portfolio, a damaged one
  // what its good lines hold (see read_portfolio). One that is there but
  // cannot be read gives an empty portfolio kept in memory only.
  void load();

  // Sets the entry of `code` (an empty one removes it), or the daily
  // summary, and writes the file when that changed something.
  void set_entry(const Text& code, const PortfolioEntry& entry);
  void set_daily_summary(bool on);

  const Portfolio& portfolio() const { return portfolio_; }
  // False while the file could not be read this run.
  bool saves() const { return !memory_only_; }

 private:
  // Writes the file, or, the first time a change cannot be written this
  // run, says so: "持有份额文件读取失败，本次运行的修改不会保存。" for a file
  // that could not be read, "保存持有份额失败！" for a failed write (tried
  // again at the next change).
  void save();

  Portfolio portfolio_;
  bool memory_only_ = false;
  bool failure_told_ = false;
};

// The estimate record of a run and its file, fundwatch-estimates.tsv, where
// user_file_path puts it (app/watch_list_location.h). Read once when the
// window is wired; written, with the watch list's safe replacement, after a
// row update that changed it. A file that exists but cannot be read is never
// written over: the run keeps no record. One per window; user-interface
// thread only.
#pragma once

#include "app/estimate_record.h"
#include "funddata/fetched.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

// Where the record lives: beside gzlist.txt, or in the data folder where the
// list's folder takes no new file (see user_file_path).
Text estimate_record_path();

class EstimateRecordFile {
 public:
  // Reads the file; a missing or damaged one gives what its good lines hold
  // (see read_estimate_record). One that exists but cannot be read (its
  // permissions, an I/O error) is left as it is: the run records nothing,
  // which one box says ("读取估值记录失败！…").
  void load();

  // Records the values a row was given (see record_row_values).
  void note_row_values(const Text& code, const Fetched<FundEstimate>& values);

  // Writes the file when the record changed since it was read or last
  // written. A failed write is tried again at the next call and told once
  // per run: "保存估值记录失败！".
  void save_if_changed();

  const EstimateRecord& record() const { return record_; }

 private:
  EstimateRecord record_;
  bool changed_ = false;
  bool failure_told_ = false;
  bool keeps_none_ = false;  // the file could not be read: this run records nothing
};

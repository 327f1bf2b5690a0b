// This copy's claim on its watch list: a lock file, gzlist.txt.lock, beside
// gzlist.txt (in the data folder where the list's folder takes no new file,
// as user_file_path places it), held for the run, so two copies started on
// one list never write over each other's list and estimate record. A lock
// left by a copy that crashed is taken over. One per program run, made in
// main; user-interface thread only.
#pragma once

#include <memory>

#include "platform/files.h"

class WatchListClaim {
 public:
  // Takes the lock. False when another running copy holds it, after a box
  // that says so: this copy should end. Where no lock file can be made at
  // all, the copy runs without one.
  bool take();

 private:
  std::unique_ptr<platform::FileLock> lock_;
};

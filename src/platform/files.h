// Whole-file access for the program's one data file: the directory of the
// running executable, reading a file whole, and replacing a file's content
// with what a plain write would keep (link, permissions, owner) but so that
// a reader sees either the old bytes or the new ones wherever the folder
// allows it. The program uses the process-wide file system below; tests swap
// in a fake. User-interface thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ReplaceOptions {
  // When not empty and the target is created new, it gets the permission
  // bits of this file instead of the usual ones of a new file.
  std::string permissions_from;
};

// A lock file held by this process for as long as the object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockOutcome {
  kTaken,          // the lock is this process's
  kHeldElsewhere,  // another running process holds it
  kUnavailable,    // no lock file can be made or read there (permissions, I/O)
};

struct LockAttempt {
  LockOutcome outcome = LockOutcome::kUnavailable;
  std::unique_ptr<FileLock> lock = {};  // set when taken
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The directory holding the running executable, without a trailing
  // separator; empty when it cannot be found.
  virtual std::string program_directory() const = 0;
  // The file's bytes, zero bytes included; nothing when the file is missing
  // or cannot be read.
  virtual std::optional<std::string> read_file(const std::string& path) const = 0;
  // Hands the file's bytes to `take` in order, in pieces of at most
  // `piece_size` bytes (zero bytes included), until the end of the file or
  // until `take` returns false; so a file of any size is read in that much
  // memory. False when the file is missing or cannot be read, a read that
  // fails part-way included (the pieces before it were handed over). The
  // base class reads the real disk.
  virtual bool read_file_in_pieces(const std::string& path, std::size_t piece_size,
                                   const std::function<bool(std::string_view piece)>& take) const;
  // Makes `bytes` the whole content of `path`, creating it when missing. A
  // symbolic link is written through to its target, and an existing file
  // keeps its permissions and owner. The new content is written beside the
  // target and renamed over it; where the folder takes no new file (or the
  // owner cannot be kept that way), the file is rewritten in place after its
  // room is reserved. False on any failure, with the old content whole.
  // After a success no temporary file of an interrupted earlier replacement
  // is left beside the target.
  virtual bool replace_file(const std::string& path, const std::string& bytes,
                            const ReplaceOptions& options = {}) = 0;

  // Where the watch list and its backups may live, where fetched data is
  // kept, and the moves of the backups. The base class answers these from the real disk
  // (user_folders.cpp); the in-memory file system answers them from its own
  // state.

  // True when this process may write `path`, an existing file or folder.
  virtual bool writable(const std::string& path) const;
  // The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
  // ~/.local/share; empty when no home folder is known.
  virtual std::string user_data_directory() const;
  // The user's cache folder, for data that only saves requests:
  // $XDG_CACHE_HOME when it is an absolute path, else ~/.cache; empty when
  // no home folder is known.
  virtual std::string user_cache_directory() const;
  // Makes the folder `path` and its missing parents; true when it is there.
  virtual bool create_directories(const std::string& path);
  // True when `path` names something, a symbolic link that leads nowhere
  // included.
  virtual bool exists(const std::string& path) const;
  // Gives the file `from` the name `to` in one step, replacing whatever `to`
  // named; both are in one folder. False, with both names as they were, on
  // failure (`from` missing, a folder that takes no new name).
  virtual bool rename_file(const std::string& from, const std::string& to);

  // Takes the lock file `path` until the returned lock goes away. A lock
  // left behind by a process that is no longer running (one that crashed)
  // is taken over; one held by a running process, however old, is not. The
  // base class locks the real disk (QLockFile).
  virtual LockAttempt lock_file(const std::string& path);
};

// The real file system of the process.
FileSystem& disk_file_system();

// The file system the program's operations use: disk_file_system() unless
// a test has put another in its place.
FileSystem& file_system();
// Puts `replacement` in place (nullptr: the disk again) and returns the one
// it replaces. `replacement` must outlive its use.
FileSystem* set_file_system(FileSystem* replacement);

}  // namespace platform

// Test support: an in-memory file system with a program directory of the
// test's choosing, whose reads or replacements can be made to fail on
// purpose. While a ScopedFileSystem lives, the program's operations use it.
// User-interface thread only.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/files.h"

namespace platform {

class MemoryFileSystem final : public FileSystem {
 public:
  explicit MemoryFileSystem(std::string program_directory = "/programs/fundwatch");

  std::string program_directory() const override { return directory_; }
  std::optional<std::string> read_file(const std::string& path) const override;
  // The stored bytes in pieces; fails as read_file does.
  bool read_file_in_pieces(const std::string& path, std::size_t piece_size,
                           const std::function<bool(std::string_view piece)>& take) const override;
  // Fails as the disk does for this user: a file that `read_only` holds, in
  // a folder that `read_only` holds, or a new file in such a folder.
  bool replace_file(const std::string& path, const std::string& bytes,
                    const ReplaceOptions& options = {}) override;
  // Writable: the program directory, a file in `files` or a folder in
  // `directories`, unless `read_only` holds it.
  bool writable(const std::string& path) const override;
  std::string user_data_directory() const override { return data_directory; }
  std::string user_cache_directory() const override { return cache_directory; }
  // Adds `path` to `directories`; fails when `read_only` holds it or a
  // folder above it.
  bool create_directories(const std::string& path) override;
  // A file in `files`, or a folder.
  bool exists(const std::string& path) const override;
  // Moves an entry of `files`; fails when `from` is missing, its folder is
  // read-only, `to` is among `failing_paths` or `fail_renames` is set.
  bool rename_file(const std::string& from, const std::string& to) override;
  // Taken unless `locks` holds `path` (another copy of the program holds
  // it) or its folder is read-only; the lock is in `locks` while it lives.
  // The file system must outlive its locks.
  LockAttempt lock_file(const std::string& path) override;

  // The files by path, as last written.
  std::map<std::string, std::string> files;
  bool fail_reads = false;              // every read_file finds nothing
  std::set<std::string> failing_reads;  // read_file of these paths finds nothing
  bool fail_replacements = false;       // every replace_file fails, leaving the file as it was
  std::set<std::string> failing_paths;  // replace_file of these paths, or a rename onto one, fails
  bool fail_renames = false;            // every rename_file fails
  int replacements = 0;                 // replace_file calls so far, failed ones included

  // What this user may write, and where the user's data and cache folders are.
  std::set<std::string> read_only;                    // files and folders this user may not write
  std::set<std::string> directories;                  // folders besides the program directory
  std::string cache_directory = "/home/fund/.cache";  // user_cache_directory()
  std::string data_directory = "/home/fund/.local/share";  // user_data_directory()

  std::set<std::string> locks;  // lock files held, by this process or (put there) another

 private:
  std::string directory_;
};

// Puts a file system in place of the disk for its lifetime.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& replacement) : previous_(set_file_system(&replacement)) {}
  ~ScopedFileSystem() { set_file_system(previous_); }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

}  // namespace platform

// Test support: the disk file system with a program directory of the test's
// choosing, so the watch list and its backups land in a folder the test
// made. User-interface thread only.
#pragma once

#include <string>
#include <utility>

#include "platform/files.h"

namespace platform {

class FolderFileSystem final : public FileSystem {
 public:
  explicit FolderFileSystem(std::string folder) : folder_(std::move(folder)) {}
  std::string program_directory() const override { return folder_; }
  std::optional<std::string> read_file(const std::string& path) const override {
    return disk_file_system().read_file(path);
  }
  bool replace_file(const std::string& path, const std::string& bytes,
                    const ReplaceOptions& options = {}) override {
    return disk_file_system().replace_file(path, bytes, options);
  }

 private:
  std::string folder_;
};

}  // namespace platform

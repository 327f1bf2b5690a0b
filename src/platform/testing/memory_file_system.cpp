#include "platform/testing/memory_file_system.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class MemoryLock final : public FileLock {
 public:
  MemoryLock(std::set<std::string>& locks, std::string path)
      : locks_(locks), path_(std::move(path)) {
    locks_.insert(path_);
  }
  ~MemoryLock() override { locks_.erase(path_); }

 private:
  std::set<std::string>& locks_;
  std::string path_;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(std::string program_directory)
    : directory_(std::move(program_directory)) {}

std::optional<std::string> MemoryFileSystem::read_file(const std::string& path) const {
  if (fail_reads || failing_reads.contains(path)) return std::nullopt;
  auto found = files.find(path);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

bool MemoryFileSystem::read_file_in_pieces(
    const std::string& path, std::size_t piece_size,
    const std::function<bool(std::string_view piece)>& take) const {
  if (fail_reads || failing_reads.contains(path)) return false;
  auto found = files.find(path);
  if (found == files.end()) return false;
  std::string_view rest = found->second;
  piece_size = std::max<std::size_t>(piece_size, 1);
  while (!rest.empty()) {
    std::string_view piece = rest.substr(0, piece_size);
    rest.remove_prefix(piece.size());
    if (!take(piece)) break;
  }
  return true;
}

bool MemoryFileSystem::replace_file(const std::string& path, const std::string& bytes,
                                    const ReplaceOptions&) {
  ++replacements;
  if (fail_replacements || failing_paths.contains(path)) return false;
  bool in_read_only_folder = read_only.contains(folder_of(path));
  if (in_read_only_folder && (read_only.contains(path) || !files.contains(path))) return false;
  files[path] = bytes;
  return true;
}

bool MemoryFileSystem::writable(const std::string& path) const {
  if (read_only.contains(path)) return false;
  return path == directory_ || files.contains(path) || directories.contains(path);
}

bool MemoryFileSystem::create_directories(const std::string& path) {
  for (const std::string& locked : read_only) {
    if (path == locked || path.starts_with(locked + "/")) return false;
  }
  directories.insert(path);
  return true;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  return path == directory_ || files.contains(path) || directories.contains(path);
}

bool MemoryFileSystem::rename_file(const std::string& from, const std::string& to) {
  auto found = files.find(from);
  if (fail_renames || found == files.end() || failing_paths.contains(to) ||
      read_only.contains(folder_of(from))) {
    return false;
  }
  std::string bytes = std::move(found->second);
  files.erase(found);
  files[to] = std::move(bytes);
  return true;
}

LockAttempt MemoryFileSystem::lock_file(const std::string& path) {
  if (locks.contains(path)) return {.outcome = LockOutcome::kHeldElsewhere};
  if (read_only.contains(folder_of(path))) return {.outcome = LockOutcome::kUnavailable};
  return {.outcome = LockOutcome::kTaken, .lock = std::make_unique<MemoryLock>(locks, path)};
}

}  // namespace platform

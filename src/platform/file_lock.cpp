// The disk's lock files for FileSystem::lock_file, over QLockFile: the lock
// file holds the owner's process id, host and program name, so a lock whose
// owner is gone is found stale and taken over.
#include <QFile>
#include <QLockFile>
#include <QString>

#include "platform/files.h"

namespace platform {
namespace {

class DiskLock final : public FileLock {
 public:
  explicit DiskLock(const std::string& path)
      : file_(QFile::decodeName(QByteArray::fromStdString(path))) {
    // Only a dead owner makes a lock stale: the program may run for days.
    file_.setStaleLockTime(0);
  }
  QLockFile& file() { return file_; }

 private:
  QLockFile file_;
};

}  // namespace

LockAttempt FileSystem::lock_file(const std::string& path) {
  auto lock = std::make_unique<DiskLock>(path);
  if (lock->file().tryLock(0)) return {.outcome = LockOutcome::kTaken, .lock = std::move(lock)};
  return {.outcome = lock->file().error() == QLockFile::LockFailedError
                         ? LockOutcome::kHeldElsewhere
                         : LockOutcome::kUnavailable};
}

}  // namespace platform

#include "platform/testing/qr_reader.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

// A temporary file holding `bytes`, removed with this object.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& bytes) {
    path_ = (std::filesystem::temp_directory_path() / "fundwatch-qr-XXXXXX.png").string();
    int fd = ::mkstemps(path_.data(), 4);
    if (fd < 0) {
      path_.clear();
      return;
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
      ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        written_ = false;
        break;
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    written_ = ::close(fd) == 0 && written_;
  }
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool ok() const { return !path_.empty() && written_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool written_ = true;
};

}  // namespace

QrReading read_qr_png(const std::string& png) {
  TemporaryFile file(png);
  if (!file.ok()) return {.text = std::nullopt, .error = "cannot write a temporary picture"};
  int out[2];
  if (::pipe(out) != 0) return {.text = std::nullopt, .error = "cannot make a pipe"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = "zbarimg", raw = "--raw", quiet = "-q", no_bus = "--nodbus",
              path = file.path();
  char* argv[] = {program.data(), raw.data(), quiet.data(), no_bus.data(), path.data(), nullptr};
  pid_t pid = 0;
  int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return {.text = std::nullopt,
            .error = "zbarimg is not on PATH: install Debian's zbar-tools (scripts/install-deps)"};
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {.text = std::nullopt,
            .error = "zbarimg found no code (exit status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")"};
  }
  if (output.ends_with('\n')) output.pop_back();
  return {.text = output, .error = {}};
}

}  // namespace platform

// Memory of importing a 20 MB gzlist.txt of junk through the real window
// (valuation build, sample data server in process): random bytes, which the
// import stops reading at its limit of entries, one endless line and blank
// lines, which it reads to the end. The peak is the process's VmHWM during
// the import (reset before it through /proc/self/clear_refs) over its VmRSS
// before; ends with the largest, `import of a 20 MB file: peak memory N MB`.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/event_table.h"
#include "app/main_window.h"
#include "cache_folder.h"
#include "listview/report_list.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/testing/folder_file_system.h"
#include "platform/testing/message_box_recorder.h"
#include "process_memory.h"
#include "sample_server/sample_server.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 20u << 20;
constexpr double kAimMb = 16;

// Writes kFileBytes to `path`, a megabyte at a time, each byte from `next`.
void write_file(const fs::path& path, const std::function<char()>& next) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1u << 20, '\0');
  for (std::size_t written = 0; written < kFileBytes; written += block.size()) {
    for (char& byte : block) byte = next();
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

struct Junk {
  const char* what;
  std::function<char()> next;
};

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::OwnCacheFolder cache_folder;
  platform::Application application;
  sample::SampleServer server;
  if (!server.start()) {
    std::fprintf(stderr, "watch_list_import_bench: the sample server did not start\n");
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "fundwatch-import-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path folder = pattern;
  platform::FolderFileSystem files(folder.string());
  platform::FileSystem* disk = platform::set_file_system(&files);
  platform::MessageBoxRecorder boxes;
  const Endpoints endpoints{.valuation = server.http_base(),
                            .valuation_backup = server.http_base()};

  std::mt19937 random(20);
  std::uniform_int_distribution<int> any_byte(0, 255), letter('a', 'z');
  std::size_t at = 0;
  const Junk junk[] = {
      {"random bytes", [&] { return static_cast<char>(any_byte(random)); }},
      {"one endless line", [&] { return static_cast<char>(letter(random)); }},
      {"blank lines", [&] { return (at++ % 2) == 0 ? '\r' : '\n'; }},
  };
  double largest = 0;
  bool ok = true;
  for (const Junk& j : junk) {
    write_file(folder / "gzlist.txt", j.next);
    MainWindow window;
    wire_events(window, endpoints);
    window.window.show();
    server.clear_requests();
    if (!bench::reset_peak_memory()) {
      std::printf("error: /proc/self/clear_refs cannot reset the peak\n");
      ok = false;
      break;
    }
    const double before = bench::status_mb("VmRSS");
    window.按钮1.click();
    const double peak = bench::status_mb("VmHWM"), after = bench::status_mb("VmRSS");
    std::printf(
        "%s: %d rows, %zu valuation requests, peak memory %.1f MB over %.1f MB, %.1f MB kept\n",
        j.what, list_row_count(window.超级列表框1), server.requests().size(), peak - before, before,
        after - before);
    largest = std::max(largest, peak - before);
    ok = ok && !window.按钮1.visible();
  }
  platform::set_file_system(disk);
  fs::remove_all(folder);
  std::printf("aim: at most %.0f MB: %s\n", kAimMb, largest <= kAimMb ? "met" : "MISSED");
  std::printf("import of a 20 MB file: peak memory %.1f MB\n", largest);
  return ok ? 0 : 1;
}

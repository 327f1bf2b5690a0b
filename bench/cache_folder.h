// A cache folder of the benchmark's own: XDG_CACHE_HOME points at an empty
// temporary folder for the object's life, so no run reads the user's cached
// fund data or an earlier run's. Benchmarks only; one per process.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

class OwnCacheFolder {
 public:
  OwnCacheFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fundwatch-bench-cache-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    ::setenv("XDG_CACHE_HOME", folder_.empty() ? "/nonexistent" : folder_.c_str(), 1);
  }
  ~OwnCacheFolder() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  OwnCacheFolder(const OwnCacheFolder&) = delete;
  OwnCacheFolder& operator=(const OwnCacheFolder&) = delete;

  // Empties the folder: the next run finds nothing on disk.
  void clear() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }

 private:
  std::string folder_;
};

}  // namespace bench

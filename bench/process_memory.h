// The memory figures of the benchmark's own process, read from
// /proc/self/status, and the reset of its peak. Benchmarks only.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A "Vm..." line of /proc/self/status ("VmRSS", "VmHWM") in MB; -1 when
// missing.
inline double status_mb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024;
  }
  return -1;
}

// Sets the peak VmHWM back to the current VmRSS; false when the kernel
// refuses.
inline bool reset_peak_memory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace bench

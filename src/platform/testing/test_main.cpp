// GoogleTest main for every suite: runs the tests inside an application
// object so that GUI tests can create real widgets. Without a display the
// offscreen platform is used. Each test gets an empty cache folder of its
// own (XDG_CACHE_HOME), removed after it, so no test reads what another
// fetched, nor the user's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include <filesystem>
#include <string>

namespace {

class OwnCacheFolder : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fundwatch-test-cache-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    ::setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new OwnCacheFolder);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

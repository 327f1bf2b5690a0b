#include "platform/curl_wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <chrono>
#include <memory>

#include "platform/event_hold.h"

namespace platform::internal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSlice = std::chrono::milliseconds(10);
constexpr auto kBusyCursorAfter = std::chrono::milliseconds(500);

bool on_event_thread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// The busy cursor over the whole application, from half a second into the
// wait until its end.
class BusyCursor {
 public:
  BusyCursor() = default;
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  void update(Clock::duration waited) {
    if (shown_ || waited < kBusyCursorAfter) return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    shown_ = true;
  }

 private:
  bool shown_ = false;
};

struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Keeps `easy` in `multi` for the wait, and takes it out on every path
// before either is cleaned up.
class Attached {
 public:
  Attached(CURLM* multi, CURL* easy)
      : multi_(multi), easy_(easy), ok_(curl_multi_add_handle(multi, easy) == CURLM_OK) {}
  ~Attached() {
    if (ok_) curl_multi_remove_handle(multi_, easy_);
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
  bool ok() const { return ok_; }

 private:
  CURLM* multi_;
  CURL* easy_;
  bool ok_;
};

CURLcode finished_result(CURLM* multi, CURL* easy) {
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
  }
  return result;
}

}  // namespace

CURLcode perform_transfer(CURL* easy) {
  if (!on_event_thread()) return curl_easy_perform(easy);
  if (close_requested()) return CURLE_ABORTED_BY_CALLBACK;
  std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
  if (!multi) return CURLE_OUT_OF_MEMORY;
  Attached attached(multi.get(), easy);
  if (!attached.ok()) return CURLE_OUT_OF_MEMORY;

  WaitScope wait;
  BusyCursor cursor;
  const Clock::time_point start = Clock::now();
  Clock::time_point last_events = start;
  while (true) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    if (running == 0) return finished_result(multi.get(), easy);
    // A transfer that ends within a slice (most loopback and LAN replies)
    // never pays for a pass of the event loop.
    Clock::time_point now = Clock::now();
    if (now - last_events >= kSlice) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      last_events = Clock::now();
      cursor.update(last_events - start);
    }
    if (close_requested()) return CURLE_ABORTED_BY_CALLBACK;
    int timeout_ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(kSlice).count());
    if (curl_multi_poll(multi.get(), nullptr, 0, timeout_ms, nullptr) != CURLM_OK) {
      return CURLE_OUT_OF_MEMORY;
    }
  }
}

}  // namespace platform::internal

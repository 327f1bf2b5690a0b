#include "platform/curl_wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/event_hold.h"

namespace platform::internal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSlice = std::chrono::milliseconds(10);
constexpr auto kBusyCursorAfter = std::chrono::milliseconds(500);
// How long a wait off the user-interface thread sleeps at most between
// looks at its transfers; libcurl wakes it sooner for its own timers.
constexpr int kQuietPollMs = 1000;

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
using Multi = std::unique_ptr<CURLM, MultiCleanup>;

// The multi handle of a wait. Each thread keeps one from its first wait on
// (making one costs a pair of sockets and more than a small transfer's
// worth of work), lent to one wait at a time; a wait inside another one's
// event processing makes its own. Its transfers' connections are never
// kept (see start_waiting), so an idle one holds no connection, only its
// cache of resolved names.
class WaitMulti {
 public:
  WaitMulti() : multi_(kept().get() != nullptr ? std::move(kept()) : Multi(curl_multi_init())) {}
  ~WaitMulti() {
    if (!kept()) kept() = std::move(multi_);
  }
  WaitMulti(const WaitMulti&) = delete;
  WaitMulti& operator=(const WaitMulti&) = delete;
  CURLM* get() const { return multi_.get(); }

 private:
  static Multi& kept() {
    thread_local Multi multi;
    return multi;
  }
  Multi multi_;
};

// The transfers of one wait and the hops of theirs that run in `multi`.
// Every handle it added is taken out again on every path, before the
// multi handle is cleaned up.
class TransferSet {
 public:
  TransferSet(CURLM* multi, std::span<WaitedTransfer* const> transfers) : multi_(multi) {
    entries_.reserve(transfers.size());
    for (WaitedTransfer* transfer : transfers) {
      entries_.push_back(Entry{.transfer = transfer, .turn = ++last_turn_});
      entries_.back().destination = transfer->destination();
    }
  }
  ~TransferSet() {
    for (Entry& entry : entries_) {
      if (entry.state == State::kRunning) curl_multi_remove_handle(multi_, entry.easy);
    }
  }
  TransferSet(const TransferSet&) = delete;
  TransferSet& operator=(const TransferSet&) = delete;

  bool all_ended() const {
    return std::all_of(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return entry.state == State::kEnded; });
  }

  // Starts the waiting hops, in their turn, that their destination has room for.
  void start_waiting() {
    while (Entry* next = next_startable()) {
      next->easy = next->transfer->easy();
      // Each hop's connection is its own: none is kept for a later one.
      curl_easy_setopt(next->easy, CURLOPT_FORBID_REUSE, 1L);
      if (curl_multi_add_handle(multi_, next->easy) == CURLM_OK) {
        next->state = State::kRunning;
      } else {
        end_hop(*next, CURLE_OUT_OF_MEMORY);
      }
    }
  }

  bool perform() {
    int running = 0;
    return curl_multi_perform(multi_, &running) == CURLM_OK;
  }

  // Hands every hop that ended its result; true when one did.
  bool collect_ended() {
    bool any = false;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      CURLcode result = message->data.result;  // the message ends with the removal
      auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.state == State::kRunning && e.easy == easy;
      });
      if (entry == entries_.end()) continue;
      curl_multi_remove_handle(multi_, easy);
      end_hop(*entry, result);
      any = true;
    }
    return any;
  }

  // Ends every transfer still running or waiting with `result`.
  void abandon(CURLcode result) {
    for (Entry& entry : entries_) {
      if (entry.state == State::kRunning) curl_multi_remove_handle(multi_, entry.easy);
      if (entry.state != State::kEnded) {
        entry.state = State::kEnded;
        entry.transfer->hop_ended(result);
      }
    }
  }

 private:
  enum class State { kWaiting, kRunning, kEnded };
  struct Entry {
    WaitedTransfer* transfer = nullptr;
    std::uint64_t turn = 0;  // waiting hops start lowest turn first
    std::string destination = {};
    State state = State::kWaiting;
    CURL* easy = nullptr;  // while running
  };

  Entry* next_startable() {
    Entry* next = nullptr;
    for (Entry& entry : entries_) {
      if (entry.state != State::kWaiting || (next != nullptr && next->turn <= entry.turn)) continue;
      if (running_to(entry.destination) < kMaxTransfersPerDestination) next = &entry;
    }
    return next;
  }

  int running_to(const std::string& destination) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.state == State::kRunning && e.destination == destination;
    }));
  }

  // A redirect's next hop goes ahead of the transfers that have not begun.
  void end_hop(Entry& entry, CURLcode result) {
    entry.state = State::kEnded;
    if (!entry.transfer->hop_ended(result)) return;
    entry.state = State::kWaiting;
    entry.destination = entry.transfer->destination();
    entry.turn = 0;
  }

  CURLM* multi_;
  std::vector<Entry> entries_;
  std::uint64_t last_turn_ = 0;
};

// One hop of one handle, for perform_transfer.
class SingleHop : public WaitedTransfer {
 public:
  explicit SingleHop(CURL* easy) : easy_(easy) {}
  CURL* easy() override { return easy_; }
  std::string destination() const override { return {}; }
  bool hop_ended(CURLcode result) noexcept override {
    result_ = result;
    return false;
  }
  CURLcode result() const { return result_; }

 private:
  CURL* easy_;
  CURLcode result_ = CURLE_ABORTED_BY_CALLBACK;
};

void end_all(std::span<WaitedTransfer* const> transfers, CURLcode result) {
  for (WaitedTransfer* transfer : transfers) transfer->hop_ended(result);
}

}  // namespace

void perform_transfers(std::span<WaitedTransfer* const> transfers) {
  if (transfers.empty()) return;
  const bool event_thread = on_event_thread();
  if (event_thread && close_requested()) return end_all(transfers, CURLE_ABORTED_BY_CALLBACK);
  WaitMulti multi;
  if (multi.get() == nullptr) return end_all(transfers, CURLE_OUT_OF_MEMORY);
  TransferSet set(multi.get(), transfers);

  std::optional<WaitScope> wait;
  if (event_thread) wait.emplace();
  BusyCursor cursor;
  const Clock::time_point start = Clock::now();
  // Transfers that end within a slice (most loopback and LAN replies) never
  // pay for a pass of the event loop.
  Clock::time_point next_events = start + kSlice;
  while (true) {
    set.start_waiting();
    if (set.all_ended()) return;
    if (!set.perform()) return set.abandon(CURLE_OUT_OF_MEMORY);
    bool some_ended = set.collect_ended();
    int timeout_ms = kQuietPollMs;
    if (event_thread) {
      Clock::time_point now = Clock::now();
      if (now >= next_events) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        now = Clock::now();
        next_events = now + kSlice;
        cursor.update(now - start);
      }
      if (close_requested()) return set.abandon(CURLE_ABORTED_BY_CALLBACK);
      auto left = std::chrono::ceil<std::chrono::milliseconds>(next_events - now).count();
      timeout_ms = static_cast<int>(std::max<decltype(left)>(left, 1));
    }
    if (some_ended) continue;  // their places go to waiting hops at once
    if (curl_multi_poll(multi.get(), nullptr, 0, timeout_ms, nullptr) != CURLM_OK) {
      return set.abandon(CURLE_OUT_OF_MEMORY);
    }
  }
}

CURLcode perform_transfer(CURL* easy) {
  SingleHop hop(easy);
  WaitedTransfer* transfers[] = {&hop};
  perform_transfers(transfers);
  return hop.result();
}

}  // namespace platform::internal

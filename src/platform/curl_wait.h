// Platform-internal: runs libcurl transfers to their end without freezing
// the window. The transfers stay on the calling thread, together in one
// multi handle (the thread keeps one for its waits from the first on, with
// two descriptors): the thread waits on their sockets and, once the wait has
// lasted longer than a slice of 10 ms, lets the window paint and answer the
// window system between slices (user input, timer ticks and a close are
// held, see event_hold.h). After half a second of waiting the busy cursor
// shows until the wait ends. A close request ends the wait at once and
// abandons every transfer of it, started or not.
//
// Why not a worker thread: curl's callbacks and the requests' state stay on
// one thread with no locks, an abandoned transfer is simply dropped (no
// thread to stop or to outlive the process), and libcurl keeps driving its
// own time limits and progress checks exactly as in a blocking transfer.
// Only the user-interface thread's waits process events; another thread
// runs its transfers together all the same.
#pragma once

#include <curl/curl.h>

#include <span>
#include <string>

namespace platform::internal {

// At most this many transfers of one wait run at once to one destination;
// the others wait their turn, and their time limits start when they start.
inline constexpr int kMaxTransfersPerDestination = 6;

// One transfer of a wait: an easy handle that runs one hop after another
// (a redirect is a new hop). The transfer owns its handle.
class WaitedTransfer {
 public:
  virtual ~WaitedTransfer() = default;
  // The handle, set up for the hop that runs next.
  virtual CURL* easy() = 0;
  // Where that hop connects (its host and port, or its proxy): what the
  // per-destination limit counts.
  virtual std::string destination() const = 0;
  // The hop ended with `result`; CURLE_ABORTED_BY_CALLBACK without sending
  // anything when the program is closing, or when a close request ended the
  // wait. Returns true when the handle is set up for another hop, which
  // only a CURLE_OK may lead to. Must not throw.
  virtual bool hop_ended(CURLcode result) noexcept = 0;
};

// Runs every transfer to its end (each hop's connection is its own, closed
// when the hop ends) and returns when all have ended.
void perform_transfers(std::span<WaitedTransfer* const> transfers);

// Performs `easy`, as one hop, like curl_easy_perform, in the same wait.
CURLcode perform_transfer(CURL* easy);

}  // namespace platform::internal

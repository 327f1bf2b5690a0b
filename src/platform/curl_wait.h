// Platform-internal: runs one libcurl transfer to its end without freezing
// the window. The transfer stays on the user-interface thread, in a multi
// handle of its own: the thread waits on the transfer's sockets for at most
// a slice of 10 ms at a time and, once the transfer has taken longer than a
// slice, lets the window paint and answer the window system between slices
// (user input, timer ticks and a close are held, see event_hold.h). After
// half a second of waiting the busy cursor shows until the transfer ends.
// A close request ends the wait at once and abandons the transfer.
//
// Why not a worker thread: curl's callbacks and the request's state stay on
// one thread with no locks, an abandoned transfer is simply dropped (no
// thread to stop or to outlive the process), and libcurl keeps driving its
// own time limits and progress checks exactly as in a blocking transfer.
// User-interface thread only (another thread gets a plain blocking transfer).
#pragma once

#include <curl/curl.h>

namespace platform::internal {

// Performs `easy` like curl_easy_perform. Gives CURLE_ABORTED_BY_CALLBACK,
// without sending anything, when the program is closing, and when a close
// request ends the wait.
CURLcode perform_transfer(CURL* easy);

}  // namespace platform::internal

// Platform-internal: what reaches the program while the platform waits for a
// network transfer on the user-interface thread. During a wait the window
// keeps painting and answering the window system, but user input (mouse,
// keys, input method, drag and drop), the program's timer ticks and a close
// request are held here and delivered, in the order they came: when the
// handler whose transfer waited has ended (see HandlerRun in events.h), or,
// for a wait outside any handler, at the next process_pending_events (or by
// the message loop when no such call comes). While anything is held, later
// input waits behind it, except input to a modal dialog outside a wait. A
// held click on a row of a list goes to the row it was on, found again by
// the caption of its first column, and is dropped when that row is gone. A
// held close goes first; once a close is accepted the program is closing:
// the rest of what is held is dropped, transfers end at once and message
// boxes stay hidden. User-interface thread only.
#pragma once

#include <functional>

namespace platform::internal {

// Marks a wait in progress for its lifetime.
class WaitScope {
 public:
  WaitScope();
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

bool waiting();

// Holds a tick of `timer` when a wait is in progress or something held is
// still to be delivered, and returns true; returns false when the tick may
// run now. A timer has at most one tick held, as a timer that was not served
// for a while fires once.
bool hold_tick(const void* timer, std::function<void()> deliver);
// Drops the held tick of a timer that is going away.
void forget_tick(const void* timer);

// Holds a close request that came during a wait; the wait ends at once.
void hold_close(std::function<void()> deliver);
// A held close waits, or the program is closing: no transfer may start or
// go on.
bool close_requested();

// A top-level window accepted a close (true), or a closed one was shown
// again or destroyed (false). The program is closing while one is closed.
void note_window_closed(bool closed);
bool closing();

// A handler of the program starts or ends (HandlerRun); an end delivers
// what its waits held.
void enter_handler();
void leave_handler();

enum class HeldDelivery {
  kDue,             // what is due: held outside handlers, or by handlers that have ended
  kRunningHandler,  // that, and what the running handler's waits held
};

// Delivers what is held, in order, as far as it is due; does nothing while a
// wait is in progress.
void deliver_held_events(HeldDelivery delivery = HeldDelivery::kDue);

}  // namespace platform::internal

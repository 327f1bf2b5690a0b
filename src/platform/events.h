// Lets the window process its pending events from inside a running handler,
// the way the program's long operations keep the window alive, and marks
// the handlers that run, so that input held while their transfers waited
// finds their work done. Call it on the user-interface thread only.
#pragma once

namespace platform {

// Delivers, in the order they came, the input, timer ticks and close that
// were held while a transfer waited and are due (see HandlerRun), then
// dispatches every event waiting in the user-interface thread's queue and
// returns. What the window system and
// the timers brought within the last millisecond may wait for a later call;
// what was posted to the queue never does. Does nothing when no application
// object exists.
void process_pending_events();

// Marks a handler of a window event running, for its lifetime. Input and
// timer ticks that came while a transfer of this handler (or of one it
// ran) waited are not let in by the process_pending_events calls inside
// it: they are delivered, in the order they came, when it ends, so whatever
// they run finds its work done (a row it added is in the list). Until then
// later input waits behind them, except input to a modal dialog the
// handler shows. A held click on a list's row goes to that row wherever it
// now is, or nowhere when it is gone.
class HandlerRun {
 public:
  HandlerRun();
  ~HandlerRun();
  HandlerRun(const HandlerRun&) = delete;
  HandlerRun& operator=(const HandlerRun&) = delete;
};

// Delivers now what the running handler's transfers held (and what is due
// anyway), for a handler whose work is done before it ends.
void deliver_held_input();

}  // namespace platform

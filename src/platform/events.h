// Lets the window process its pending events from inside a running handler,
// the way the program's long operations keep the window alive. Call it on the
// user-interface thread only.
#pragma once

namespace platform {

// Delivers, in the order they came, the input, timer ticks and close that
// were held while a transfer waited, then dispatches every event waiting in
// the user-interface thread's queue and returns. What the window system and
// the timers brought within the last millisecond may wait for a later call;
// what was posted to the queue never does. Does nothing when no application
// object exists.
void process_pending_events();

}  // namespace platform

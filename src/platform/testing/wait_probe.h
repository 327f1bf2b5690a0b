// Test and benchmark support for what the window does while a transfer
// waits: input and close requests that come to the window as the window
// system delivers them, toolkit timers that are not the program's, the busy
// cursor, and the time from an expose to the repainted window.
// User-interface thread only, except where a function says otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/testing/probe.h"

namespace platform::probe {

// Delivers a left click (press, then release) at the middle of `control` to
// its top-level window, the way the window system hands one in.
void click_window_at(const Control& control);
// The same with `button` at (x, y) of `control`, in its grab coordinates.
void click_window_at(const Control& control, int x, int y, MouseButton button);
// Drags `text` (ASCII) onto the middle of `control` and drops it there as a
// copy, handing its top-level window the drag-enter, drag-move and drop
// events the way the window system does; the dragged data is gone once it
// returns, as when a drag ends. True when the window took the drop as a copy.
bool drop_text_at(const Control& control, const std::string& text);
// Makes one transfer (to a loopback port nothing listens on), so that what
// transfers keep for the thread's whole life (one multi handle, with its two
// descriptors) is there before a test counts what a call leaves open.
void make_first_transfer();
// Asks the control's top-level window to close, as its title bar does.
void request_window_close(const Control& control);
// Runs `action` from the event loop after `ms` on a toolkit timer of the
// caller's own (not a program Timer, so nothing holds it).
void run_after(int ms, std::function<void()> action);
// Ends the message loop that Application::run() runs.
void end_message_loop();
// True while the application shows the busy cursor.
bool busy_cursor_shown();

struct ExposeProbeOptions {
  int count = 10;         // exposes to send at most
  int first_ms = 100;     // before the first
  int interval_ms = 50;   // between one repaint (or giving up) and the next expose
  int give_up_ms = 1000;  // an expose not repainted by then counts as missed
};

// Runs `during` on this thread while a thread of its own sends the window an
// expose of its whole area every interval (queued, as the window system's
// come), asking for all of it to be painted anew, and times the repaint.
// Returns one time in milliseconds per expose sent while `during` ran; -1
// for one not repainted within give_up_ms.
std::vector<double> expose_repaint_ms(const Control& window, const std::function<void()>& during,
                                      ExposeProbeOptions options = {});

}  // namespace platform::probe

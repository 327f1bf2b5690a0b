#include "platform/events.h"

#include <QCoreApplication>

#include <chrono>

#include "platform/event_hold.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A look at everything the window system and the timers may have brought
// costs a pass of the toolkit's event loop (about a microsecond), and the
// program looks many thousands of times a second while it cuts a reply
// apart. Within this long of the last such look, only what was posted to
// the event queue (repaints, queued calls) is dispatched: anything else
// that came meanwhile waits at most this long, for a later point where
// events are let in.
constexpr auto kLookAgainAfter = std::chrono::milliseconds(1);

Clock::time_point last_look;

}  // namespace

void process_pending_events() {
  if (QCoreApplication::instance() == nullptr) return;
  internal::deliver_held_events();
  if (Clock::now() - last_look < kLookAgainAfter) {
    QCoreApplication::sendPostedEvents();
    return;
  }
  QCoreApplication::processEvents();
  last_look = Clock::now();
}

HandlerRun::HandlerRun() { internal::enter_handler(); }

HandlerRun::~HandlerRun() { internal::leave_handler(); }

void deliver_held_input() {
  internal::deliver_held_events(internal::HeldDelivery::kRunningHandler);
}

}  // namespace platform

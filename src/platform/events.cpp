#include "platform/events.h"

#include <QCoreApplication>

#include "platform/event_hold.h"

namespace platform {

void process_pending_events() {
  if (QCoreApplication::instance() == nullptr) return;
  internal::deliver_held_events();
  QCoreApplication::processEvents();
}

}  // namespace platform

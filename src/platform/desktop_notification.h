// Reminders on the desktop: one notification through the freedesktop
// notifications service (org.freedesktop.Notifications on the session bus,
// which every Linux desktop runs). The call hands the message to the bus and
// returns at once, without waiting for the service; without a session bus
// or such a service nothing happens and nothing is told. Texts are GBK.
// User-interface thread only.
#pragma once

#include <string>

namespace platform {

struct Notification {
  std::string app_name = {};  // GBK, the program's name as the desktop shows it
  std::string icon = {};      // an icon name of the desktop's theme ("fundwatch")
  std::string title = {};     // GBK, the notification's summary line
  std::string body = {};      // GBK, its text; "\n" between lines
};

void notify_desktop(const Notification& notification);

}  // namespace platform

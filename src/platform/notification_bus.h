// Platform-internal: lets tests send desktop notifications to a bus of their
// own (a dbus-daemon the test started) instead of the session bus. The
// program never sets it.
#pragma once

#include <string>

namespace platform::internal {

// The bus's address ("unix:path=..."); empty: the session bus again.
// Returns the address it replaces.
std::string set_notification_bus(std::string address);

}  // namespace platform::internal

// Test support for reminders on a real bus: a `dbus-daemon --session` of the
// test's own, started by the constructor and ended, by its process id, by
// the destructor; and a listener on such a bus that owns
// org.freedesktop.Notifications, as a desktop's notification service does,
// and records every Notify call. User-interface thread only (the listener's
// calls come in while events are processed).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // The bus's address; empty when the daemon could not be started.
  const std::string& address() const { return address_; }

 private:
  struct Process;
  std::unique_ptr<Process> process_;
  std::string address_;
};

class NotificationListener {
 public:
  struct Call {
    std::string app_name;  // GBK
    std::string icon;
    std::string title;  // GBK
    std::string body;   // GBK
  };

  explicit NotificationListener(const std::string& bus_address);
  ~NotificationListener();
  NotificationListener(const NotificationListener&) = delete;
  NotificationListener& operator=(const NotificationListener&) = delete;

  // True when it owns the service's name on the bus.
  bool serving() const { return serving_; }
  // The Notify calls so far, in order.
  std::vector<Call> calls() const;
  // Processes events until `count` calls have come or `timeout_ms` has
  // passed; true when they came.
  bool wait_for_calls(std::size_t count, int timeout_ms) const;

  struct Service;

 private:
  std::string connection_name_;
  std::unique_ptr<Service> service_;
  bool serving_ = false;
};

}  // namespace platform

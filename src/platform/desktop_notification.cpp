#include "platform/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/native_widget.h"
#include "platform/notification_bus.h"

namespace platform {
namespace {

std::string& bus_address() {
  static auto* address = new std::string();
  return *address;
}

QDBusConnection notification_bus() {
  if (bus_address().empty()) return QDBusConnection::sessionBus();
  QString address = QString::fromStdString(bus_address());
  // One connection per address, kept open like the session bus's.
  return QDBusConnection::connectToBus(address, QStringLiteral("fundwatch ") + address);
}

}  // namespace

namespace internal {

std::string set_notification_bus(std::string address) {
  return std::exchange(bus_address(), std::move(address));
}

}  // namespace internal

void notify_desktop(const Notification& notification) {
  QDBusConnection bus = notification_bus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // app_name, replaces_id, app_icon, summary, body, actions, hints,
  // expire_timeout (-1: the service's default).
  call << internal::from_gbk(notification.app_name) << 0u
       << QString::fromStdString(notification.icon) << internal::from_gbk(notification.title)
       << internal::from_gbk(notification.body) << QStringList() << QVariantMap() << -1;
  // The service's answer, or the bus's error when no service is there, is
  // not waited for: a slow service cannot hold up the window.
  bus.send(call);
}

}  // namespace platform

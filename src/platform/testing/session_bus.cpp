#include "platform/testing/session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <atomic>

#include "platform/native_widget.h"
#include "platform/testing/probe.h"

namespace platform {

struct PrivateSessionBus::Process {
  QProcess daemon;
};

PrivateSessionBus::PrivateSessionBus() : process_(std::make_unique<Process>()) {
  QProcess& daemon = process_->daemon;
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
  if (!daemon.waitForStarted(5000)) return;
  // The address is the daemon's first line, once it listens.
  while (!daemon.canReadLine() && daemon.waitForReadyRead(5000)) {
  }
  address_ = daemon.readLine().trimmed().toStdString();
}

PrivateSessionBus::~PrivateSessionBus() {
  QProcess& daemon = process_->daemon;
  if (daemon.state() == QProcess::NotRunning) return;
  daemon.terminate();
  if (!daemon.waitForFinished(5000)) {
    daemon.kill();
    daemon.waitForFinished(5000);
  }
}

// Answers Notify as a notification service does, with a new id.
struct NotificationListener::Service : QDBusVirtualObject {
  mutable std::mutex lock;
  std::vector<Call> calls;

  QString introspect(const QString&) const override {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.Notifications\">"
        "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"u\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
        "<arg type=\"as\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/>"
        "<arg type=\"i\" direction=\"in\"/><arg type=\"u\" direction=\"out\"/></method>"
        "</interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QStringLiteral("Notify")) return false;
    QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 8) return false;
    std::uint32_t id = 0;
    {
      std::lock_guard<std::mutex> guard(lock);
      calls.push_back(Call{.app_name = internal::to_gbk(arguments[0].toString()),
                           .icon = arguments[2].toString().toStdString(),
                           .title = internal::to_gbk(arguments[3].toString()),
                           .body = internal::to_gbk(arguments[4].toString())});
      id = static_cast<std::uint32_t>(calls.size());
    }
    connection.send(message.createReply(QVariant::fromValue(id)));
    return true;
  }
};

NotificationListener::NotificationListener(const std::string& bus_address)
    : service_(std::make_unique<Service>()) {
  static std::atomic<int> listeners{0};
  connection_name_ = "notification listener " + std::to_string(++listeners);
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(bus_address),
                                                      QString::fromStdString(connection_name_));
  serving_ =
      bus.isConnected() &&
      bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), service_.get()) &&
      bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

NotificationListener::~NotificationListener() {
  QDBusConnection::disconnectFromBus(QString::fromStdString(connection_name_));
}

std::vector<NotificationListener::Call> NotificationListener::calls() const {
  std::lock_guard<std::mutex> guard(service_->lock);
  return service_->calls;
}

bool NotificationListener::wait_for_calls(std::size_t count, int timeout_ms) const {
  return probe::wait_until([&] { return calls().size() >= count; }, timeout_ms);
}

}  // namespace platform

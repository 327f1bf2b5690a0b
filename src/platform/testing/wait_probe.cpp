#include "platform/testing/wait_probe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/image_download.h"
#include "platform/native_widget.h"

namespace platform::probe {
namespace {

using Clock = std::chrono::steady_clock;

QWidget* top_level(const Control& control) { return control.native().widget->window(); }

// Counts the paints of one widget and notes when the last one began.
class PaintCounter : public QObject {
 public:
  std::atomic<int> paints{0};
  std::atomic<Clock::rep> last_paint{0};

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      last_paint.store(Clock::now().time_since_epoch().count());
      paints.fetch_add(1);
    }
    return false;
  }
};

}  // namespace

void click_window_at(const Control& control) {
  QWidget* widget = control.native().widget;
  QPoint centre = widget->rect().center();
  click_window_at(control, centre.x(), centre.y(), MouseButton::kLeft);
}

void click_window_at(const Control& control, int x, int y, MouseButton button) {
  QWidget* widget = control.native().widget;
  QWidget* window = widget->window();
  QPointF local = widget->mapTo(window, QPointF(x, y));
  QPointF global = widget->mapToGlobal(QPointF(x, y));
  Qt::MouseButton pressed = button == MouseButton::kLeft ? Qt::LeftButton : Qt::RightButton;
  QWindow* handle = window->windowHandle();
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, pressed, pressed,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, pressed, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &press);
  QCoreApplication::sendEvent(handle, &release);
}

bool drop_text_at(const Control& control, const std::string& text) {
  QWidget* widget = control.native().widget;
  QPoint local = widget->mapTo(widget->window(), widget->rect().center());
  QWindow* handle = widget->window()->windowHandle();
  QMimeData data;
  data.setText(QString::fromLatin1(text));
  QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &enter);
  QCoreApplication::sendEvent(handle, &move);
  QCoreApplication::sendEvent(handle, &drop);
  return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

void make_first_transfer() { download_image("http://127.0.0.1:1/", {.timeout_seconds = 1}); }

void request_window_close(const Control& control) {
  QCloseEvent close;
  QCoreApplication::sendEvent(top_level(control)->windowHandle(), &close);
}

void run_after(int ms, std::function<void()> action) {
  QTimer::singleShot(ms, QCoreApplication::instance(), std::move(action));
}

void end_message_loop() { QCoreApplication::quit(); }

bool busy_cursor_shown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

std::vector<double> expose_repaint_ms(const Control& window, const std::function<void()>& during,
                                      ExposeProbeOptions options) {
  QWidget* widget = top_level(window);
  QWindow* handle = widget->windowHandle();
  QRect area(QPoint(0, 0), widget->size());
  PaintCounter counter;
  widget->installEventFilter(&counter);

  std::vector<double> times;
  std::atomic<bool> done{false};
  std::thread exposer([&] {
    auto pause = [&](int ms) {
      auto until = Clock::now() + std::chrono::milliseconds(ms);
      while (!done.load() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return !done.load();
    };
    if (!pause(options.first_ms)) return;
    for (int i = 0; i < options.count; ++i) {
      int before = counter.paints.load();
      Clock::time_point sent = Clock::now();
      // An expose the backing store serves is only flushed; this one asks
      // for the whole area to be painted anew, as after a restore.
      QCoreApplication::postEvent(handle, new QExposeEvent(QRegion(area)));
      QMetaObject::invokeMethod(
          widget, [widget, area] { widget->update(area); }, Qt::QueuedConnection);
      auto give_up = sent + std::chrono::milliseconds(options.give_up_ms);
      while (counter.paints.load() == before && Clock::now() < give_up && !done.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (counter.paints.load() != before) {
        Clock::time_point painted{Clock::duration(counter.last_paint.load())};
        times.push_back(std::chrono::duration<double, std::milli>(painted - sent).count());
      } else if (!done.load()) {
        times.push_back(-1);
      } else {
        return;  // `during` ended first: this expose was not sent during it
      }
      if (!pause(options.interval_ms)) return;
    }
  });
  during();
  done.store(true);
  exposer.join();
  widget->removeEventFilter(&counter);
  QCoreApplication::processEvents();  // exposes still queued go before the counter
  return times;
}

}  // namespace platform::probe

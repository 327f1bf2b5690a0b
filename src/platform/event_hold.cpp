#include "platform/event_hold.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace platform::internal {
namespace {

using EventMaker = std::function<std::unique_ptr<QEvent>()>;

// One held item: an input event (made again when delivered) with its
// receiver, or a timer's tick.
struct Held {
  QPointer<QObject> receiver = {};
  EventMaker event = {};
  const void* timer = nullptr;
  std::function<void()> tick = {};
};

bool is_user_input(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool is_drag(QEvent::Type type) {
  return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// What a dragged or dropped thing offers, kept for when the held event is
// delivered (the drag's own data is gone by then). A drag over the window
// needs only the kinds of data on offer; a drop takes the data too.
std::shared_ptr<QMimeData> copy_of(const QMimeData* offered, bool with_data) {
  auto copy = std::make_shared<QMimeData>();
  if (offered == nullptr) return copy;
  for (const QString& format : offered->formats()) {
    copy->setData(format, with_data ? offered->data(format) : QByteArray());
  }
  if (with_data && offered->hasImage()) copy->setImageData(offered->imageData());
  if (with_data && offered->hasColor()) copy->setColorData(offered->colorData());
  return copy;
}

// While a drag or drop is held, the window system is told that the window
// takes a copy, when the drag offers one: the user can drop during the
// wait, and the source keeps what it offered whatever the control under
// the pointer makes of it afterwards. A drag that offers no copy is refused.
void answer_held_drag(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  if (drag->possibleActions() & Qt::CopyAction) {
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
  } else {
    drag->ignore();
  }
}

// Catches user input on its way from the window system to a window (the
// window hands it on to the control under the pointer or with the focus),
// and delivers what is held when the message loop asks it to.
class Gate : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override;
  void customEvent(QEvent* event) override;
};

// A mouse or wheel event shares its point with the pointing device, which
// the next event of that device rewrites, and a drag event points at the
// drag's data; such an event is kept as its values and made anew, the
// others as a copy.
EventMaker keep(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto* m = static_cast<const QMouseEvent*>(event);
      return [type = m->type(), local = m->position(), scene = m->scenePosition(),
              global = m->globalPosition(), button = m->button(), buttons = m->buttons(),
              modifiers = m->modifiers(), device = m->pointingDevice(),
              time = m->timestamp()]() -> std::unique_ptr<QEvent> {
        auto made = std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons,
                                                  modifiers, device);
        made->setTimestamp(time);
        return made;
      };
    }
    case QEvent::Wheel: {
      const auto* w = static_cast<const QWheelEvent*>(event);
      return [local = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
              angle = w->angleDelta(), buttons = w->buttons(), modifiers = w->modifiers(),
              phase = w->phase(), inverted = w->inverted(), source = w->source(),
              device = w->pointingDevice(), time = w->timestamp()]() -> std::unique_ptr<QEvent> {
        auto made = std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons, modifiers,
                                                  phase, inverted, source, device);
        made->setTimestamp(time);
        return made;
      };
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      const auto* d = static_cast<const QDropEvent*>(event);
      return [type = d->type(), position = d->position(), actions = d->possibleActions(),
              data = copy_of(d->mimeData(), d->type() == QEvent::Drop), buttons = d->buttons(),
              modifiers = d->modifiers()]() -> std::unique_ptr<QEvent> {
        QPoint point = position.toPoint();
        if (type == QEvent::DragEnter) {
          return std::make_unique<QDragEnterEvent>(point, actions, data.get(), buttons, modifiers);
        }
        if (type == QEvent::DragMove) {
          return std::make_unique<QDragMoveEvent>(point, actions, data.get(), buttons, modifiers);
        }
        return std::make_unique<QDropEvent>(position, actions, data.get(), buttons, modifiers);
      };
    }
    default: {
      std::shared_ptr<QEvent> copy(event->clone());
      return [copy]() -> std::unique_ptr<QEvent> { return std::unique_ptr<QEvent>(copy->clone()); };
    }
  }
}

constexpr QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::User + 0x1913);

struct State {
  int waits = 0;
  std::deque<Held> held;
  std::function<void()> held_close;
  int closed_windows = 0;
  std::vector<const QEvent*> replaying;  // held events being delivered now
  QPointer<Gate> gate;
  bool delivery_posted = false;

  bool holding() const { return waits > 0 || !held.empty() || held_close; }
};

State& state() {
  static auto* s = new State();
  return *s;
}

void install_gate() {
  State& s = state();
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || s.gate) return;
  s.gate = new Gate();
  s.gate->setParent(app);
  app->installEventFilter(s.gate);
}

// Asks the message loop to deliver what is held, for when no handler lets
// pending events in first.
void post_delivery() {
  State& s = state();
  if (s.delivery_posted || !s.gate) return;
  s.delivery_posted = true;
  QCoreApplication::postEvent(s.gate, new QEvent(kDeliverEvent));
}

bool Gate::eventFilter(QObject* receiver, QEvent* event) {
  State& s = state();
  if (!s.holding() || !is_user_input(event->type())) return false;
  // Only input that comes to a window (or the input method's text, which
  // goes straight to the focused control); what a window hands on to its
  // controls follows from what it got.
  if (!receiver->isWindowType() && event->type() != QEvent::InputMethod) return false;
  if (std::find(s.replaying.begin(), s.replaying.end(), event) != s.replaying.end()) return false;
  s.held.push_back(Held{.receiver = receiver, .event = keep(event)});
  if (is_drag(event->type())) answer_held_drag(event);
  if (s.waits == 0) post_delivery();
  return true;
}

void Gate::customEvent(QEvent* event) {
  if (event->type() != kDeliverEvent) return;
  state().delivery_posted = false;
  deliver_held_events();
}

}  // namespace

WaitScope::WaitScope() {
  install_gate();
  ++state().waits;
}

WaitScope::~WaitScope() {
  State& s = state();
  if (--s.waits == 0 && (!s.held.empty() || s.held_close)) post_delivery();
}

bool waiting() { return state().waits > 0; }

bool hold_tick(const void* timer, std::function<void()> deliver) {
  State& s = state();
  if (!s.holding()) return false;
  bool already = std::any_of(s.held.begin(), s.held.end(),
                             [&](const Held& held) { return held.timer == timer; });
  if (!already) s.held.push_back(Held{.timer = timer, .tick = std::move(deliver)});
  if (s.waits == 0) post_delivery();
  return true;
}

void forget_tick(const void* timer) {
  State& s = state();
  std::erase_if(s.held, [&](const Held& held) { return held.timer == timer; });
}

void hold_close(std::function<void()> deliver) {
  install_gate();
  state().held_close = std::move(deliver);
}

bool close_requested() { return state().held_close || closing(); }

void note_window_closed(bool closed) { state().closed_windows += closed ? 1 : -1; }

bool closing() { return state().closed_windows > 0; }

void deliver_held_events() {
  State& s = state();
  if (s.waits > 0) return;
  if (s.held_close) {
    std::function<void()> close = std::move(s.held_close);
    s.held_close = nullptr;
    close();
    if (closing()) {
      s.held.clear();  // input and ticks for a window the user closed
      return;
    }
  }
  while (!s.held.empty() && s.waits == 0) {
    Held item = std::move(s.held.front());
    s.held.pop_front();
    if (item.tick) {
      item.tick();
    } else if (item.receiver) {
      std::unique_ptr<QEvent> event = item.event();
      s.replaying.push_back(event.get());
      QCoreApplication::sendEvent(item.receiver, event.get());
      s.replaying.pop_back();
    }
  }
}

}  // namespace platform::internal

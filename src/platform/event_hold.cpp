#include "platform/event_hold.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::internal {
namespace {

// Where a held mouse button event is delivered instead of its own place:
// the pointer's place in the window and on the screen.
struct Place {
  QPointF local;
  QPointF global;
};

// Makes a held event again; a mouse button event at `moved` when given.
using EventMaker = std::function<std::unique_ptr<QEvent>(const Place* moved)>;

// The row of a list a held mouse button event was on: found again by the
// caption of its first column when the event is delivered.
struct RowAnchor {
  QPointer<QAbstractItemView> view;
  QPointer<QWidget> window;  // the view's top-level widget, which the event came to
  QString caption;
  int column = 0;
  QPointF offset;  // the pointer's place in its cell
};

// One held item: an input event (made again when delivered) with its
// receiver, or a timer's tick; `depth` counts the handlers that ran when
// it was held (0: none).
struct Held {
  QPointer<QObject> receiver = {};
  EventMaker event = {};
  std::optional<RowAnchor> anchor = {};
  const void* timer = nullptr;
  std::function<void()> tick = {};
  int depth = 0;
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
              time = m->timestamp()](const Place* moved) -> std::unique_ptr<QEvent> {
        // A window's events have the window as their scene.
        auto made = std::make_unique<QMouseEvent>(
            type, moved ? moved->local : local, moved ? moved->local : scene,
            moved ? moved->global : global, button, buttons, modifiers, device);
        made->setTimestamp(time);
        return made;
      };
    }
    case QEvent::Wheel: {
      const auto* w = static_cast<const QWheelEvent*>(event);
      return [local = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
              angle = w->angleDelta(), buttons = w->buttons(), modifiers = w->modifiers(),
              phase = w->phase(), inverted = w->inverted(), source = w->source(),
              device = w->pointingDevice(),
              time = w->timestamp()](const Place*) -> std::unique_ptr<QEvent> {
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
              modifiers = d->modifiers()](const Place*) -> std::unique_ptr<QEvent> {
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
      return [copy](const Place*) -> std::unique_ptr<QEvent> {
        return std::unique_ptr<QEvent>(copy->clone());
      };
    }
  }
}

bool is_mouse_button(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick;
}

// The row of a list under a mouse button event that came to a window;
// nothing when the pointer is on no list's row (empty space, a header,
// another control).
std::optional<RowAnchor> row_under(QObject* receiver, const QEvent* event) {
  auto* window = qobject_cast<QWindow*>(receiver);
  if (window == nullptr || !is_mouse_button(event->type())) return std::nullopt;
  QWidget* top = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() == window) top = widget;
  }
  if (top == nullptr) return std::nullopt;
  QPointF position = static_cast<const QMouseEvent*>(event)->position();
  QWidget* under = top->childAt(position.toPoint());
  auto* view = under ? qobject_cast<QAbstractItemView*>(under->parentWidget()) : nullptr;
  if (view == nullptr || view->viewport() != under || view->model() == nullptr) return std::nullopt;
  QPointF at = under->mapFrom(top, position);
  QModelIndex index = view->indexAt(at.toPoint());
  if (!index.isValid()) return std::nullopt;
  return RowAnchor{.view = view,
                   .window = top,
                   .caption = view->model()->index(index.row(), 0).data().toString(),
                   .column = index.column(),
                   .offset = at - QPointF(view->visualRect(index).topLeft())};
}

// Where the anchored row's cell is now, scrolled into view; nothing when
// the row is gone.
std::optional<Place> place_now(const RowAnchor& anchor) {
  if (!anchor.view || !anchor.window || anchor.view->model() == nullptr) return std::nullopt;
  QAbstractItemModel* model = anchor.view->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->index(row, 0).data().toString() != anchor.caption) continue;
    QModelIndex cell = model->index(row, anchor.column);
    anchor.view->scrollTo(cell);
    QWidget* viewport = anchor.view->viewport();
    QPointF at = QPointF(anchor.view->visualRect(cell).topLeft()) + anchor.offset;
    return Place{.local = viewport->mapTo(anchor.window.data(), at),
                 .global = viewport->mapToGlobal(at)};
  }
  return std::nullopt;
}

// True for input to the modal dialog that is open: outside a wait it is
// never held, since its handler waits for that dialog to close.
bool for_modal_dialog(QObject* receiver) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return false;
  if (auto* window = qobject_cast<QWindow*>(receiver)) return modal->windowHandle() == window;
  auto* widget = qobject_cast<QWidget*>(receiver);
  return widget != nullptr && widget->window() == modal;
}

constexpr QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::User + 0x1913);

struct State {
  int waits = 0;
  int handlers = 0;  // handlers running, each inside the one before
  std::deque<Held> held;
  std::function<void()> held_close;
  int closed_windows = 0;
  std::vector<const QEvent*> replaying;  // held events being delivered now
  QPointer<Gate> gate;
  bool delivery_posted = false;

  bool anything_held() const { return !held.empty() || held_close; }
  bool holding() const { return waits > 0 || anything_held(); }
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
  if (s.waits == 0 && for_modal_dialog(receiver)) return false;
  s.held.push_back(Held{.receiver = receiver,
                        .event = keep(event),
                        .anchor = row_under(receiver, event),
                        .depth = s.handlers});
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
  if (--s.waits == 0 && s.anything_held()) post_delivery();
}

bool waiting() { return state().waits > 0; }

bool hold_tick(const void* timer, std::function<void()> deliver) {
  State& s = state();
  if (!s.holding()) return false;
  bool already = std::any_of(s.held.begin(), s.held.end(),
                             [&](const Held& held) { return held.timer == timer; });
  if (!already) {
    s.held.push_back(Held{.timer = timer, .tick = std::move(deliver), .depth = s.handlers});
  }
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

void enter_handler() { ++state().handlers; }

void leave_handler() {
  State& s = state();
  --s.handlers;
  if (s.anything_held()) deliver_held_events();
}

void deliver_held_events(HeldDelivery delivery) {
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
  // What a handler's waits held is due once that handler has ended; the
  // first item not due keeps the rest behind it, in order.
  auto due = [&](const Held& item) {
    int running = s.handlers - (delivery == HeldDelivery::kRunningHandler ? 1 : 0);
    return item.depth == 0 || item.depth > running;
  };
  while (!s.held.empty() && s.waits == 0 && due(s.held.front())) {
    Held item = std::move(s.held.front());
    s.held.pop_front();
    if (item.tick) {
      item.tick();
    } else if (item.receiver) {
      std::optional<Place> moved;
      if (item.anchor) {
        moved = place_now(*item.anchor);
        if (!moved) continue;  // the row it was on is gone
      }
      std::unique_ptr<QEvent> event = item.event(moved ? &*moved : nullptr);
      s.replaying.push_back(event.get());
      QCoreApplication::sendEvent(item.receiver, event.get());
      s.replaying.pop_back();
    }
  }
}

}  // namespace platform::internal

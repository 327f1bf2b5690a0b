#include "platform/timer.h"

#include <QTimer>

#include "platform/event_hold.h"

namespace platform {

struct Timer::Impl {
  QTimer timer;
  int period = 0;
  std::function<void()> elapsed;
};

Timer::Timer(const TimerOptions& options)
    : impl_(std::make_unique<Impl>()), parent_(options.parent), geometry_(options.geometry) {
  impl_->timer.setTimerType(Qt::PreciseTimer);
  // A tick that comes while a transfer waits is held and runs where the
  // program next lets pending events in; once the program is closing, ticks
  // run no more.
  QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
    if (!impl->elapsed || internal::closing()) return;
    auto tick = [impl] {
      if (impl->elapsed && !internal::closing()) impl->elapsed();
    };
    if (!internal::hold_tick(impl, tick)) tick();
  });
  set_period(options.period_ms);
}

Timer::~Timer() { internal::forget_tick(impl_.get()); }

void Timer::set_period(int period_ms) {
  if (period_ms == impl_->period) return;  // the running countdown goes on
  impl_->period = period_ms;
  impl_->timer.stop();
  if (period_ms > 0) impl_->timer.start(period_ms);
}

int Timer::period() const { return impl_->period; }

bool Timer::running() const { return impl_->timer.isActive(); }

int Timer::remaining_ms() const { return impl_->timer.remainingTime(); }

void Timer::on_elapsed(std::function<void()> handler) { impl_->elapsed = std::move(handler); }

}  // namespace platform

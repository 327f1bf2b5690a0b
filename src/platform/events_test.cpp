#include "platform/events.h"

#include <gtest/gtest.h>

#include "platform/testing/wait_probe.h"

namespace platform {
namespace {

// What was posted to the event queue (a repaint, a queued call) is
// dispatched by the very next call, however soon it follows the last one.
TEST(PendingEvents, WhatWasPostedRunsAtTheNextCall) {
  for (int i = 0; i < 100; ++i) {
    process_pending_events();
    bool ran = false;
    probe::run_after(0, [&] { ran = true; });
    process_pending_events();
    ASSERT_TRUE(ran) << "call " << i;
  }
}

}  // namespace
}  // namespace platform

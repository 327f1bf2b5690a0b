// The chart-image service of the per-fund build: a fund's trend chart as a
// PNG image from the chart host. The program's default build draws its own
// chart instead. The fetch runs on the user-interface thread; the window
// keeps painting while it waits.
#pragma once

#include "funddata/endpoints.h"
#include "http/bytes.h"
#include "text/text.h"

// The bytes the chart host answers for `code`, whatever the status; empty
// when the download fails.
Bytes fetch_trend_chart(const Endpoints& endpoints, const Text& code);

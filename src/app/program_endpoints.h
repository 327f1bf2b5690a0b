// The endpoint hosts an executable was built with, and its clock. Each
// executable compiles its own definition from the build settings
// (program_endpoints.cpp.in), so the program and the demo differ only here.
#pragma once

#include "funddata/endpoints.h"
#include "funddata/market_clock.h"

Endpoints program_endpoints();
// The system clock; for the demo, a fixed time on the sample data's day.
MarketClock program_clock();

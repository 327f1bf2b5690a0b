// The made-up funds and securities the sample server knows, and the reply
// bodies it builds from them (UTF-8, in the formats the program cuts its
// values from). Pure functions over constant tables; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sample {

struct SampleFund {
  std::string code;
  std::string name;
  std::string dwjz;    // last unit net value
  std::string gsz;     // estimated net value
  std::string gszzl;   // estimated growth in percent, as the reply writes it
  std::string gztime;  // estimate time
  std::string establishment_date;
  std::string asset_size;  // empty: the overview page lacks the field
  std::string manager;
  std::string secids;                // security list of the holdings page, "market.code," each
  std::string pdate = "2026-12-10";  // date of the last unit net value
  std::string navchgrt = "0.30";     // published change of that net value, percent; "" = null
  std::string stock_share = {};      // GP of the allocation reply; "" = "--"
  std::string fund_share = {};       // JJ of the allocation reply; "" = "--"
  std::string etf_code = {};         // a feeder fund's target fund; "" = none
  std::string etf_name = {};
};

// The fund of `code`, or nothing for a code the server does not know.
// Known: the named funds 990001-990006 (rising 1.25, zero 0.00, falling
// -0.52, rising 0.01, falling -1.37 without an asset size, and one without
// an estimate: empty gsz, gszzl and gztime), the funds without an estimate
// whose holdings give one 990021 (rising), 990022 (falling), 990023 (whose
// net value for 2026-12-11 is out) and 990024 (a bond fund: no stock table,
// no target fund), 990007 (whose service estimate is stale: the day's net
// value is out), 990025 (60 % in stocks), the feeder funds 990026 (target
// 513100 in Shanghai, 94.5 % in funds) and 990027 (target 159941 in
// Shenzhen, no fund share), 990028 (New York stocks), 990029 (founded on
// 2026-12-03, with the stocks of 990022), and, for
// benchmarks, every code "97" + four digits (a generated fund whose growth
// runs from -1.00 to 1.00 with the number) and every code "96" + four
// digits (the same without an estimate), and every code "95" + four digits
// (a feeder fund without an estimate or stocks, 90 % in its target fund;
// those of 513100 have their value of 2026-12-09), and
// every code "94" + four digits (a fund holding all ten sample securities).
std::optional<SampleFund> find_fund(std::string_view code);

// GET /js/<code>.js?rt=...: "jsonpgz({...});", or "jsonpgz();" when unknown.
std::string estimate_reply(std::string_view code);

// GET /matiaria?fundCode=<code>: a page holding the three overview fields;
// an unknown code gets a page without them.
std::string overview_page(std::string_view code);

}  // namespace sample

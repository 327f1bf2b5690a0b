#include "sample_server/fund_app_reply.h"

#include <optional>

#include "sample_server/sample_data.h"
#include "sample_server/stock_quotes.h"

namespace sample {
namespace {

std::string share(const std::string& value) { return value.empty() ? "--" : value; }

}  // namespace

std::string asset_allocation_reply(std::string_view code) {
  std::optional<SampleFund> fund = find_fund(code);
  if (!fund) {
    return "{\"Datas\":null,\"ErrCode\":0,\"Success\":true,\"TotalCount\":0,\"Expansion\":null}";
  }
  return "{\"Datas\":[{\"FSRQ\":\"2026-06-30\",\"GP\":\"12.00\",\"ZQ\":\"--\",\"HB\":\"3.10\","
         "\"JZC\":\"9.870\",\"QT\":\"0\",\"JJ\":\"1.00\"},{\"FSRQ\":\"2026-09-30\",\"GP\":\"" +
         share(fund->stock_share) + "\",\"ZQ\":\"--\",\"HB\":\"6.91\",\"JZC\":\"17.614\"," +
         "\"QT\":\"0\",\"JJ\":\"" + share(fund->fund_share) +
         "\"}],\"ErrCode\":0,\"Success\":true,\"TotalCount\":2,\"Expansion\":\"2026-09-30\"}";
}

std::string fund_position_reply(std::string_view code) {
  std::optional<SampleFund> fund = find_fund(code);
  std::string stocks;
  if (fund && fund->etf_code.empty()) {
    std::string_view list = fund->secids;
    while (!list.empty()) {
      std::size_t comma = list.find(',');
      if (const SampleStock* s = find_stock(list.substr(0, comma))) {
        stocks += std::string(stocks.empty() ? "\n" : ",\n") + "      {\"GPDM\": \"" + s->code +
                  "\", \"GPJC\": \"" + s->name + "\"}";
      }
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    if (!stocks.empty()) stocks += "\n    ";
  }
  std::string target;
  if (fund && !fund->etf_code.empty()) {
    target = ",\n    \"ETFCODE\": \"" + fund->etf_code + "\",\n    \"ETFSHORTNAME\": \"" +
             fund->etf_name + "\"";
  } else if (!stocks.empty()) {
    target = ",\n    \"ETFCODE\": \"\",\n    \"ETFSHORTNAME\": \"\"";
  }
  return "{\n  \"Datas\": {\n    \"fundStocks\": [" + stocks +
         "],\n    \"fundboods\": [],\n    \"fundfofs\": []" + target +
         "\n  },\n  \"Expansion\": \"2026-06-30\",\n  \"ErrCode\": 0,\n  \"Success\": true\n}";
}

}  // namespace sample

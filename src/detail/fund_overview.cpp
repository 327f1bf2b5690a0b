#include "detail/fund_overview.h"

#include <string>

#include "text/gbk_literal.h"
#include "text/number.h"

Text fund_overview_text(const Text& fund_name, const FundOverview& overview,
                        const Text& extra_line) {
  static const Text kFounded = gbk("\r\n\r\n成立于");
  static const Text kSize = gbk("\r\n\r\n规模:");
  static const Text kManager = gbk("\r\n\r\n基金经理:");
  Text text = fund_name + kFounded + overview.established + kSize + overview.size + kManager +
              overview.manager + "\r\n\r\n";
  if (!extra_line.empty()) text += extra_line + "\r\n\r\n";
  return text;
}

Text backtest_line(const CalibrationChoice& choice) {
  if (!choice.enough_history()) return gbk("回测偏差:历史不足");
  Text line = gbk("回测偏差:近") + std::to_string(choice.days) + gbk("个交易日平均") +
              fixed_number_text(choice.used_error(), 2) + gbk("个百分点");
  if (choice.calibration) line += gbk("(已校准)");
  return line;
}

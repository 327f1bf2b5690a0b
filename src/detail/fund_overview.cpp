#include "detail/fund_overview.h"

#include "text/gbk_literal.h"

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

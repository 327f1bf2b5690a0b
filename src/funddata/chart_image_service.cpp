#include "funddata/chart_image_service.h"

#include "platform/image_download.h"

namespace {

// The trend-chart PNG of the fund.
Text trend_chart_url(const Endpoints& endpoints, const Text& code) {
  return endpoints.trend_chart + "/charts/pic6/" + code + ".png";
}

}  // namespace

Bytes fetch_trend_chart(const Endpoints& endpoints, const Text& code) {
  return platform::download_image(trend_chart_url(endpoints, code));
}

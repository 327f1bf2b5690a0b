#include "funddata/chart_image_service.h"

#include "platform/image_download.h"

Text trend_chart_url(const Endpoints& endpoints, const Text& code) {
  return endpoints.trend_chart + "/charts/pic6/" + code + ".png";
}

Bytes fetch_trend_chart(const Endpoints& endpoints, const Text& code) {
  return platform::download_image(trend_chart_url(endpoints, code));
}

#include "funddata/overview_service.h"

#include "text/markers.h"

Text overview_url(const Endpoints& endpoints, const Text& code) {
  return endpoints.overview + "/matiaria?fundCode=" + code;
}

FundOverview read_overview_page(const Text& page) {
  return {.established = text_between(page, "\"establishmentDate\":\"", "\""),
          .size = text_between(page, "\"assetSize\":\"", "\""),
          .manager = text_between(page, "\"fundManagerName\":\"", "\"")};
}

FetchRequest overview_request(const Endpoints& endpoints, const Text& code) {
  return {overview_url(endpoints, code)};
}

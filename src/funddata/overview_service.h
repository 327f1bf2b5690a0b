// The overview service: a fund's overview page, its URL and the three facts
// read from it (founding date, size, manager), cut out by the texts around
// them. The reader is pure; the detail panel asks for the page together with
// its other requests.
#pragma once

#include "funddata/endpoints.h"
#include "funddata/fetch.h"
#include "text/text.h"

// What the overview page says of a fund, GBK texts; each is empty when the
// page lacks it.
struct FundOverview {
  Text established = {};  // "establishmentDate"
  Text size = {};         // "assetSize"
  Text manager = {};      // "fundManagerName"
};

Text overview_url(const Endpoints& endpoints, const Text& code);

// The facts of the GBK page text `page`.
FundOverview read_overview_page(const Text& page);

// The request for the overview page of `code`; its reply is read as page
// text (GBK), whatever its status.
FetchRequest overview_request(const Endpoints& endpoints, const Text& code);

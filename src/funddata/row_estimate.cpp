#include "funddata/row_estimate.h"

#include "text/gbk_literal.h"

const Text& source_marker(EstimateSource source) {
  static const Text kNone, kComputed = gbk(" 算"), kPublished = gbk(" 净");
  switch (source) {
    case EstimateSource::kComputed:
      return kComputed;
    case EstimateSource::kPublished:
      return kPublished;
    case EstimateSource::kService:
      break;
  }
  return kNone;
}

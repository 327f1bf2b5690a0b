#include "funddata/row_estimate.h"

#include <cstddef>
#include <iterator>
#include <vector>

#include "text/gbk_literal.h"

namespace {

std::size_t index_of(EstimateSource source) {
  for (std::size_t i = 0; i < std::size(kSourceLabels); ++i) {
    if (kSourceLabels[i].source == source) return i;
  }
  return 0;
}

}  // namespace

const Text& source_marker(EstimateSource source) {
  static const std::vector<Text> kMarkers = [] {
    std::vector<Text> markers;
    for (const SourceLabels& labels : kSourceLabels) markers.push_back(gbk(labels.time_marker));
    return markers;
  }();
  return kMarkers[index_of(source)];
}

std::string_view source_record_name(EstimateSource source) {
  return kSourceLabels[index_of(source)].record_name;
}

std::optional<EstimateSource> source_of_record_name(std::string_view name) {
  for (const SourceLabels& labels : kSourceLabels) {
    if (!name.empty() && name == labels.record_name) return labels.source;
  }
  return std::nullopt;
}

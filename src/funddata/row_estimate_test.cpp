#include "funddata/row_estimate.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace {

TEST(RowEstimate, EachSourceHasItsMarkerAndRecordName) {
  EXPECT_EQ(source_marker(EstimateSource::kService), "");
  EXPECT_EQ(source_marker(EstimateSource::kComputed), gbk(" 算"));
  EXPECT_EQ(source_marker(EstimateSource::kPublished), gbk(" 净"));
  for (EstimateSource source : {EstimateSource::kService, EstimateSource::kComputed}) {
    EXPECT_EQ(source_of_record_name(source_record_name(source)), source);
  }
  // Published values are no estimates: the record has no name for them.
  EXPECT_EQ(source_record_name(EstimateSource::kPublished), "");
  for (const char* name : {"", "published", "Service", "computed "}) {
    EXPECT_FALSE(source_of_record_name(name)) << name;
  }
}

}  // namespace

#include "funddata/json_fields.h"

#include <cmath>
#include <string>

#include "text/number.h"

namespace {

// True for the value true, and only for it.
bool json_true(const JsonValue* value) { return value != nullptr && value->is_true(); }

}  // namespace

std::optional<JsonValue> parse_json(const Utf8Text& reply) {
  return platform::parse_json_bytes(reply.bytes());
}

std::optional<JsonValue> parse_successful_json(const Utf8Text& reply_text,
                                               std::string_view success_key) {
  std::optional<JsonValue> reply = parse_json(reply_text);
  if (!reply || !json_true(reply->member(success_key))) return std::nullopt;
  return reply;
}

std::optional<double> json_number(const JsonValue* value) {
  if (value == nullptr || value->kind() != JsonValue::Kind::kNumber) return std::nullopt;
  return value->as_number();
}

std::optional<double> json_number_or_numeric_text(const JsonValue* value) {
  if (std::optional<double> number = json_number(value)) {
    return std::isfinite(*number) ? number : std::nullopt;
  }
  if (value == nullptr || value->kind() != JsonValue::Kind::kString) return std::nullopt;
  return whole_number(value->as_text());
}

Text json_whole_number_text(const JsonValue* value) {
  std::optional<double> number = json_number(value);
  if (!number || *number < 0 || *number > 1e9 || std::floor(*number) != *number) return {};
  return std::to_string(static_cast<long long>(*number));
}

Text json_text(const JsonValue* value) {
  return value != nullptr && value->kind() == JsonValue::Kind::kString ? value->as_text() : Text();
}

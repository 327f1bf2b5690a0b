// Reading the services' JSON replies: parse_json of a UTF-8 reply (or of
// one the service marks served), and the typed getters every service reads
// its fields with. A getter given a missing member (nullptr) or a value of
// another kind gives none (an empty text, no number). Stateless.
#pragma once

#include <optional>
#include <string_view>

#include "platform/json_reply.h"
#include "text/text.h"
#include "text/utf8_text.h"

using platform::JsonValue;

// The whole reply as one JSON value; nothing when it is not JSON.
std::optional<JsonValue> parse_json(const Utf8Text& reply);

// The whole reply as one JSON value when it is JSON and its member
// `success_key` is true, as the fund services mark a request they served;
// nothing otherwise.
std::optional<JsonValue> parse_successful_json(const Utf8Text& reply, std::string_view success_key);

// A JSON number.
std::optional<double> json_number(const JsonValue* value);

// A finite JSON number, or a string that is wholly one ("93.76"), as the
// services write shares; "--" and "" are none.
std::optional<double> json_number_or_numeric_text(const JsonValue* value);

// A whole JSON number from 0 to 1e9 as its decimal text ("116"); empty for
// anything else.
Text json_whole_number_text(const JsonValue* value);

// The GBK text of a JSON string; empty for anything else.
Text json_text(const JsonValue* value);

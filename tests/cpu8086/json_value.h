// A small reader of JSON for the processor's test vectors: objects, arrays,
// numbers, strings (with their escapes), true, false and null. Enough for the
// vectors and their metadata, not a general library: numbers are doubles, and
// a \u escape outside ASCII becomes '?'.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cpu8086_vectors {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                            // an array's
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's, in order

  // The member named `name` of an object; null when there is none.
  const JsonValue* Find(std::string_view name) const;
  // The member's number, or `fallback` when it is missing or not a number.
  double NumberOr(std::string_view name, double fallback) const;
};

// The one value `text` holds; nothing when it is not well-formed JSON or has
// anything but white space after the value.
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace cpu8086_vectors

// Tables of cases for parameterised tests, named so that CTest lists them
// readably rather than as byte dumps.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

namespace test_support {

// Runs of a test with and without a mouse driver: WithAMouse, WithoutAMouse.
inline const auto kWithAndWithoutMouse = ::testing::Bool();

inline std::string MouseCaseName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WithAMouse" : "WithoutAMouse";
}

// A case's fields as numbers, one blank between them, for a case struct's
// PrintTo: friend void PrintTo(const Case& c, std::ostream* out) {
// PrintFields(out, c.x, c.y); }
template <typename... Fields>
void PrintFields(std::ostream* out, const Fields&... fields) {
  const char* gap = "";
  auto print = [&](const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_enum_v<Field>) {
      *out << gap << static_cast<long long>(field);
    } else {
      *out << gap << +field;  // small integers as numbers, not characters
    }
    gap = " ";
  };
  (print(fields), ...);
}

}  // namespace test_support

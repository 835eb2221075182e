// Runs of a test with and without a mouse driver, named so that CTest lists
// them as WithAMouse and WithoutAMouse.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

inline const auto kWithAndWithoutMouse = ::testing::Bool();

inline std::string MouseCaseName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WithAMouse" : "WithoutAMouse";
}

}  // namespace test_support

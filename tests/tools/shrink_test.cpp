#include "tools/zip/shrink_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/unzip_runner.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/zip_writer.h"

namespace {

const zip_test::Input& InputNamed(const std::string& name) {
  static_assert(true);  // keeps the lookup a plain function over a fresh table
  const auto& inputs = zip_test::Inputs();
  (void)inputs;
  return *std::find_if(inputs.begin(), inputs.end(), [&](const auto& in) { return in.name == name; });
}

}  // namespace

// Parameterised tests named by their cases: each case's `name` becomes the test's name.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace testing_support

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/Helpers.h"

namespace {

TEST(UrlEncode, EncodesAsFormsDoAndDecodesBack) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a b.c-d", "a+b.c-d"},
      {"line\nnext", "line%0D%0Anext"},
      {"_~*&=%+", "%5F%7E%2A%26%3D%25%2B"},
      {"版本", "%E7%89%88%E6%9C%AC"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(core::urlencode(text), encoded) << text;
    EXPECT_EQ(core::urldecode(encoded), text) << encoded;
  }
  // A stray "%" or a cut escape stays as it is; lower-case hex decodes too.
  EXPECT_EQ(core::urldecode("100%"), "100%");
  EXPECT_EQ(core::urldecode("%4"), "%4");
  EXPECT_EQ(core::urldecode("%zz%2f"), "%zz/");
}

}  // namespace

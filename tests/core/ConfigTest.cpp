/*
 * Checks that init() keeps a given record and builds a fallback one when there is none.
 */
#include "core/Config.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigTest, InitKeepsTheGivenRecord) {
  core::Config c;
  c.init(core::Value::object({{"debug", false}, {"host", "h.example"}, {"delay", 2}}));
  EXPECT_FALSE(c.is_debug());
  EXPECT_EQ(c.data.get("host").asString(), "h.example");
  EXPECT_EQ(c.data.get("delay").asInt(), 2);
}

TEST(ConfigTest, MissingConfigurationFallsBackWithToolsOffInRelease) {
  core::Config c;
  c.init(std::nullopt);
  EXPECT_EQ(c.data.get("group").asString(), "debug");
  EXPECT_TRUE(c.data.get("guide").truthy());
  // The host only has to be present; its value is not fixed here.
  EXPECT_FALSE(c.data.get("host").asString().empty());
#ifdef NDEBUG
  // The fallback's debug flag follows the build: off when NDEBUG is defined.
  EXPECT_FALSE(c.is_debug());
#else
  EXPECT_TRUE(c.is_debug());
#endif
}

}  // namespace

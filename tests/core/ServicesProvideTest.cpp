// A feature's real implementation takes the place of a default, never of one installed on
// purpose, and the replaced default outlives whatever still holds it.
#include <gtest/gtest.h>

#include <memory>

#include "core/Services.h"

namespace {

struct Port {
  virtual ~Port() = default;
  virtual int answer() const { return 0; }
};
struct Real final : Port {
  int answer() const override { return 42; }
};

TEST(ServicesProvide, ReplacesADefaultOnlyAndKeepsItAlive) {
  core::Services root;
  Port& old = root.installIfMissing<Port, Port>();
  EXPECT_TRUE(root.isDefault<Port>());
  ASSERT_NE(root.provide<Port>(std::make_unique<Real>()), nullptr);
  EXPECT_EQ(root.get<Port>().answer(), 42);
  EXPECT_FALSE(root.isDefault<Port>());
  EXPECT_EQ(old.answer(), 0);  // still alive for whoever took it
  EXPECT_EQ(root.provide<Port>(std::make_unique<Real>()), nullptr);  // the real one stays

  core::Services other;
  other.install<Port>(std::make_unique<Port>());  // a test double
  EXPECT_EQ(other.provide<Port>(std::make_unique<Real>()), nullptr);
  EXPECT_EQ(other.get<Port>().answer(), 0);
}

struct Wrapping final : Port {
  explicit Wrapping(Port* inner) : before(inner) {}
  int answer() const override { return 1 + (before ? before->answer() : 0); }
  Port* before;
};

// Several features answering one kind in part: each wraps the one before it, which stays
// alive; a test double still stays.
TEST(ServicesProvide, ProvidersOverOthersChainAndSpareTestDoubles) {
  core::Services root;
  root.installIfMissing<Port, Port>();
  auto make = [](Port* before) { return std::make_unique<Wrapping>(before); };
  ASSERT_NE(root.provideOver<Port>(make), nullptr);  // over the default
  ASSERT_NE(root.provideOver<Port>(make), nullptr);  // over a feature's provider
  EXPECT_EQ(root.get<Port>().answer(), 2);

  core::Services empty;
  ASSERT_NE(empty.provideOver<Port>(make), nullptr);  // nothing before
  EXPECT_EQ(empty.get<Port>().answer(), 1);

  core::Services other;
  other.install<Port>(std::make_unique<Port>());
  EXPECT_EQ(other.provideOver<Port>(make), nullptr);
  EXPECT_EQ(other.get<Port>().answer(), 0);
}

// A whole provider registered after one chained over the port would never be reached: the
// late provide fails loudly and leaves the chain as it was. Before any chain it is the
// bottom the chained providers hand on to.
TEST(ServicesProvide, AProvideAfterAProvideOverOfThePortFailsLoudly) {
  auto make = [](Port* before) { return std::make_unique<Wrapping>(before); };
  core::Services root;
  root.installIfMissing<Port, Port>();
  ASSERT_NE(root.provideOver<Port>(make), nullptr);
  EXPECT_THROW(root.provide<Port>(std::make_unique<Real>()), std::logic_error);
  EXPECT_EQ(root.get<Port>().answer(), 1);  // the chain over the default, unchanged

  core::Services ordered;
  ASSERT_NE(ordered.provide<Port>(std::make_unique<Real>()), nullptr);
  ASSERT_NE(ordered.provideOver<Port>(make), nullptr);
  EXPECT_EQ(ordered.get<Port>().answer(), 43);  // the chained provider over the whole one

  core::Services other;  // a provide after a provide is still refused quietly
  ASSERT_NE(other.provide<Port>(std::make_unique<Real>()), nullptr);
  EXPECT_EQ(other.provide<Port>(std::make_unique<Port>()), nullptr);
  EXPECT_EQ(other.get<Port>().answer(), 42);
}

}  // namespace

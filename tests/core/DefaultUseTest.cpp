// The root knows which do-nothing defaults answered: each method by its "Owner::method"
// name with its count, a debug run warns once per method, and a provider that keeps a
// default's record is not counted.
#include "core/DefaultUse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "support/ReplacePort.h"

namespace {

namespace shop::ports {
// A port whose own methods are the defaults, so it can be installed as its own implementation.
// GC_DEFAULT() records the use and lets the body go on to its return.
struct Port {
  virtual ~Port() = default;
  virtual int answer() const {
    GC_DEFAULT();
    return 0;
  }
  virtual void tell(const std::vector<int>&) { GC_DEFAULT(); }
};
}  // namespace shop::ports

// Overrides answer() only, so tell() would still be the default.
struct Real final : shop::ports::Port {
  int answer() const override { return 42; }
};

TEST(DefaultUse, NamesTheOwnerAndTheMemberOfASignature) {
  struct Row {
    const char* signature;
    const char* name;
  };
  // The return type, parameters and outer namespaces are dropped, leaving the last owner and the
  // method. The hard rows have parentheses before the parameter list, as in std::function<void ()>
  // and (anonymous namespace), or colons and spaces inside template arguments. A function with no
  // owner gives its bare name.
  const Row rows[] = {
      {"virtual void game::ports::EffectsPort::showSuccess(const std::string &)", "EffectsPort::showSuccess"},
      {"virtual std::optional<std::uint32_t> game::ports::HeroPort::soldierIdOf(std::uint32_t) const",
       "HeroPort::soldierIdOf"},
      {"virtual std::map<int, std::string> a::B::c(int) const", "B::c"},
      {"virtual std::function<void ()> a::B::maker()", "B::maker"},
      {"virtual const std::vector<int> &Owner::list() const", "Owner::list"},
      {"virtual engine::NodePtr *B::c()", "B::c"},
      {"void plain()", "plain"},
      {"virtual int (anonymous namespace)::shop::Port::answer() const", "Port::answer"},
  };
  for (const Row& r : rows) EXPECT_EQ(core::defaultMethodName(r.signature), r.name) << r.signature;
}

TEST(DefaultUse, CountsEachMethodAndWarnsOnceInADebugRun) {
  core::Services root;
  // The debug flag is set before any default answers, since it decides whether a use is also
  // written to the log.
  root.emplace<core::Config>().data = core::Value::object({{"debug", core::Value(true)}});
  auto& log = root.emplace<core::LogMgr>();
  log.open("warning");
  std::vector<std::string> warnings;
  log.setSink([&](std::string_view channel, std::string_view text) {
    if (channel == "warning") warnings.emplace_back(text);
  });
  auto& port = root.installIfMissing<shop::ports::Port, shop::ports::Port>();
  port.answer();
  port.answer();
  port.tell({});
  // Three calls make two records: answer() ran twice under one name, and it warned only the first
  // time.
  ASSERT_EQ(core::defaultUses(root).size(), 2u);
  EXPECT_EQ(core::defaultUses(root)[0].method, "Port::answer");
  EXPECT_EQ(core::defaultUses(root)[0].count, 2u);
  EXPECT_EQ(core::defaultUses(root)[1].method, "Port::tell");
  EXPECT_EQ(warnings, (std::vector<std::string>{"a do-nothing default answered Port::answer ",
                                                "a do-nothing default answered Port::tell "}));

  // The real one answers without counting.
  root.provide<shop::ports::Port>(std::make_unique<Real>());
  EXPECT_EQ(root.get<shop::ports::Port>().answer(), 42);
  EXPECT_EQ(core::defaultUses(root)[0].count, 2u);

  // Outside a debug run the use is counted and no line is written.
  core::Services other;
  // Uses are kept per root: this one starts empty and ends with a single record, whatever the
  // first has counted.
  other.emplace<core::Config>().data = core::Value::object({{"debug", core::Value(false)}});
  auto& quiet = other.emplace<core::LogMgr>();
  quiet.open("warning");
  // This sink takes lines from any channel into the same list, so the final size of 2 shows that
  // nothing was written.
  quiet.setSink([&](std::string_view, std::string_view text) { warnings.emplace_back(text); });
  other.installIfMissing<shop::ports::Port, shop::ports::Port>().answer();
  EXPECT_EQ(core::defaultUses(other).size(), 1u);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(DefaultUse, AProviderKeepingADefaultsRecordIsNotCounted) {
  struct Keeper final : shop::ports::Port {
    // GC_KEEP runs the default's body for its value without counting it: 0 from the port, plus 1,
    // gives 1.
    int answer() const override { return GC_KEEP(Port::answer()) + 1; }
  };
  core::Services root;
  root.provide<shop::ports::Port>(std::make_unique<Keeper>());
  EXPECT_EQ(root.get<shop::ports::Port>().answer(), 1);
  EXPECT_TRUE(core::defaultUses(root).empty());
  // Keeper does not override tell(), so the default answers directly and is counted. The exemption
  // covers only the call wrapped in GC_KEEP, not the whole provider.
  root.get<shop::ports::Port>().tell({});  // not answered by the provider
  ASSERT_EQ(core::defaultUses(root).size(), 1u);
  EXPECT_EQ(core::defaultUses(root)[0].method, "Port::tell");
}

}  // namespace

// The generated feature list, its load order, and the refusal of a name that two
// features register.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/FeatureContext.h"
#include "game/session/ProtocolFixture.h"

namespace {

using testing_support::ProtocolFixture;

TEST(FeatureList, LoadsByRankThenByName) {
  const std::vector<game::FeatureEntry> list = game::featuresInLoadOrder();
  ASSERT_FALSE(list.empty());
  for (std::size_t i = 1; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].name);
    const auto& a = list[i - 1];
    const auto& b = list[i];
    EXPECT_TRUE(a.rank < b.rank || (a.rank == b.rank && std::string(a.name) < b.name));
  }
  std::vector<std::string> names;
  for (const auto& f : list) names.emplace_back(f.name);
  // Player state loads before the features that read it.
  EXPECT_EQ(names.front(), "player");
  testing_support::TestRoot t;
  EXPECT_FALSE(game::registerFeature(t.root, "no such feature"));
}

struct FeatureRegistrationTest : ProtocolFixture {};

TEST_F(FeatureRegistrationTest, EveryFeatureIsRegisteredByTheStartUpAndOwnsWhatItRegisters) {
  // The fixture registered every feature; a name they set carries the feature's name.
  ASSERT_NE(call->ownerOf("PRSoldierList"), nullptr);
  EXPECT_EQ(*call->ownerOf("PRSoldierList"), "soldier");
  EXPECT_EQ(*call->ownerOf("PRSystemLogin"), "start-up");  // the session's own
}

TEST_F(FeatureRegistrationTest, ANameTwoFeaturesRegisterFailsNamingBoth) {
  struct Row {
    const char* kind;
    std::function<void(game::FeatureContext&)> registerIt;
    const char* message;
  };
  const Row rows[] = {
      {"reply", [](game::FeatureContext& c) { c.replies().set("PRNoSuchReply", [](const trans::AnyMessage&) {}); },
       "reply handler \"PRNoSuchReply\" registered twice: by soldier and by formation"},
      {"command", [](game::FeatureContext& c) { c.commands().bind("nobody binds", {}); },
       "command \"nobody binds\" registered twice: by soldier and by formation"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    {
      game::FeatureContext first(t.root, "soldier");
      r.registerIt(first);
    }
    game::FeatureContext second(t.root, "formation");
    try {
      r.registerIt(second);
      ADD_FAILURE() << "the second registration went through";
    } catch (const core::DuplicateRegistration& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  // A handler replaced on purpose says so, and passes to the new owner.
  game::FeatureContext later(t.root, "formation");
  later.replies().replace("PRNoSuchReply", [](const trans::AnyMessage&) {});
  EXPECT_EQ(*call->ownerOf("PRNoSuchReply"), "formation");
}

}  // namespace

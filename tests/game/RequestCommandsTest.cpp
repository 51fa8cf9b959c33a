// A feature's request commands: each argument becomes its field by the field's type (or as
// its wrapper says), missing ones leave the codec's default, and the commands go with
// their owner.
#include <gtest/gtest.h>

#include "core/Command.h"
#include "game/RequestCommands.h"
#include "game/session/ProtocolFixture.h"

namespace {

using testing_support::ProtocolFixture;
using namespace trans;

struct RequestCommandsTest : ProtocolFixture {
  RequestCommandsTest() { login(); }
  static void run(const char* name, core::Command::Args args) { core::command().run(name, args); }
};

TEST_F(RequestCommandsTest, ArgumentsBecomeFieldsByTheirTypesAndTheCommandsGoWithTheirOwner) {
  {
    game::RequestCommands requests;
    requests.bind("test stone", &PQEquipStone::set_type, &PQEquipStone::subclass, &PQEquipStone::index);
    requests.bind("test merge", &PQEquipStoneMerge::id, &PQEquipStoneMerge::will_success,
                  &PQEquipStoneMerge::auto_buy);
    requests.bind("test lock", &PQTempleLockGlyph::glyph_guid, game::flag(&PQTempleLockGlyph::is_lock));
    requests.bind("test twice", game::readWith(&PQTempleGroupLevelUp::group_id,
                                               [](const core::Value& v) { return 2 * game::command_args::u32(v); }));
    requests.bind<PQTempleInfo>("test info");

    // uint32 clamps at 0, uint8 at 255, a text is 0.
    run("test stone", {std::int64_t{-5}, std::int64_t{300}, core::Value("2")});
    auto stone = link->last<PQEquipStone>();
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->set_type, 0u);
    EXPECT_EQ(stone->subclass, 255u);
    EXPECT_EQ(stone->index, 0u);
    EXPECT_EQ(stone->stone_guid, 0u);  // not named: the default

    // uint32 clamps at its top, int8 at 127, a flag of true is 1.
    run("test merge", {5e9, std::int64_t{200}, true});
    auto merge = link->last<PQEquipStoneMerge>();
    ASSERT_TRUE(merge);
    EXPECT_EQ(merge->id, 4294967295u);
    EXPECT_EQ(merge->will_success, 127);
    EXPECT_EQ(merge->auto_buy, 1);
    // int8 clamps at -128; a missing argument is 0.
    run("test merge", {std::int64_t{1}, std::int64_t{-300}});
    merge = link->last<PQEquipStoneMerge>();
    EXPECT_EQ(merge->will_success, -128);
    EXPECT_EQ(merge->auto_buy, 0);

    run("test lock", {std::int64_t{9}, std::int64_t{7}});
    EXPECT_EQ(link->last<PQTempleLockGlyph>()->is_lock, 1u);
    run("test lock", {std::int64_t{9}, std::int64_t{0}});
    EXPECT_EQ(link->last<PQTempleLockGlyph>()->is_lock, 0u);
    run("test twice", {std::int64_t{21}});
    EXPECT_EQ(link->last<PQTempleGroupLevelUp>()->group_id, 42u);
    const std::size_t infos = link->count("PQTempleInfo");
    run("test info", {});
    EXPECT_EQ(link->count("PQTempleInfo"), infos + 1);
  }
  for (const char* name : {"test stone", "test merge", "test lock", "test twice", "test info"}) {
    EXPECT_FALSE(core::command().isBound(name)) << name;
  }
}

}  // namespace

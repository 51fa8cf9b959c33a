// The definition files and their time shafts: lookups, the shaft helpers at their
// edges, frame durations, the shared filters, and what a missing or broken file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/FileUtils.h"
#include "display/ProgramMgr.h"
#include "game/fight/FightFixture.h"
#include "game/fight/struct/FightConst.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "support/ScratchDir.h"
#include "trans/Codec.h"

namespace fight_test {
namespace {

// Entry k, counted from 1, holds 100 * k, so an expected time shows directly which entry was read.
// The values are 16 bits wide, which limits n to 327.
f::ActionEffect shaftOf(std::size_t n) {
  std::vector<std::int16_t> s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<std::int16_t>(100 * (i + 1)));
  return actionEffect(0, s);
}

// A shaft has two leading entries and then four per hit, with the hits' fire entries at 3, 7 and
// 11. Fourteen entries therefore make (14 - 2) / 4 = 3 whole hits.
TEST(TimeShaft, HelpersOnShaftsOfEveryLength) {
  const f::ActionEffect empty = shaftOf(0), three = shaftOf(14), short5 = shaftOf(5);
  // An empty shaft: getTime keeps t, the first hurt time is 0, no hits.
  EXPECT_EQ(f::getTime(&empty, f::TIME_HURT_EFFECT, 700), 700);
  // Unlike getTime, this does not fall back to the time passed in.
  EXPECT_EQ(f::getFirstHurtTime(&empty, 700), 0);
  EXPECT_EQ(f::getMaxMight(&empty), 0);
  EXPECT_EQ(f::getHurtActionLongTime(&empty, 3), 0);
  // Three hits: hit n's fire entry, the last hit for anything past it.
  struct Case {
    int n, pos;
  };
  // Hit 0 is treated like hit 1, and 99 is cut down to the last hit at position 11.
  for (Case c : {Case{0, 3}, Case{1, 3}, Case{2, 7}, Case{3, 11}, Case{99, 11}}) {
    EXPECT_EQ(f::getMight(&three, c.n), c.pos) << c.n;
  }
  EXPECT_EQ(f::getMaxMight(&three), 3);
  // The start time plus entry 2: 1000 + 200.
  EXPECT_EQ(f::getTime(&three, f::TIME_ACK_EFFECT, 1000), 1200);
  // The first hit fires at entry 3 and its hurt begins two entries later, so the result is 1000 +
  // 500.
  EXPECT_EQ(f::getFirstHurtTime(&three, 1000), 1500);
  // Hurt span of a hit: entry pos + 3 minus entry pos + 2; no position means the first.
  EXPECT_EQ(f::getHurtActionLongTime(&three, 7), 1000 - 900);
  // Position 0 is replaced by 3, so entries 6 and 5 are read.
  EXPECT_EQ(f::getHurtActionLongTime(&three, 0), 600 - 500);
  // Fewer than six entries hold no whole hit: the might is a position outside the
  // shaft, and every position outside reads 0.
  EXPECT_EQ(f::getMight(&short5, 1), 0);
  EXPECT_EQ(f::getMaxMight(&short5), 0);
  // Positions count from 1, so 0 is as much outside as 6 is on a shaft of five.
  EXPECT_EQ(f::shaftEntry(&short5, 0), 0);
  EXPECT_EQ(f::shaftEntry(&short5, 6), 0);
  EXPECT_EQ(f::shaftEntry(&short5, 5), 500);
  // Entry 6 is outside and reads 0 while entry 5 holds 500, so the span is negative; callers
  // cannot count on a value of at least 0.
  EXPECT_EQ(f::getHurtActionLongTime(&short5, 3), 0 - 500);
  EXPECT_EQ(f::shaftEntry(nullptr, 1), 0);
}

// The time per frame depends on the action: "dead" takes 40 ms, "stand" 33 ms and "physical1" 25
// ms. Twelve frames of "stand" from 2000 thus end at 2000 + 396.
TEST(TimeShaft, ActionAndEffectDurations) {
  struct Case {
    const char* flag;
    std::uint8_t count;
    double start, end;
  };
  for (Case c : {Case{"dead", 10, 1000, 1400}, Case{"dead", 12, 2000, 2480}, Case{"stand", 12, 2000, 2396},
                 Case{"physical1", 12, 2000, 2300}}) {
    const f::Action a = action(c.flag, c.count);
    EXPECT_EQ(f::getActionEndTime(&a, c.start), c.end) << c.flag;
  }
  const f::Effect e = effect("e", {item("hit", 10)});
  // Effect items run at 25 ms a frame, so 10 frames from 100 end at 350. An unknown item adds
  // nothing and returns the start.
  EXPECT_EQ(f::getEffectItemLongTime(&e, "hit", 100), 350);
  EXPECT_EQ(f::getEffectItemLongTime(&e, "nope", 100), 100);
}

// The text must hold exactly one percent sign. An empty style before it still counts as a part, so
// "%hit" splits, while the empty text does not.
TEST(EffectRef, SplitsOnlyIntoExactlyTwoParts) {
  struct Case {
    const char* text;
    bool ok;
    const char* style;
    const char* flag;
  };
  for (Case c : {Case{"tx%hit", true, "tx", "hit"}, Case{"abc", false, "", ""}, Case{"a%b%c", false, "", ""},
                 Case{"%hit", true, "", "hit"}, Case{"", false, "", ""}}) {
    std::string style, flag;
    EXPECT_EQ(f::splitEffectRef(c.text, style, flag), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(style, c.style);
      EXPECT_EQ(flag, c.flag);
    }
  }
}

// Duplicates are allowed in the files and the earlier record wins. The records appended here have
// 99 frames, so a lookup that took the last match would show at once.
TEST_F(FightFixture, LookupsTakeTheFirstMatchInFileOrder) {
  trans::SPhoneData bodies = testBodies();
  bodies.list.push_back(body("zs-01", {action("stand", 99)}));
  trans::SEffectData effects = testEffects();
  effects.DataList.push_back(effect("tx-dao-01", {item("hit", 99)}));
  f::FightFileMgr m(bodies, effects, testSounds());
  const f::Body* b = m.getBody("zs-01");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(f::getActionByFlag(b, "stand")->count, 12);
  EXPECT_EQ(f::getEffectByFlag(m.getEffect("tx-dao-01"), "hit")->count, 10);
  EXPECT_EQ(m.getBody("missing"), nullptr);
  EXPECT_EQ(f::getActionByFlag(b, "missing"), nullptr);
  EXPECT_EQ(f::getEffectNormal(m.getEffect("BUFF-none")), nullptr);
  EXPECT_EQ(f::getEffectNormal(m.getEffect("tx-dao-01"))->flag, "hit");
  EXPECT_EQ(f::getActionEffect(f::getActionByFlag(b, "physical1"), 0)->fireEffect, "tx-huoqiu-01%fly");
  // "physical1" has one effect, at index 0; an index past the end gives null.
  EXPECT_EQ(f::getActionEffect(f::getActionByFlag(b, "physical1"), 1), nullptr);

  const f::BodySound* s = m.getSound("zs-01");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(f::getActionSound(s, "physical1", 0, f::FIRE)->sound, "zs_fire");  // first of the kind
  EXPECT_EQ(f::getActionSound(s, "physical1", 1, f::FIRE), nullptr);           // another effect index
  EXPECT_EQ(f::getActionSound(s, "physical1", 0, f::DEAD), nullptr);
  // The death sound is not tied to an action, so it is not found under "physical1" above but
  // through this lookup without a flag.
  EXPECT_EQ(f::getOtherSound(s, f::DEAD)->sound, "zs_dead");
  EXPECT_EQ(f::getOtherSound(nullptr, f::DEAD), nullptr);
}

TEST_F(FightFixture, FiltersAreSharedPaintStatesWithTheirColours) {
  core::fileUtils().addSearchPath(GC_SOURCE_DIR "/res");
  // The filters are built from shader programs, so the resource path, the director and the program
  // manager are set up before the first one is requested.
  world.root.emplace<engine::Director>();
  world.root.emplace<display::ProgramMgr>();
  // Both calls must return the same object. Since it is shared, a changed uniform would affect
  // everything painted with that filter.
  auto check = [](const engine::GLProgramStatePtr& first, const engine::GLProgramStatePtr& again,
                  std::vector<double> color) {
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), again.get());
    // Checked first because at() throws if the name is absent. The assertion leaves just this
    // lambda, so the other filters are still tested.
    ASSERT_TRUE(first->getUniforms().count("u_color"));
    EXPECT_EQ(first->getUniforms().at("u_color").values, color);
  };
  check(files->getFiltersBlack(), files->getFiltersBlack(), {0.15, 0.15, 0.15, 1});
  check(files->getfiltersRed(), files->getfiltersRed(), {0.7, 0, 0, 0.55});
  check(files->getFiltersWhite(), files->getFiltersWhite(), {1, 1, 1, 0.55});
  // The filters differ in a uniform's value, so they need separate states; with a common one the
  // last colour set would win.
  EXPECT_NE(files->getFiltersBlack().get(), files->getFiltersWhite().get());
}

// Each file is loaded on its own: a failure leaves that definition empty, logs one line and does
// not keep the next file from loading.
TEST(DefinitionFiles, MissingOrBrokenFilesLogAndLeaveEmptyDefinitions) {
  const auto dir = testing_support::scratchDir("fight-defs");
  std::filesystem::create_directories(dir);
  testing_support::TestRoot t;
  // The same folder is both search path and writable folder, so what writeWritable stores is found
  // by the loader.
  auto& fu = t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{dir}, dir);
  // Only the body file exists, and it is cut short; the sound file is a valid record.
  trans::SPhoneData bodies = testBodies();
  std::string bytes = trans::encode(bodies);
  // Half of the encoded bytes make a file that exists but cannot be decoded, which is a different
  // failure from the absent effect file.
  ASSERT_TRUE(fu.writeWritable("cbm/playerdata.cbm", bytes.substr(0, bytes.size() / 2)));
  ASSERT_TRUE(fu.writeWritable("cbm/sounddata.cbm", trans::encode(testSounds())));
  // The default constructor reads the files, so they have to be written before this point.
  f::FightFileMgr m;
  EXPECT_TRUE(m.body().list.empty());
  EXPECT_TRUE(m.effect().DataList.empty());
  EXPECT_EQ(m.sound().list.size(), 1u);
  EXPECT_EQ(m.getBody("zs-01"), nullptr);
  const auto errors = t.printedOn("error");
  ASSERT_EQ(errors.size(), 2u);
  // The messages come in loading order, body before effect.
  EXPECT_NE(errors[0].find("cbm/playerdata.cbm"), std::string::npos);
  EXPECT_NE(errors[1].find("cbm/effectdata.cbm"), std::string::npos);
  // With an error code, a failed clean-up does not throw and so does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The shipped definitions: they decode, hold the fallbacks and every effect the view
// names on its own, and each body and effect has an armature description whose
// movements and frame counts are its actions' (items').
TEST(DefinitionFiles, ShippedDataMatchesItsArmatures) {
  testing_support::TestRoot t;
  t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path());
  t.root.emplace<engine::Director>();
  auto& armatures = t.root.emplace<engine::armature::ArmatureDataManager>();
  f::FightFileMgr m;
  EXPECT_TRUE(t.printedOn("error").empty());
  ASSERT_FALSE(m.body().list.empty());
  EXPECT_NE(m.getBody(f::fallbackBodyStyle()), nullptr);
  EXPECT_NE(m.getBody(f::changeFallbackBodyStyle()), nullptr);
  // These constants are full references of style and item, so both halves are looked up. The ones
  // in the next loop name a style alone.
  for (std::string_view ref : {f::fightconst::REVIVE_EFFECTID, f::fightconst::WITCHCRAFT}) {
    std::string style, flag;
    ASSERT_TRUE(f::splitEffectRef(ref, style, flag));
    EXPECT_NE(f::getEffectByFlag(m.getEffect(style), flag), nullptr) << ref;
  }
  for (std::string_view style : {f::fightconst::CALL_EFFECTID, f::fightconst::POWER_EFFECTID,
                                 f::fightconst::RESURRECTION, f::fightconst::SHOUJI, f::fightconst::TOTEM_FIRE,
                                 f::fightconst::TOTEM_READY}) {
    EXPECT_NE(m.getEffect(style), nullptr) << style;
  }
  // Every effect a body names exists with that item.
  for (const auto& b : m.body().list) {
    for (const auto& a : b.list) {
      for (const auto& ae : a.listEffect) {
        for (const std::string* ref : {&ae.ackEffect, &ae.fireEffect, &ae.targetEffect}) {
          // An empty text means that the action has no effect in this slot.
          if (ref->empty()) continue;
          std::string style, flag;
          ASSERT_TRUE(f::splitEffectRef(*ref, style, flag)) << *ref;
          EXPECT_NE(f::getEffectByFlag(m.getEffect(style), flag), nullptr) << b.style << " " << *ref;
        }
      }
    }
  }
  // Compares whole maps, so a movement without an action fails just like an action without a
  // movement or a different frame count.
  auto check = [&](const std::string& path, const std::string& style, std::map<std::string, int> frames) {
    armatures.addArmatureFileInfo(path);
    const auto data = armatures.getArmatureData(style);
    ASSERT_NE(data, nullptr) << path;
    std::map<std::string, int> found;
    for (const auto& mv : data->movements) found[mv.name] = mv.frameCount;
    EXPECT_EQ(found, frames) << style;
  };
  std::set<std::string> totems;
  for (const auto& b : m.body().list) {
    std::map<std::string, int> frames;
    // emplace keeps the first of two equal flags, in line with the lookups that take the first
    // match.
    for (const auto& a : b.list) frames.emplace(a.flag, a.count);
    // The prefix of the style decides the folder: "tt-" styles are read from totem, the rest from
    // model. Folder and file both carry the style's name.
    const bool totem = b.style.rfind("tt-", 0) == 0;
    check(std::string("image/armature/fight/") + (totem ? "totem/" : "model/") + b.style + "/" + b.style +
              ".ExportJson",
          b.style, frames);
  }
  for (const auto& e : m.effect().DataList) {
    std::map<std::string, int> frames;
    for (const auto& i : e.list) frames.emplace(i.flag, i.count);
    check("image/armature/fight/effect/" + e.style + "/" + e.style + ".ExportJson", e.style, frames);
  }
  // Checked again because reading the armature descriptions can log errors of its own.
  EXPECT_TRUE(t.printedOn("error").empty());
}

}  // namespace
}  // namespace fight_test

// Whole fights on the realistic fixture (14 to 17 fighters, three skills and two to four
// carried statuses each, totems in both camps): golden results, the client's run
// replayed by the host, refused tampering, save and restore in mid-fight, logging that
// changes nothing, and previews that leave the seed alone.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "server/battle/BattleWorld.h"
#include "trans/Codec.h"
#include "utils/Json.h"

namespace battle_test {
namespace {

using server::CFightData;
using server::HostFight;

const char* const kFixtures[] = {"fight_copy.json", "fight_arena.json", "fight_trial.json"};
const std::string kGolden = kWholeData + "golden.json";
const std::string kSeedDigests = kWholeData + "seed_digests.json";

// FNV-1a over the encoded records of everything the fight gave its caller.
struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      h ^= c;
      h *= 1099511628211ull;
    }
  }
  void add(const server::FightLogs& logs) {
    for (const server::FightLog& l : logs) add(trans::encode(l.toRecord()));
  }
};

enum class Play { kLeftAuto, kTotemsOnRequest, kAutoSwitches };

struct ClientRun {
  HostFight file;
  std::uint64_t digest = 0;
  std::uint32_t finalSeed = 0;
  core::Value summary;
};

core::Value summaryOf(const CFightData& f, std::uint64_t digest) {
  core::Value s = core::Value::object();
  s["win_camp"] = f.getWinCamp();
  s["round"] = f.round;
  s["orders"] = f.orderList.size();
  s["digest"] = std::to_string(digest);
  core::Value hp = core::Value::object();
  for (const auto& side : f.userList)
    for (const auto& x : side->soldier_list) hp[std::to_string(x->guid)] = x->hp;
  s["hp"] = hp;
  core::Value info = core::Value::object();
  for (const auto& [camp, e] : f.fightEndInfo) info[std::to_string(camp)] = trans::toValue(e);
  s["end_info"] = info;
  return s;
}

// The client's fight controller: steps, previews, and between them the player's actions.
ClientRun runClient(server::FightRegistry& registry, const HostFight& in, Play play,
                    const std::function<void(CFightData&, int)>& atStep = {}) {
  trans::SInteger seed{in.fight.fight_randomseed};
  CFightData& f = registry.initFight(in.fight.fight_id, seed);
  server::buildFight(f, in.fight);
  Digest d;
  int step = 0;
  if (f.fightType == tc::kFightTypeSingleArenaMonster ||
      f.fightType == tc::kFightTypeSingleArenaPlayer) {
    f.setAutoFight(1, tc::kFightLeft);
    f.setAutoFight(1, tc::kFightRight);
  } else if (play == Play::kLeftAuto) {
    f.setAutoFight(1, tc::kFightLeft);
  }
  while (!f.checkEnd() && f.round <= f.getFightMaxRound()) {
    if (auto logs = f.roundSkill()) d.add(*logs);
    d.add(trans::encode(f.roundSkillSoldier()));
    ++step;
    if (atStep) atStep(f, step);
    if (play == Play::kAutoSwitches && (step == 12 || step == 40))
      f.setAutoFight(step == 12 ? 1 : 0, tc::kFightLeft);
    if (play != Play::kLeftAuto) {
      // the player casts every ready totem of the left camp on request
      for (const auto& s : f.soldierList) {
        if (!s->isTotem() || s->getCamp() != tc::kFightLeft || !s->checkTotemSkill()) continue;
        if (s->side()->isAutoFight != 0) continue;
        if (auto logs = f.useTotemSkill(*s)) d.add(*logs);
        d.add(trans::encode(f.roundSkillSoldier()));
      }
    }
  }
  ClientRun r;
  r.file.fight = in.fight;
  r.file.report = server::clientReport(f);
  r.digest = d.h;
  r.finalSeed = f.fightSeed.value;
  r.summary = summaryOf(f, d.h);
  registry.delFight(in.fight.fight_id);
  return r;
}

server::HostVerdict replayOnHost(const HostFight& file) {
  World host(kWholeData, false);
  return server::replayFight(file);
}

TEST(WholeFight, FixturesAreRealistic) {
  World w(kWholeData, false);
  for (const char* name : kFixtures) {
    HostFight f = loadFight(name);
    std::size_t fighters = 0;
    std::set<std::uint32_t> totemCamps;
    for (const auto& s : f.fight.fight_info_list) {
      for (const auto& x : s.soldier_list) {
        ++fighters;
        if (x.attr == tc::kAttrTotem) {
          totemCamps.insert(s.camp);
          continue;
        }
        EXPECT_EQ(x.skill_list.size(), 3u) << name << " " << x.guid;
        EXPECT_GE(x.odd_list.size(), 2u) << name << " " << x.guid;
        EXPECT_LE(x.odd_list.size(), 4u) << name << " " << x.guid;
      }
    }
    EXPECT_GE(fighters, 12u) << name;
    EXPECT_LE(fighters, 18u) << name;
    EXPECT_EQ(totemCamps.size(), 2u) << name;
  }
}

TEST(WholeFight, GoldenResults) {
  World w(kWholeData, false);
  core::Value actual = core::Value::object();
  for (const char* name : kFixtures)
    actual[name] = runClient(*w.registry, loadFight(name), Play::kLeftAuto).summary;
  if (std::getenv("GC_UPDATE_GOLDEN")) {
    std::ofstream(kGolden) << core::table2json(actual) << "\n";
    GTEST_SKIP() << "golden results written to " << kGolden;
  }
  std::optional<core::Value> golden = server::decodeJson(readFile(kGolden));
  ASSERT_TRUE(golden) << "no golden file; run with GC_UPDATE_GOLDEN=1 to write it";
  for (const char* name : kFixtures)
    EXPECT_EQ(core::table2json(actual.get(name)), core::table2json(golden->get(name))) << name;
}

// Many seeds per fixture, each played one of the three ways and then replayed by the
// host: one hash per fixture over every log and preview, the final seed, the end report
// (orders, every fighter's hp, the end statistics) and the host's verdict. A change that
// moves one draw or one number anywhere in the battle changes it. The client plays with
// its fight log on or off (the client runs with it on); the host replays with it off, as
// the host does. `linesLogged` counts the client's log lines.
core::Value thousandSeedDigests(bool clientLog, std::size_t* linesLogged = nullptr) {
  constexpr std::uint32_t kSeeds = 1000;
  // The seeds are played on several threads, each in a world of its own, and hashed in seed
  // order afterwards: the digest is the one a single thread makes, in a fraction of the time.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  World w(kWholeData, false);
  core::Value actual = core::Value::object();
  std::atomic<std::size_t> lines{0};
  for (const char* name : kFixtures) {
    const HostFight in = loadFight(name);
    std::vector<std::string> bytesOfSeed(kSeeds);  // what each seed adds to the digest
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        World own(kWholeData, false);
        auto& log = own.root.get<core::LogMgr>();
        HostFight mine = in;
        for (std::uint32_t seed = 1 + t; seed <= kSeeds; seed += threads) {
          mine.fight.fight_randomseed = seed;
          const Play play = static_cast<Play>(seed % 3);
          if (clientLog) log.open("fight");
          ClientRun r = runClient(*own.registry, mine, play);
          log.close("fight");
          lines += own.fightLines.size();
          own.fightLines.clear();
          std::string& out = bytesOfSeed[seed - 1];
          out += std::to_string(r.digest);
          out += std::to_string(r.finalSeed);
          out += trans::encode(r.file.report);
          server::HostVerdict v = server::replayFight(r.file);
          out += trans::encode(v.result);
          for (const auto& side : v.sides) out += trans::encode(side);
        }
      });
    }
    for (std::thread& t : pool) t.join();
    Digest d;
    for (const std::string& bytes : bytesOfSeed) d.add(bytes);
    actual[name] = std::to_string(d.h);
  }
  actual["seeds"] = kSeeds;
  if (linesLogged) *linesLogged = lines;
  return actual;
}

TEST(WholeFight, ThousandSeedDigestIsUnchanged) {
  std::size_t lines = 0;
  const core::Value actual = thousandSeedDigests(false, &lines);
  EXPECT_EQ(lines, 0u);
  if (std::getenv("GC_UPDATE_GOLDEN")) {
    std::ofstream(kSeedDigests) << core::table2json(actual) << "\n";
    GTEST_SKIP() << "seed digests written to " << kSeedDigests;
  }
  std::optional<core::Value> golden = server::decodeJson(readFile(kSeedDigests));
  ASSERT_TRUE(golden) << "no digest file; run with GC_UPDATE_GOLDEN=1 to write it";
  EXPECT_EQ(core::table2json(actual), core::table2json(*golden));
}

// The client's fight log on: every seed plays as with it off and the host still accepts it.
TEST(WholeFight, ThousandSeedDigestIsTheSameWithTheClientsFightLogOn) {
  std::size_t lines = 0;
  const core::Value actual = thousandSeedDigests(true, &lines);
  EXPECT_GT(lines, 100'000u) << "the log was on";
  std::optional<core::Value> golden = server::decodeJson(readFile(kSeedDigests));
  ASSERT_TRUE(golden) << "no digest file; run with GC_UPDATE_GOLDEN=1 to write it";
  EXPECT_EQ(core::table2json(actual), core::table2json(*golden));
}

TEST(WholeFight, FightsEndAndEveryCampActs) {
  World w(kWholeData, false);
  for (const char* name : kFixtures) {
    ClientRun r = runClient(*w.registry, loadFight(name), Play::kLeftAuto);
    const auto& info = r.file.report.fightEndInfo;
    ASSERT_EQ(info.count(tc::kFightLeft), 1u) << name;
    ASSERT_EQ(info.count(tc::kFightRight), 1u) << name;
    EXPECT_GT(info.at(tc::kFightLeft).attack_count, 0u) << name;
    EXPECT_GT(info.at(tc::kFightRight).attack_count, 0u) << name;
    EXPECT_GT(info.at(tc::kFightLeft).hurt, 0u) << name;
    EXPECT_GT(r.file.report.order_list.size(), 20u) << name;
  }
}

TEST(WholeFight, ClientRunIsAcceptedByTheHostWithTheSameResult) {
  World w(kWholeData, false);
  for (const char* name : kFixtures) {
    for (Play play : {Play::kLeftAuto, Play::kTotemsOnRequest, Play::kAutoSwitches}) {
      ClientRun r = runClient(*w.registry, loadFight(name), play);
      // the file format carries the whole case
      std::optional<HostFight> file = server::readHostFight(server::writeHostFight(r.file));
      ASSERT_TRUE(file);
      server::HostVerdict v = replayOnHost(*file);
      EXPECT_EQ(v.result.check_result, 0u) << name << " play " << static_cast<int>(play);
      EXPECT_EQ(v.result.win_camp, r.file.report.win_camp) << name;
      EXPECT_EQ(v.result.is_roundout, r.file.report.is_roundout) << name;
      EXPECT_EQ(v.result.fightEndInfo, r.file.report.fightEndInfo) << name;
      EXPECT_EQ(v.sides, r.file.report.fight_info_list) << name;
    }
  }
}

// The left side leaves automatic play right after the preview named its ready totem,
// then casts that totem on request: the host must replay the cast as a cast, not as the
// totem's own turn (which gives a manual totem no order), or it refuses a good fight.
TEST(WholeFight, ACastOnRequestOfThePreviewedTotemIsAccepted) {
  World w(kWholeData, false);
  for (std::uint32_t seed : {47u, 86u, 158u}) {
    HostFight in = loadFight("fight_copy.json");
    in.fight.fight_randomseed = seed;
    bool previewedTotem = false;
    ClientRun r = runClient(*w.registry, in, Play::kAutoSwitches, [&](CFightData& f, int step) {
      if (step == 40 && f.soldierAttackListIndex < f.soldierAttackList.size())
        previewedTotem = f.soldierAttackList[f.soldierAttackListIndex]->isTotem();
    });
    EXPECT_TRUE(previewedTotem) << seed << ": the case this fight is kept for";
    server::HostVerdict v = server::replayFight(r.file);
    EXPECT_EQ(v.result.check_result, 0u) << seed;
    EXPECT_EQ(v.sides, r.file.report.fight_info_list) << seed;
  }
}

// A totem stays on the field after its camp is beaten, so the round goes on for it; once
// the fight is decided a cast on request does nothing, as the host's replay, which stops
// there, expects.
TEST(WholeFight, NoCastOnRequestOnceTheFightIsDecided) {
  World w(kWholeData, false);
  HostFight in = loadFight("fight_arena.json");
  in.fight.fight_randomseed = 2;
  int casts = 0;
  ClientRun r = runClient(*w.registry, in, Play::kAutoSwitches, [&](CFightData& f, int) {
    if (!f.checkEnd()) return;
    for (const auto& s : f.soldierList) {
      if (!s->isTotem() || !s->checkTotemSkill()) continue;
      const std::size_t orders = f.orderList.size();
      std::optional<server::FightLogs> logs = f.useTotemSkill(*s);
      ASSERT_TRUE(logs);
      EXPECT_TRUE(logs->empty());
      EXPECT_EQ(f.orderList.size(), orders);
      ++casts;
    }
  });
  EXPECT_GT(casts, 0) << "the case this fight is kept for: a ready totem after the end";
  server::HostVerdict v = server::replayFight(r.file);
  EXPECT_EQ(v.result.check_result, 0u);
  EXPECT_EQ(v.sides, r.file.report.fight_info_list);
}

TEST(WholeFight, TamperedReportsAreRefused) {
  World w(kWholeData, false);
  ClientRun r = runClient(*w.registry, loadFight("fight_copy.json"), Play::kTotemsOnRequest);
  auto firstFighter = [](trans::PQCommonFightClientEnd& rep) -> trans::SFightSoldierSimple& {
    return rep.fight_info_list.at(0).soldier_list.at(0);
  };
  std::uint32_t aTotem = 0;
  std::uint32_t notTotem = 0;
  for (const auto& s : r.file.report.fight_info_list)
    for (const auto& x : s.soldier_list) (x.attr == tc::kAttrTotem ? aTotem : notTotem) = x.guid;
  struct Tamper {
    const char* what;
    std::function<void(trans::PQCommonFightClientEnd&)> change;
  };
  const Tamper tampers[] = {
      {"an hp changed", [&](auto& rep) { firstFighter(rep).hp += 1; }},
      {"a fighter left out",
       [](auto& rep) {
         rep.fight_info_list.at(0).soldier_list.erase(
             rep.fight_info_list.at(0).soldier_list.begin());
       }},
      {"a side left out", [](auto& rep) { rep.fight_info_list.pop_back(); }},
      {"a guid named twice",
       [&](auto& rep) { rep.fight_info_list.at(0).soldier_list.push_back(firstFighter(rep)); }},
      {"an unknown guid",
       [](auto& rep) {
         trans::SFightSoldierSimple ghost;
         ghost.guid = 4242;
         rep.fight_info_list.at(0).soldier_list.push_back(ghost);
       }},
      {"no end sides", [](auto& rep) { rep.fight_info_list.clear(); }},
      {"orders cut short", [](auto& rep) { rep.order_list.resize(rep.order_list.size() / 2); }},
      {"no orders", [](auto& rep) { rep.order_list.clear(); }},
      {"a cast by a fighter that is no totem",
       [&](auto& rep) {
         trans::SFightOrder cast;
         cast.guid = notTotem;
         rep.order_list.insert(rep.order_list.begin() + 3, cast);
       }},
      {"a cast by a totem that is not ready",
       [&](auto& rep) {
         trans::SFightOrder cast;
         cast.guid = aTotem;
         rep.order_list.insert(rep.order_list.begin() + 1, cast);
       }},
      {"the report of another fight", [](auto& rep) { rep.fight_id += 1; }},
  };
  for (const Tamper& t : tampers) {
    HostFight bad = r.file;
    t.change(bad.report);
    EXPECT_EQ(replayOnHost(bad).result.check_result, trans::err::kErrFightCheck) << t.what;
  }
  // entries left over after the end are not read
  HostFight extra = r.file;
  extra.report.order_list.push_back(trans::SFightOrder{aTotem, 1, 1});
  EXPECT_EQ(replayOnHost(extra).result.check_result, 0u);
  // whatever the client claims as winner, the host gives its own replay's result
  HostFight claim = r.file;
  claim.report.win_camp = 3 - claim.report.win_camp;
  server::HostVerdict v = replayOnHost(claim);
  EXPECT_EQ(v.result.check_result, 0u);
  EXPECT_EQ(v.result.win_camp, r.file.report.win_camp);
}

TEST(WholeFight, LoggingChangesNothing) {
  World quiet(kWholeData, false);
  World loud(kWholeData, true);
  for (const char* name : kFixtures) {
    ClientRun a = runClient(*quiet.registry, loadFight(name), Play::kTotemsOnRequest);
    ClientRun b = runClient(*loud.registry, loadFight(name), Play::kTotemsOnRequest);
    EXPECT_EQ(core::table2json(a.summary), core::table2json(b.summary)) << name;
  }
  EXPECT_TRUE(quiet.fightLines.empty());
  EXPECT_GT(loud.fightLines.size(), 100u);
}

TEST(WholeFight, SaveAndRestoreInMidFightChangesNothing) {
  for (const char* name : kFixtures) {
    World w(kWholeData, false);
    HostFight in = loadFight(name);
    ClientRun straight = runClient(*w.registry, in, Play::kLeftAuto);
    for (int cut : {1, 9, 33}) {
      // Play to the cut in one world, save, restore in a fresh one and play on there.
      std::map<std::uint32_t, trans::CFightData> saved;
      {
        World first(kWholeData, false);
        runClient(*first.registry, in, Play::kLeftAuto, [&](CFightData&, int step) {
          if (step == cut) saved = first.registry->GetFightData();
        });
      }
      ASSERT_EQ(saved.size(), 1u) << name << " cut " << cut;
      World second(kWholeData, false);
      second.registry->SetFightData(&saved);
      CFightData* f = second.registry->find(in.fight.fight_id);
      ASSERT_TRUE(f);
      for (const auto& s : f->soldierList) EXPECT_EQ(f->refOf(*s).get(), s.get());
      for (const auto& s : f->soldierAttackList) {
        EXPECT_EQ(f->findSoldier(s->guid), s.get())
            << "the turn list holds the sides' own fighters";
      }
      while (!f->checkEnd() && f->round <= f->getFightMaxRound()) {
        f->roundSkill();
        f->roundSkillSoldier();
      }
      EXPECT_EQ(server::clientReport(*f).fight_info_list, straight.file.report.fight_info_list)
          << name << " cut " << cut;
      EXPECT_EQ(f->orderList, straight.file.report.order_list) << name << " cut " << cut;
      EXPECT_EQ(f->fightEndInfo, straight.file.report.fightEndInfo) << name << " cut " << cut;
    }
  }
}

// A whole automatic run (the benchmark's, both camps automatic) ends where the client's
// loop of steps and previews ends, seed for seed.
TEST(WholeFight, AutoFightEndsWhereStepsAndPreviewsEnd) {
  World w(kWholeData, false);
  for (const char* name : kFixtures) {
    HostFight in = loadFight(name);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      auto play = [&](bool whole) {
        CFightData& f = w.registry->initFight(1, trans::SInteger{seed});
        server::buildFight(f, in.fight);
        playBothCampsAuto(f, whole);
        trans::PQCommonFightClientEnd r = server::clientReport(f);
        return std::pair(trans::encode(r), f.fightSeed.value);
      };
      auto steps = play(false);
      EXPECT_EQ(play(true), steps) << name << " seed " << seed;
    }
  }
}

// A fight started again under its id reuses the fight object and the fighters of the
// fight before: it must play exactly as on a new object.
TEST(WholeFight, AFightStartedAgainUnderItsIdPlaysAsANewOne) {
  World w(kWholeData, false);
  for (const char* name : kFixtures) {
    HostFight in = loadFight(name);
    auto play = [&](std::uint32_t seed) {
      CFightData& f = w.registry->initFight(1, trans::SInteger{seed});
      server::buildFight(f, in.fight);
      playBothCampsAuto(f, true);
      return std::pair(trans::encode(server::clientReport(f)), f.fightSeed.value);
    };
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      w.registry->delFight(1);
      auto fresh = play(seed);
      play(seed + 500);
      EXPECT_EQ(play(seed), fresh) << name << " seed " << seed;
    }
  }
}

TEST(WholeFight, PreviewsLeaveTheSeedAsTheyFoundIt) {
  World w(kWholeData, false);
  HostFight in = loadFight("fight_copy.json");
  CFightData& f = w.registry->initFight(1, trans::SInteger{in.fight.fight_randomseed});
  server::buildFight(f, in.fight);
  f.setAutoFight(1, tc::kFightLeft);
  int previews = 0;
  while (!f.checkEnd() && f.round <= f.getFightMaxRound()) {
    f.roundSkill();
    std::uint32_t before = f.fightSeed.value;
    std::uint32_t index = f.soldierAttackListIndex;
    trans::SFightSkillObject p = f.roundSkillSoldier();
    if (p.order.guid != 0 && f.soldierAttackListIndex == index) {
      EXPECT_EQ(f.fightSeed.value, before) << "round " << f.round;
      ++previews;
    }
  }
  EXPECT_GT(previews, 10);
}

}  // namespace
}  // namespace battle_test

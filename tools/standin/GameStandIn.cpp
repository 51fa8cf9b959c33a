#include "GameStandIn.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ActivityAnswers.h"
#include "ArenaAnswers.h"
#include "CopyAnswers.h"
#include "CopyBossAnswers.h"
#include "EquipAnswers.h"
#include "PaperAnswers.h"
#include "ProductionAnswers.h"
#include "RankAnswers.h"
#include "SoldierAnswers.h"
#include "StandInWeb.h"
#include "StoreAnswers.h"
#include "TaskAnswers.h"
#include "TotemTempleAnswers.h"
#include "TrialTombAnswers.h"
#include "server/JsonLoad.h"
#include "trans/Zlib.h"

namespace standin {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::uint32_t now() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace

std::uint32_t GameStandIn::openTimeFor(std::int64_t startSeconds) {
  // The client reads dates in the machine's zone, the stand-in runs beside it: 10:00 of the
  // local date two game days before. Game days turn at 06:00, so before 06:00 the game's
  // today is still the calendar's yesterday.
  const std::time_t start = static_cast<std::time_t>(startSeconds - kGameDayTurn);
  std::tm tm{};
  localtime_r(&start, &tm);
  tm.tm_mday -= 2;
  tm.tm_hour = 10;
  tm.tm_min = 0;
  tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&tm));
}

GameStandIn::GameStandIn(std::string dataDir, std::string issuedFile, LogLine log, std::uint16_t port)
    : dataDir_(std::move(dataDir)),
      issuedFile_(std::move(issuedFile)),
      log_(std::move(log)),
      wire_(port),
      tables_((fs::path(dataDir_).parent_path().parent_path() / "res").string(),
              [this](const std::string& line) { say(line); }) {
  wire_.onRequest = [this](testing_support::StandInGameServer&, const trans::AnyMessage& m) { onRequest(m); };
  openTime_ = openTimeFor(now());
  // The boss resets cost what the client's design rows say (the packaged tables beside demo/).
  resetPrices_ = resetPricesFromFile((fs::path(dataDir_).parent_path().parent_path() / "res/xls/Level.json").string());
}

void GameStandIn::onLogin(const trans::PQSystemLogin& q) {
  const std::uint32_t issued = issuedSession(issuedFile_, q.role_id);
  if (q.role_id == 0 || issued == 0 || issued != q.session) {
    say("PQSystemLogin role " + std::to_string(q.role_id) + ": refused (no such login issued)");
    role_ = session_ = 0;
    wire_.dropClient();
    return;
  }
  auto roles = server::decodeJson(readFile(fs::path(dataDir_) / "roles.json"));
  const std::string profile = roles ? roles->get(std::to_string(q.role_id)).stringOr("") : std::string();
  std::optional<core::Value> record;
  if (!profile.empty() && profile.find('/') == std::string::npos && profile.find("..") == std::string::npos) {
    record = server::decodeJson(readFile(fs::path(dataDir_) / profile));
  }
  std::optional<trans::AnyMessage> user;
  if (record) user.emplace(trans::AnyMessage::fromValue("SUserData", *record));
  if (!user || !user->data()) {
    say("PQSystemLogin role " + std::to_string(q.role_id) + ": no readable profile; refused");
    wire_.dropClient();
    return;
  }
  // A profile gives each building's last collection as seconds before the login, so a
  // demo account's stores fill the same way whenever it logs in.
  auto& userData = *static_cast<trans::SUserData*>(user->data());
  const std::uint32_t loginTime = now();
  for (trans::SUserBuilding& b : userData.building_list) {
    std::uint32_t& t = b.ext.time_point;
    if (t != 0) t = t < loginTime ? loginTime - t : 0;
  }
  role_ = q.role_id;
  session_ = q.session;
  tasks_ = {userData.task_map, userData.task_log_map, userData.day_task_reward_list};
  user_ = userData;
  altar_ = {};
  fights_ = {};
  {
    auto arenaFile = server::decodeJson(readFile(fs::path(dataDir_) / "arena.json"));
    arena_ = loadArena(arenaFile ? &*arenaFile : nullptr, role_, loginTime);
  }
  {
    auto auctionFile = server::decodeJson(readFile(fs::path(dataDir_) / "auction.json"));
    auction_ = loadAuction(auctionFile ? &*auctionFile : nullptr, loginTime);
  }
  chat_.players.clear();  // one client at a time: the one logging in
  chat_.join(role_, userData.simple.name, userData.simple.team_level, userData.other.purview);
  wire_.nextOrder = 1;  // a new login counts its server orders anew
  trans::PRSystemLogin r;
  r.role_id = role_;
  r.session = session_;
  r.server_time = now();
  r.open_time = openTime_;
  r.minuteswest = -480;
  wire_.sendUnordered(r);
  trans::PRUserData d;
  d.role_id = role_;
  d.session = session_;
  d.data = trans::zlib::compressRecord(userData);
  wire_.sendOrdered(d);
  say("PQSystemLogin role " + std::to_string(role_) + ": admitted; PRSystemLogin, PRUserData from " + profile);
}

void GameStandIn::onRequest(const trans::AnyMessage& m) {
  const std::string name(m.name());
  if (const auto* q = m.as<trans::PQSystemLogin>()) return onLogin(*q);
  const trans::SMsgHead* head = m.head();
  if (role_ == 0 || !head || head->role_id != role_ || head->session != session_) {
    say(name + ": ignored (not the admitted role and session)");
    return;
  }
  if (m.as<trans::PQSystemPing>()) {
    trans::PRSystemPing r;
    r.server_time = now();
    wire_.sendUnordered(r);
    say(name + ": PRSystemPing");
  } else if (m.as<trans::PQSystemGetOpenTime>()) {
    trans::PRSystemGetOpenTime r;
    r.open_time = openTime_;
    wire_.sendOrdered(r);
    say(name + ": PRSystemGetOpenTime");
  } else if (m.as<trans::PQSystemSessionCheck>()) {
    wire_.sendUnordered(trans::PRSystemSessionCheck{});
    say(name + ": PRSystemSessionCheck");
  } else if (const auto* v = m.as<trans::PQVarSet>()) {
    vars_[v->var_key] = v->var_value;
    trans::PRVarSet r;
    r.set_type = v->set_type;
    r.var_key = v->var_key;
    r.var_value = v->var_value;
    r.timelimit = v->timelimit;
    wire_.sendOrdered(r);
    say(name + " " + v->var_key + " = " + std::to_string(v->var_value) + ": PRVarSet");
  } else if (answerTask(m, tasks_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerArena(m, arena_, user_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerArenaFight(m, arena_, user_, role_, fights_, tables_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerTotemTemple(wire_, m, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerCopy(wire_, m, dataDir_, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerCopyBoss(wire_, m, user_, now(), [this](const std::string& line) { say(line); }, resetPrices_)) {
  } else if (answerTrialTombFight(wire_, m, user_, role_, fights_, tables_, [this](const std::string& line) { say(line); })) {
  } else if (answerFight(wire_, m, fights_, tables_, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerTrialTomb(wire_, m, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerProduction(wire_, m, user_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerEquip(wire_, m, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerPaper(wire_, m, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerSoldier(wire_, m, user_, [this](const std::string& line) { say(line); })) {
  } else if (answerAltar(wire_, m, altar_, user_, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerAuction(wire_, m, auction_, user_, (fs::path(dataDir_).parent_path().parent_path() / "res/xls").string(),
                           now(), [this](const std::string& line) { say(line); })) {
  } else if (answerStore(wire_, m, user_, (fs::path(dataDir_).parent_path().parent_path() / "res/xls").string(),
                         [this](const std::string& line) { say(line); })) {
  } else if (answerRank(wire_, m, dataDir_, user_, role_, [this](const std::string& line) { say(line); })) {
  } else if (answerTreeFight(m, trees_, dataDir_, role_, user_, fights_, tables_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerTree(m, trees_, dataDir_, role_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerActivity(wire_, m, dataDir_, user_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerOpenTarget(wire_, m, user_, tables_, openTime_, now(),
                              [this](const std::string& line) { say(line); })) {
  } else if (answerGuild(m, guilds_, dataDir_, user_, role_, wire_, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerChat(chat_, role_, m, [this](std::uint32_t to, const trans::AnyMessage& r) {
               if (to == role_) wire_.sendRaw(trans::encodeFrame(r));
             })) {
    say(name + ": chat answered");
  } else {
    say(name + ": no answer here");
  }
}

}  // namespace standin

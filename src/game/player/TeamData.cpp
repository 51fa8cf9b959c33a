/*
 * Connects the team record in gameData and the on/off device settings to commands, replies and
 * storage. The constructor binds commands that build a request and send it, takes two server
 * replies, and installs one listener that rechecks the avatar. The record functions are static and
 * read the shared gameData, so those that use `simple()` must cope with it being null. Settings
 * are read from local storage on first use, and a write stores the whole table again.
 */
#include "game/player/TeamData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/NotificationData.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/LocalDataMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/SoundMgr.h"
#include "trans/AnyMessage.h"

namespace game {

namespace {
// loadSettings fills only keys already in the table, so a name missing here would be written by
// setSettingValue but not restored on the next run.
const char* const kSettingNames[] = {"activity", "music", "sound", "store", "strength_full", "strength_get"};
constexpr std::uint32_t kStrengthItems[] = {60, 61};
constexpr std::uint32_t kChangeNameCost = 100;
}  // namespace

TeamData& teamData() { return core::use<TeamData>(); }

TeamData::TeamData(ReplyTable& call) {
  for (const char* name : kSettingNames) settings_[name] = true;
  // getForumUrl needs the "default" entry for names not listed here. Keys are matched
  // case-sensitively.
  FORUM_URLS = {{"360", ""}, {"91", ""}, {"KY", ""}, {"PP", ""}, {"TB", ""},
                {"XM", ""},  {"XY", ""}, {"uc", ""}, {"default", ""}};
  // One handler serves both events, and it is kept as a member because the destructor must pass
  // the same one to removeListener.
  check_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) { checkAvatar(); });
  core::eventMgr().addListener(core::EventType::UserDataLoaded, check_);
  core::eventMgr().addListener(core::EventType::SceneShow, check_);

  auto& cmd = core::command();
  // The local name stays as it is here; TeamRename writes it when the reply arrives. A missing or
  // non-string argument sends an empty name.
  cmd.bind("team rename", [](const core::Command::Args& a) {
    trans::PQTeamChangeName q;
    q.name = !a.empty() && a[0].isString() ? a[0].asString() : "";
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("team avatar change", [](const core::Command::Args& a) {
    auto* simple = gameData().simple();
    if (!simple || a.empty() || !a[0].isNumber()) return core::Value();
    // Clamping keeps an out-of-range id from wrapping into another valid one: 70000 becomes 65535,
    // where a bare cast would give 4464.
    const auto id = static_cast<std::uint16_t>(std::clamp<std::int64_t>(a[0].asInt(), 0, 65535));
    if (id == simple->avatar) return core::Value();
    // The record changes before the event and the request, so listeners already read the new
    // avatar, and a repeat of the same id stops at the test above.
    simple->avatar = id;
    core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
    trans::PQTeamChangeAvatar q;
    q.avatar = id;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("team levelup", [](const core::Command::Args&) {
    incomingDispatch().sentTimeoutMsg(trans::PQTeamLevelUp{});
    return core::Value();
  });
  cmd.bind("team cdkey take", [](const core::Command::Args& a) {
    trans::PQPresentGlobalTake q;
    q.code = !a.empty() && a[0].isString() ? a[0].asString() : "";
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("user simple", [](const core::Command::Args& a) {
    trans::PQUserSimple q;
    // UserData::loadCache passes the role id here. The clamp keeps it within 32 bits, and no
    // number at all sends 0.
    q.target_id = !a.empty() && a[0].isNumber()
                      ? static_cast<std::uint32_t>(std::clamp<std::int64_t>(a[0].asInt(), 0, 4294967295LL))
                      : 0;
    session().send_msg(q);
    return core::Value();
  });

  call.on<trans::PRTeamAvatarAdd>([](const trans::PRTeamAvatarAdd& r) {
    // The reply replaces the whole list rather than adding to it; checkOwnAvatar reads this list.
    gameData().user.team.avatar_cj_list = r.all_list;
    core::eventMgr().dispatch(core::EventType::TeamAvatarAdd, trans::toValue(r));
  });
  call.on<trans::PRPresentGlobalTake>([](const trans::PRPresentGlobalTake& r) {
    answerWaited(trans::AnyMessage(r));
    core::eventMgr().dispatch(core::EventType::TeamCDKeyTakeRusult, trans::toValue(r));
  });
}

// Services may already be gone at shutdown, so each is looked up rather than required. The names
// unbound must match those bound in the constructor.
TeamData::~TeamData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserDataLoaded, check_);
    events->removeListener(core::EventType::SceneShow, check_);
  }
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : {"team rename", "team avatar change", "team levelup", "team cdkey take", "user simple"})
      cmd->unbind(name);
  }
}

trans::STeamInfo& TeamData::getData() { return gameData().user.team; }

std::string TeamData::getForumUrl() const {
  const core::Value& platform = core::config().platform;
  const std::string name = platform.isObject() ? platform.get("name").stringOr("") : "";
  auto it = FORUM_URLS.find(name);
  if (it == FORUM_URLS.end()) it = FORUM_URLS.find("default");
  return it == FORUM_URLS.end() ? std::string() : it->second;
}

std::uint32_t TeamData::getChangeNameCount() { return getData().change_name_count; }
void TeamData::addChangeNameCount() { ++getData().change_name_count; }
// The first rename is free and later ones cost 100. TeamRename raises the count on each applied
// rename reply.
std::uint32_t TeamData::getChangeNameCost() { return getChangeNameCount() == 0 ? 0 : kChangeNameCost; }

std::string TeamData::getAvatarUrl(const server::AvatarRecord* row) {
  // A null row, a missing image or one not above 0 falls back to the default. The cast to an
  // integer below matters because to_string of a double would put "20001.000000" into the path.
  const double image = row && row->avatar.value_or(0) > 0 ? *row->avatar : kDefaultAvatarImage;
  return "image/icon/avatar/" + std::to_string(static_cast<std::int64_t>(image)) + ".png";
}

std::string TeamData::getAvatarUrlById(std::uint32_t avatarId) {
  return getAvatarUrl(server::findAvatar(avatarId).get());
}

bool TeamData::checkOwnAvatar(std::uint32_t avatarId) {
  auto row = server::findAvatar(avatarId);
  if (!row) return false;
  // Only AVATAR_CHENGJIU avatars need an entry in the team's list; a known avatar of another type
  // counts as owned.
  if (row->type.value_or(0) != AVATAR_CHENGJIU) return true;
  const std::int64_t now = gameData().getServerTime();
  for (const auto& e : getData().avatar_cj_list) {
    // The second number is the expiry in server time, 0 meaning none. With now = 1000, entries of
    // 0 and 1001 pass and 1000 has already expired.
    if (e.first == avatarId && (e.second == 0 || e.second > now)) return true;
  }
  return false;
}

void TeamData::checkAvatar() {
  // Before login and after logout there is no team record to check.
  const auto* simple = gameData().simple();
  if (!gameData().loaded() || !simple) return;
  // Falls back to avatar 1. The command ignores an id that is already set, so repeated checks send
  // nothing more even if avatar 1 itself fails the test.
  if (!checkOwnAvatar(simple->avatar)) core::command().run("team avatar change", {std::int64_t{1}});
}

// Entries without expiry come first, then the later expiry before the sooner: 0, 900, 500. Equal
// entries compare false both ways, as std::sort requires.
bool TeamData::avatarSortFunc(const trans::S2UInt32& a, const trans::S2UInt32& b) {
  if ((a.second == 0) != (b.second == 0)) return a.second == 0;
  if (a.second == 0) return false;
  return a.second > b.second;
}

bool TeamData::checkCanAddStrength(std::optional<std::uint32_t> itemId) {
  // Items other than the stamina items pass at once; a call without an item goes on to the cap
  // test.
  if (itemId && std::find(std::begin(kStrengthItems), std::end(kStrengthItems), *itemId) ==
                    std::end(kStrengthItems))
    return true;
  const auto* simple = gameData().simple();
  if (!simple) return true;
  const std::uint32_t level =
      std::min<std::uint32_t>(simple->team_level, static_cast<std::uint32_t>(core::config().MAX_LEVEL));
  auto row = server::findLevel(level);
  const double cap = row ? row->strength.value_or(0) : 0;
  // Reaching the cap already refuses: with a cap of 120, 119 passes and 120 does not. The amount
  // to be added is not considered, so an accepted item may lift stamina above the cap. A refusal
  // also shows the message box, so callers need not.
  if (simple->strength >= cap) {
    manager::messageBoxes().showMsgBox(kTooMuchStrength);
    return false;
  }
  return true;
}

void TeamData::loadSettings() const {
  // Set before reading, so missing or unreadable storage leaves the defaults and is not read again
  // on every lookup.
  hasInit_ = true;
  auto text = manager::localDataMgr().load_string(0, kSettingKey);
  if (!text) return;
  // With exceptions turned off, bad text comes back as a discarded value instead of throwing.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    core::logMgr().error("team_setting: stored settings are not a JSON object; defaults kept");
    return;
  }
  // Walking the table rather than the JSON ignores foreign members, such as the "hasInit" that
  // settingsJson adds. A member of the wrong type keeps its default and the rest still load.
  for (auto& [key, on] : settings_) {
    auto it = json.find(key);
    if (it == json.end()) continue;
    if (!it->is_boolean()) {
      core::logMgr().error("team_setting: member is not true or false:", key);
      continue;
    }
    on = it->get<bool>();
  }
}

bool TeamData::getSettingValue(std::string_view key) const {
  if (!hasInit_) loadSettings();
  auto it = settings_.find(key);
  // An unknown key reads as off.
  return it != settings_.end() && it->second;
}

std::string TeamData::settingsJson() const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, on] : settings_) j[key] = on;
  j["hasInit"] = hasInit_;
  return j.dump();
}

void TeamData::setSettingValue(std::string_view key, bool value) {
  // A write never loses what is stored: the stored table is read first.
  if (!hasInit_) loadSettings();
  settings_[std::string(key)] = value;
  manager::localDataMgr().save_string(0, kSettingKey, settingsJson());
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) {
    // Only switching "sound" off acts at once, by stopping running effects; "music" is passed on
    // both ways.
    if (key == "sound" && !value) sound->stopAllEffects();
    if (key == "music") sound->enableSceneMusic(value);
  }
  // Runs after the table is updated and stored, so a setting read from there has its new value.
  if (auto* notes = core::Services::current().find<NotificationData>()) notes->saveData();
}

}  // namespace game

/*
 * Answers questions about the learned profession from the design tables and the player record, and
 * turns the server's crafting replies into record updates and events. Most queries start from the
 * profession id in the record; an id of 0 or one without a row gives a null row, which the other
 * queries here turn into 0, an empty list, a refusal or an unreduced cost. The material replies
 * write the record first, then the copy port, and dispatch last, so listeners already find the new
 * list. Only the window state and the event list live in the instance; logout resets the former.
 */
#include "game/paper/PaperSkillData.h"

#include <algorithm>
#include <cmath>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "server/StaticDataMgr.h"
#include "server/tables/CopyTables.h"
#include "server/tables/ItemTables.h"
#include "trans/AnyMessage.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/Number.h"

namespace game {

namespace {

namespace E = core::EventType;

constexpr int kSmallToBig = 2;
constexpr int kNone = 0;
// Material points have a handful of levels; a reply naming a far one is bad data.
constexpr std::uint32_t kMaxCollectLevel = 64;

// Turns a design number into an unsigned 32-bit value, dropping any fraction (2.9 gives 2).
// Missing, negative, NaN and too large values all give 0; the range test must come before the
// cast, which is undefined for a double that does not fit.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v >= 0 && v <= 4294967295.0 ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace

// The row order matters: getLearnCost picks by position, so index 1 is plate with row 301 and
// index 4 is cloth with row 1.
const std::array<PaperSkillData::SkillDesc, 4> PaperSkillData::skill_desc{{
    {"plate", 4, 301, "板甲制作", "板甲", "采矿能力", "战士，圣骑士，死亡骑士"},
    {"mail", 3, 201, "锁甲制作", "锁甲", "采晶能力", "猎人、萨满"},
    {"leather", 2, 101, "皮甲制作", "皮甲", "制皮能力", "德鲁伊、潜行者、武僧"},
    {"cloth", 1, 1, "布甲制作", "布甲", "织布能力", "法师、牧师、术士"},
}};

PaperSkillData::PaperSkillData(ReplyTable& call) {
  call.on<trans::PRPaperCreate>(&PaperSkillData::onPaperCreate);
  call.on<trans::PRPaperCopyMaterial>(&PaperSkillData::onCopyMaterial);
  call.on<trans::PRPaperCopyMaterialPoint>(&PaperSkillData::onCopyMaterialPoint);
  call.on<trans::PRPaperCollect>([](const trans::PRPaperCollect&) {});
  // The handler holds a bare this, so the destructor has to take it off the event manager before
  // the object goes.
  events_.emplace_back(E::UserLogout,
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); }));
  core::eventMgr().addList(events_);
}

PaperSkillData::~PaperSkillData() {
  // The services root or the event manager may already be gone at shutdown; either one missing
  // ends the clean-up quietly.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
}

void PaperSkillData::clear() {
  select_to_learn = 0;
  star_position = {};
  level_up_star = level_up_money = 0;
  wins.clear();
  openPopType = closePopType = kSmallToBig;
}

void PaperSkillData::setWinShow(const std::string& name, bool shown) {
  if (shown) wins.insert(name);
  else wins.erase(name);
  // Only the first window to open and the last to close get the scaling. With one window shown the
  // pair is open 0, close 2; with two, both are 0.
  openPopType = wins.empty() ? kSmallToBig : kNone;
  closePopType = wins.size() == 1 ? kSmallToBig : kNone;
}

std::uint32_t PaperSkillData::getLearnCost(int index) {
  // A bad index or a missing row gives kNoCost, which stays distinct from the 0 of a row whose
  // cost cell is empty.
  if (index < 1 || index > static_cast<int>(skill_desc.size())) return kNoCost;
  server::PaperSkillPtr row = server::findPaperSkill(skill_desc[static_cast<std::size_t>(index - 1)].skill_id);
  return row ? whole(row->level_up_star) : kNoCost;
}

std::uint32_t PaperSkillData::getSkillId() { return gameData().user.other.paper_skill; }

server::PaperSkillPtr PaperSkillData::getJSkill() {
  const std::uint32_t id = getSkillId();
  return id ? server::findPaperSkill(id) : nullptr;
}

server::PaperSkillPtr PaperSkillData::getNextJSkill(const server::PaperSkillRecord& row) {
  return server::nextPaperSkill(row.id);
}

std::uint32_t PaperSkillData::getPaperSkillType() {
  server::PaperSkillPtr row = getJSkill();
  return row ? whole(row->skill_type) : 0;
}

std::vector<server::PaperCreatePtr> PaperSkillData::getPaperList() {
  std::vector<server::PaperCreatePtr> out;
  server::PaperSkillPtr skill = getJSkill();
  if (!skill) return out;
  const std::uint32_t type = whole(skill->skill_type);
  // The list reaches one level past the learned limit, while canCreate does not. With a limit of
  // 20, a product of level 21 is listed but cannot be made, and one of level 22 is left out.
  const double limit = skill->paper_level_limit.value_or(0) + 1;
  auto table = server::GetDataList<server::PaperCreateTable>();
  for (const auto& [key, listed] : *table) {
    server::PaperCreatePtr row = server::findPaperCreate(listed->item_id);  // empty cells filled
    if (!row) continue;
    const std::uint32_t kind = whole(row->skill_type);
    // Kind 0 belongs to no single profession and is listed whatever its level.
    if (kind == 0 || (kind == type && row->level_limit.value_or(0) <= limit)) out.push_back(row);
  }
  return out;
}

const PaperSkillData::SkillDesc* PaperSkillData::getData(std::uint32_t equipType) {
  for (const SkillDesc& d : skill_desc)
    if (d.equip_type == equipType) return &d;
  return nullptr;
}

std::pair<std::string, std::string> PaperSkillData::getSkillName(std::uint32_t equipType) {
  const SkillDesc* d = getData(equipType);
  return d ? std::pair<std::string, std::string>{d->title, d->title_short} : std::pair<std::string, std::string>{};
}

std::string PaperSkillData::getAbility(std::uint32_t equipType) {
  const SkillDesc* d = getData(equipType);
  return d ? d->ability : "";
}

std::int64_t PaperSkillData::getBaseActiveScoreLimit() {
  server::GlobalPtr row = server::findGlobal("base_active_score_limit");
  if (!row || !row->data) return 0;
  return static_cast<std::int64_t>(core::toMyNumber(*row->data).value_or(0));
}

std::int64_t PaperSkillData::getCollectCost(std::uint32_t collectLevel) {
  server::CopyMaterialPtr row = server::findCopyMaterial(collectLevel);
  return row ? whole(row->active_score) : 0;
}

std::int64_t PaperSkillData::forgetCost(std::int64_t level) {
  // Level 10 costs 10 x 200 = 2000, the same as the flat price above it, so the cost never drops
  // as the level rises; a negative level costs 0.
  return level > 10 ? kForgetTop : kForgetPerLevel * std::max<std::int64_t>(level, 0);
}

std::int64_t PaperSkillData::createCost(double activeScore, double reduce) {
  // In whole ten-thousandths, so 101 x 8500 / 10000 rounds up exactly.
  const auto score = static_cast<std::int64_t>(std::max(activeScore, 0.0));
  // The clamp keeps the remaining share within 0 to 10000, so the cost is never negative. A score
  // of 101 with a reduce of 1500 keeps 8500: 858500 + 9999 = 868499, which divides down to 86.
  const auto keep = 10000 - static_cast<std::int64_t>(std::clamp(reduce, 0.0, 10000.0));
  return (score * keep + 9999) / 10000;
}

std::int64_t PaperSkillData::createCostOf(const server::PaperCreateRecord& product) {
  server::PaperSkillPtr skill = getJSkill();
  // Without a learned profession there is no reduction and the full score is the cost.
  return createCost(product.active_score.value_or(0), skill ? skill->create_cost_reduce.value_or(0) : 0);
}

bool PaperSkillData::canCreate(const server::PaperCreateRecord& product) {
  server::PaperSkillPtr skill = getJSkill();
  if (!skill) return false;
  if (product.level_limit.value_or(0) > skill->paper_level_limit.value_or(0)) return false;
  return CoinData::getCoinByCate(trans::consts::kCoinActiveScore) >= createCostOf(product);
}

void PaperSkillData::onPaperCreate(const trans::PRPaperCreate& r) {
  // The making asked ends on the ledger; one whose wait ran out is still made, and the
  // making window, where open, shows it.
  if (!answerWaited(trans::AnyMessage(r)))
    core::logMgr().log("net", "PRPaperCreate: no making waited for it");
  // The event must follow the ledger's answer: PaperCreateUI::onCreated frees its button only once
  // the window's making id has been cleared.
  core::eventMgr().dispatch(E::PaperCreate);
}

void PaperSkillData::onCopyMaterial(const trans::PRPaperCopyMaterial& r) {
  auto list = r.material_list;
  if (list.size() > kMaxCollectLevel) {
    core::logMgr().log("net", "PRPaperCopyMaterial: " + std::to_string(list.size()) + " points, kept " +
                                  std::to_string(kMaxCollectLevel));
    list.resize(kMaxCollectLevel);
  }
  gameData().user.copy_material_list = list;
  ports::copyPort().setMaterialList(list);
  core::eventMgr().dispatch(E::UpdateMaterial);
}

void PaperSkillData::onCopyMaterialPoint(const trans::PRPaperCopyMaterialPoint& r) {
  const std::uint32_t level = r.info.collect_level;
  // The level becomes both a list size and an index, so it is checked before either use: 0 would
  // index before the start, and a huge one would grow the list without bound.
  if (level < 1 || level > kMaxCollectLevel) {
    core::logMgr().log("net", "PRPaperCopyMaterialPoint: no material point of level " + std::to_string(level) +
                                  "; skipped");
    return;
  }
  auto& list = gameData().user.copy_material_list;
  // Position n holds level n; points not heard of yet stand empty in between.
  while (list.size() < level) {
    // With two entries held and level 5 reported, this adds empty points 3, 4 and 5, and the last
    // is then overwritten by the reply.
    trans::SUserCopyMaterial empty;
    empty.collect_level = static_cast<std::uint32_t>(list.size() + 1);
    list.push_back(empty);
  }
  list[level - 1] = r.info;
  // The port gets the whole list, while the event carries just the changed point.
  ports::copyPort().setMaterialList(list);
  core::eventMgr().dispatch(E::UpdateMaterialPoint, trans::toValue(r.info));
}

PaperSkillData& paperSkillData() { return core::use<PaperSkillData>(); }

}  // namespace game

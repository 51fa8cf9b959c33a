/*
 * Answers where an item or currency can be obtained by filtering a design table, then testing,
 * describing and opening each place that a row names. showByData keeps the request in the shared
 * object before it opens the window. Texts and attempt counts are worked out per row, and both go
 * through cheakOpen first, so one opening rule decides what they show. goToFinsh acts on a chosen
 * row, and for the totem and soldier windows it also reads the stored item_id, so the request must
 * be set before that jump. The skill-book return is a small state machine driven by scene events
 * and the public flags.
 */
#include "game/player/AlteractData.h"

#include <fmt/format.h>

#include <charconv>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/OpenFuncData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/PopMgr.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;

namespace {

// An absent number reads as 0, so a row without open_type takes the same branch in cheakOpen as
// one that holds 0.
std::int64_t num(const server::Number& n) { return n ? static_cast<std::int64_t>(*n) : 0; }
bool present(const server::Text& t) { return t && !t->empty(); }

void show(const std::string& name, bool special = true) {
  if (special) {
    core::command().run("ui show", {name, std::int64_t{manager::SPECIAL}});
  } else {
    core::command().run("ui show", {name});
  }
}

// The copy of a copy row: kind and id.
std::pair<std::int64_t, std::int64_t> copyOf(const AlteractData::Row& row) {
  // link_data holds kind and copy id joined by a percent sign: "2%3011" gives {2, 3011}, while "2"
  // alone gives {2, 0}.
  auto parts = AlteractData::getArrStr(row.link_data.value_or(""));
  return {parts.size() > 0 ? parts[0] : 0, parts.size() > 1 ? parts[1] : 0};
}

std::uint32_t copyKind(std::int64_t kind) {
  // Kind 2 is the elite copy; any other number, including the 0 of missing data, counts as normal.
  return kind == 2 ? c::kCopyMopupTypeElite : c::kCopyMopupTypeNormal;
}

}  // namespace

AlteractData::AlteractData() {
  // The handler is kept in a member because removing the listener needs the same handler that was
  // registered. Constructing the object registers nothing yet.
  showUiByKey_ = core::EventMgr::handler(
      [this](const core::Value& d, const core::EventName&) { showUiByKey(d.stringOr("")); });
}

AlteractData::~AlteractData() {
  // The handler captures this, so it has to be off the event manager before the object goes. The
  // lookup may find no manager, in which case there is nothing to detach from.
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::SceneShow, showUiByKey_);
  }
}

// Splits on '%' and reads each piece as a decimal number. A piece that is empty, not numeric or
// too large keeps its place as 0: "5%%7" gives {5, 0, 7}. Positions therefore stay meaningful, and
// empty text still gives one element, {0}.
std::vector<std::int64_t> AlteractData::getArrStr(const std::string& text) {
  std::vector<std::int64_t> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('%', start);
    const std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    std::int64_t v = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), v);
    out.push_back(v);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::vector<AlteractData::RowPtr> AlteractData::getalterDatalist(std::uint32_t cate,
                                                                  std::optional<std::uint32_t> itemId,
                                                                  std::optional<std::uint32_t> itemType) {
  std::vector<RowPtr> out;
  auto table = server::GetDataList<server::AlternactsTable>();
  if (!table) return out;
  for (const auto& [key, row] : *table) {
    bool match = false;
    // Currencies match on category alone. For items a positive id wins over the type, and a
    // request with neither matches no row.
    if (cate != c::kCoinItem) {
      match = num(row->cate) == cate;
    } else if (itemId.value_or(0) > 0) {
      match = num(row->item_id) == *itemId;
    } else if (itemType.value_or(0) > 0) {
      match = num(row->item_type) == *itemType;
    }
    if (match) out.push_back(row);
  }
  return out;
}

bool AlteractData::canShow(std::uint32_t cate, std::optional<std::uint32_t> itemId,
                           std::optional<std::uint32_t> itemType) {
  const auto rows = getalterDatalist(cate, itemId, itemType);
  if (itemId.value_or(0) > 0) {
    // The type in the item table replaces the one the caller passed, so the soul stone test below
    // works for callers that give just an id. An unknown item leaves the caller's type as it was.
    if (auto item = server::findItem(*itemId)) itemType = static_cast<std::uint32_t>(item->type.value_or(0));
  }
  // This must come before the empty check: soul stones may open the window even when no design row
  // lists a source.
  if (itemType == c::kItemTypeSoulStone) return true;
  if (rows.empty()) return false;
  // Money sources also need team level 15; without a player record checkLevel answers false and
  // the window stays shut.
  if (cate == c::kCoinMoney) return gameData().checkLevel(15);
  return true;
}

void AlteractData::showByData(std::uint32_t c0, std::optional<std::uint32_t> itemId,
                              std::optional<std::uint32_t> itemType) {
  // A refused request returns before the fields change, so the previous request stays in place.
  if (!canShow(c0, itemId, itemType)) return;
  // The three fields are written before the window opens, so that it can already read the new
  // request.
  cate = c0;
  item_id = itemId;
  item_type = itemType;
  show(kWindow);
}

AlteractData::Open AlteractData::cheakOpen(const Row& row) {
  // Copy rows are judged by campaign progress alone, the copy and its area both being open; their
  // open_type and open_term are not looked at.
  if (num(row.link_type) == TYPE_COPY) {
    const auto [kind, copyId] = copyOf(row);
    auto& campaign = ports::campaignPort();
    const auto id = static_cast<std::uint32_t>(copyId);
    return {campaign.checkOpenCopyBy(id, copyKind(kind)) && campaign.checkOpenAreaBy(id), std::nullopt};
  }
  const std::int64_t type = num(row.open_type);
  const std::int64_t term = num(row.open_term);
  switch (type) {
    case 0:
      return {true, std::nullopt};
    case 1:
    case 2: {
      // The row's open_type is handed on unchanged as the check's own type. This is the one branch
      // that can return a reason, which getLinkDesc prefers over the row's own closed text.
      auto answer = OpenFuncData::checkIsOpen(static_cast<int>(type), static_cast<std::uint32_t>(term), false);
      if (!answer.open) return {false, answer.reason};
      std::int64_t icon = 0;
      const std::string text = row.icon.value_or("");
      std::from_chars(text.data(), text.data() + text.size(), icon);
      // Rows whose icon text reads as 10 stay closed through the first open day even after the
      // check above has passed: day 1 is closed, day 2 is open.
      if (icon == 10 && ports::activityPort().getCurOpenDay() <= 1) return {false, std::string("开服第一天不开放")};
      return {true, std::nullopt};
    }
    case 3:
      // A missing player record counts as level 0, so a row with term 20 stays closed until the
      // record is there and shows at least 20.
      return {gameData().getSimpleDataByKey("team_level").value_or(0) >= term, std::nullopt};
    case 5: {
      auto& tasks = ports::taskPort();
      const auto id = static_cast<std::uint32_t>(term);
      // Having accepted the task is enough here, whether it is still in hand or already in the
      // log. Types 6 and 7 below demand the log entry.
      return {tasks.getTask(id) || tasks.hasLogTask(id), std::nullopt};
    }
    case 6:
    case 7:
      return {ports::taskPort().hasLogTask(static_cast<std::uint32_t>(term)), std::nullopt};
    case 8:
      // Open just for the first recharge gift, and only until it has been claimed; any other item
      // with this type is closed.
      return {num(row.item_id) == kFirstRechargeGift && !ports::activityPort().hasGetedFR(), std::nullopt};
    default:
      return {false, std::nullopt};
  }
}

std::string AlteractData::getLinkDesc(const Row& row) {
  const Open open = cheakOpen(row);
  const std::int64_t link = num(row.link_type);
  if (open.open) {
    if (present(row.link_desc)) return *row.link_desc;
    switch (link) {
      case TYPE_COPY:
      case TYPE_FIGHT_TRIAL: return "点击进入";
      case TYPE_AREA_STORE:
      case TYPE_COMON_STORE: return "点击进入购买";
      case TYPE_RICHARGE: return "去充值";
      case TYPE_AREA: return "去竞技";
      default: return "未开启";
    }
  }
  // From here the place is closed. The text is chosen from the most specific to the most general:
  // the reason from the check, the row's own text, then a sentence built from the opening rule.
  if (open.reason && !open.reason->empty()) return *open.reason;
  if (present(row.undesc)) return *row.undesc;
  // Copy rows leave before the open_type switch because cheakOpen ignored that field for them, so
  // a text built from it could be misleading.
  if (link == TYPE_COPY) return "未开启";
  const std::int64_t term = num(row.open_term);
  switch (num(row.open_type)) {
    // With open_type 3 and open_term 20 this reads "战队20级开放".
    case 3: return fmt::format("战队{}级开放", term);
    case 5: return fmt::format("接受{}任务后开放", term);
    case 6: return fmt::format("完成{}任务后开放", term);
    case 8:
      // A claimed gift is closed as well, so it is told apart here from one that is not available.
      if (num(row.item_id) == kFirstRechargeGift && ports::activityPort().hasGetedFR()) return "已领取";
      return "未开启";
    default: return "未开启";
  }
}

std::string AlteractData::getFindName(const Row& row) {
  switch (num(row.link_type)) {
    case TYPE_FIGHT_TRIAL: return kTrialTitle;
    case TYPE_AREA_STORE: return "竞技场商店";
    case TYPE_COMON_STORE: return "普通商店";
    case TYPE_RICHARGE: return "充值";
    case TYPE_AREA: return "竞技场";
    default: return "";
  }
}

std::string AlteractData::getName(const Row& row) {
  // A copy row is named after the copy itself, ahead of any name in the row; an id without a copy
  // record gives an empty name.
  if (num(row.link_type) == TYPE_COPY) {
    auto copy = server::findCopy(static_cast<double>(copyOf(row).second));
    return copy ? copy->name.value_or("") : std::string();
  }
  if (present(row.name)) return *row.name;
  return getFindName(row);
}

AlteractData::Left AlteractData::getLeftNum(const Row& row) {
  // A closed place and a place without a counter both return no text and left = false. Callers
  // must look at text before they read left as "attempts used up".
  if (!cheakOpen(row).open) return {};
  std::optional<std::pair<std::int64_t, std::int64_t>> counts;  // left, total
  switch (num(row.link_type)) {
    case TYPE_COPY: {
      const auto [kind, copyId] = copyOf(row);
      auto& campaign = ports::campaignPort();
      counts = {campaign.getLeftSaoTimesByCopyId(copyKind(kind), static_cast<std::uint32_t>(copyId)),
                campaign.getTotalSaoTimes(copyKind(kind))};
      break;
    }
    case TYPE_FIGHT_TRIAL: {
      auto trials = server::GetDataList<server::TrialTable>();
      auto& campaign = ports::campaignPort();
      // A missing trial table is replaced by an empty map, so the loop simply does not run. Trials
      // that are not open today are passed over.
      for (const auto& [key, trial] : trials ? *trials : server::TableMap<server::TrialTable>{}) {
        const auto id = static_cast<std::uint32_t>(trial->id);
        if (!campaign.trialOpenToday(id)) continue;
        const std::int64_t total = num(trial->try_count);
        counts = {total - campaign.getTrialTryCount(id), total};
      }
      break;
    }
    case TYPE_AREA:
      if (auto own = ports::arenaPort().ownEntry()) counts = {own->left, own->all};
      break;
    default:
      break;
  }
  if (!counts) return {};
  // With 5 attempts and 2 used this gives "（3/5）" and true; with all 5 used it gives "（0/5）" and
  // false.
  return {fmt::format("（{}/{}）", counts->first, counts->second), counts->first > 0};
}

void AlteractData::goToFinsh(const Row& row, std::optional<std::string> windowName) {
  auto& cmd = core::command();
  switch (num(row.link_type)) {
    case TYPE_COPY: {
      const auto [kind, copyId] = copyOf(row);
      cmd.run("BossInfoUI showWith", {copyId, kind});
      // Marks that the copy was reached from the merge window. An absent windowName compares
      // unequal, so a jump from the default window leaves the flag alone.
      if (windowName == "SkillBookMergeUI") skillBookLinkFla = true;
      break;
    }
    case TYPE_FIGHT_TRIAL: show("TrialMainUI", false); break;
    case TYPE_AREA_STORE:
      // The shop's selection is set before the show command so that it is in place when the window
      // opens.
      ports::shopJumpPort().setSelectType(ports::ShopJumpPort::XZ);
      show("Store");
      break;
    case TYPE_COMON_STORE:
      ports::shopJumpPort().setSelectType(ports::ShopJumpPort::MR);
      show("Store");
      break;
    case TYPE_RICHARGE: show("VipPayUI"); break;
    case TYPE_AREA: show("ArenaUI", false); break;
    case TYPE_DJ_STORE:
      ports::shopJumpPort().setSelectType(ports::ShopJumpPort::DJ);
      ports::shopJumpPort().setYongqiflag(true);
      show("Store");
      break;
    case TYPE_OTHERS:
      if (num(row.item_id) == kFirstRechargeGift) {
        // Once the gift has been claimed nothing opens, yet the calling window is still hidden at
        // the end.
        if (!ports::activityPort().hasGetedFR()) show("ActivityFRUI");
      } else if (present(row.link_data)) {
        const std::string& target = *row.link_data;
        if (target == "FriendUI") {
          ports::chatJumpPort().setIsFriend(true);
          show("ChatUI");
        } else {
          // A window named by design data opens only when it is one of ours.
          auto* pop = core::Services::current().find<manager::PopMgr>();
          if (pop && pop->hasWinCreate(target)) {
            show(target);
          } else {
            core::logMgr().error("Alternacts row", static_cast<std::int64_t>(row.id),
                                 "names no registered window:", target);
          }
        }
      }
      break;
    case TYPE_JINGOIN:
      core::eventMgr().dispatch(core::EventType::showBuildingInfoByType,
                                static_cast<std::int64_t>(c::kBuildingTypeGoldField));
      break;
    case TYPE_DAMUDI: show("TombMainUI", false); break;
    case TYPE_PAIMAIHAN: show("AuctionUI", false); break;
    case TYPE_OPEN_TOTEM:
      show("TotemUI");
      // The show command does not guarantee an open window, so the item is passed on only when the
      // window is really up. The id comes from the stored request, not from the row, and is 0 if
      // none was given.
      if (auto* pop = core::Services::current().find<manager::PopMgr>(); pop && pop->getIsShow("TotemUI")) {
        ports::heroWindowsPort().changeTotemById(item_id.value_or(0));
      }
      break;
    case TYPE_OPEN_SOLDIER:
      show("SoldierUI");
      if (auto* pop = core::Services::current().find<manager::PopMgr>(); pop && pop->getIsShow("SoldierUI")) {
        ports::heroWindowsPort().getSelectedItem(item_id.value_or(0));
      }
      break;
    default:
      break;
  }
  // Runs for every link type, also when the switch opened nothing. Hiding comes last, after the
  // target has been asked to open.
  cmd.run("ui hide", {windowName.value_or(kWindow), true});
}

void AlteractData::showUiByKey(const std::string& scene) {
  // The first step of the return: entering the fight turns showInfoFla into canShowLink. A main or
  // copyUI scene seen before that fight therefore does nothing.
  if (scene == "fight" && showInfoFla) {
    canShowLink = true;
    showInfoFla = false;
    return;
  }
  if ((scene == "main" || scene == "copyUI") && canShowLink) {
    // The flag is cleared and the listener removed before any window opens, so one trip leads to
    // one return. Another trip needs the listener registered again.
    canShowLink = false;
    core::eventMgr().removeListener(core::EventType::SceneShow, showUiByKey_);
    // The hero window is opened first, then the ports fill in the hero and the merge window from
    // the link fields stored earlier.
    show("SoldierInfo");
    ports::heroWindowsPort().showSoldierInfo(linkSoldierGuid);
    ports::heroWindowsPort().showSkillBookMerge(linkItemId, linkGuid);
  }
}

AlteractData& alteractData() { return core::use<AlteractData>(); }

}  // namespace game

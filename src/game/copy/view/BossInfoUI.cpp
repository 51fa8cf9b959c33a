/*
 * Shows one boss with its stars, costs and attempts, and starts its fight, its sweeps or the reset
 * of its attempts. `setData` stores the boss and fills the window; `updateCopy` redraws the
 * counters from the shared models and runs again on UpdateCopyBoss while the window listens. The
 * buttons lead through checks that end in a command, a prompt or a scene change. `onShow` and
 * `onClose` pair the listeners, and `isFight` tells `onClose` whether the fight models loaded
 * ahead are still wanted.
 */
#include "game/copy/view/BossInfoUI.h"

#include <algorithm>
#include <cstdlib>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/Display.h"
#include "game/copy/BossRules.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/SaoDangData.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/formation/FormationData.h"
#include "game/player/AlteractData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "server/StaticDataMgr.h"
#include "server/tables/CopyTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "utils/DateTools.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
namespace br = bossrules;

namespace {

constexpr const char* kFolder = "image/ui/BossInfoUI/";

// Serves both kinds of text widget. A missing node or one of another kind is passed over, so a
// layout may lack the field.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
  else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) a->setString(text);
}

void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}

void trail(const std::string& text) { manager::actionMgr().save("UI", text); }

// Turns an optional table number into an amount: none, zero and negatives give 0, and a fraction
// is cut off, so 6.9 gives 6.
std::int64_t whole(const std::optional<double>& v) { return v && *v > 0 ? static_cast<std::int64_t>(*v) : 0; }

// Reads 0 while there is no simple record; vipLevel does the same.
std::uint32_t teamLevel() {
  const auto* s = gameData().simple();
  return s ? s->team_level : 0;
}
std::uint32_t vipLevel() {
  const auto* s = gameData().simple();
  return s ? s->vip_level : 0;
}

// True when short of stamina for the amount; the check shows its own prompt then.
bool lacksStamina(std::int64_t need) { return coinData().checkLackCoin(c::kCoinStrength, need); }

// A command that nobody has bound is logged on "copy" and not run.
void runIfBound(std::string_view name, const core::Command::Args& args = {}) {
  if (core::command().isBound(name)) core::command().run(name, args);
  else core::logMgr().log("copy", std::string(name) + ": not available here");
}

// Takes the opaque CopyBoss that "BossInfoUI showWith" passes, or an object with the same fields,
// where a missing type counts as 1 and a missing id as 0. Other values give nullopt, which the
// show command reports.
std::optional<CopyBoss> bossFromValue(const core::Value& v) {
  if (const auto* b = v.opaqueAs<CopyBoss>()) return *b;
  if (!v.isObject()) return std::nullopt;
  CopyBoss b;
  b.type = static_cast<std::uint32_t>(v.get("type").intOr(1));
  b.copy_id = static_cast<std::uint32_t>(v.get("copy_id").intOr(0));
  b.boss_id = static_cast<std::uint32_t>(v.get("boss_id").intOr(0));
  return b;
}

}  // namespace

// --- CopyBossCard ---------------------------------------------------------------------

std::shared_ptr<CopyBossCard> CopyBossCard::create(const std::optional<Data>& data) {
  auto card = display::createNode<CopyBossCard>();
  card->setData(data);
  return card;
}

void CopyBossCard::ctor() {
  tree = ui::getLayout(kLayout);
  if (tree) {
    addChild(tree);
    setContentSize(tree->getContentSize());
  }
  // Read after the layout has set the size, since both sprites are centred by it.
  const engine::Size s = getContentSize();
  card_bg = display::Sprite::create(std::string(kFolder) + "card/copy_card_white.png");
  card_bg->setPosition(s.width / 2, s.height / 2);
  // The negative orders keep both sprites behind the layout: the frame at -2, the portrait over it
  // at -1, and the stars and the name in front.
  addChild(card_bg, -2);
  image = display::Sprite::create("");
  image->setPosition(s.width / 2, s.height / 2);
  image->setScale(0.3);
  addChild(image, -1);
  if (tree) setShown(ui::fieldOf(*tree, "img_bright"), false);
}

void CopyBossCard::setData(const std::optional<Data>& data) {
  // Without a monster only the frame goes back to its default; stars, name and portrait stay as
  // they were.
  if (!data || !data->monster) {
    loadDefault();
    return;
  }
  frame = br::cardFrame(data->monster->quality.value_or(0));
  if (auto s = std::dynamic_pointer_cast<display::Sprite>(card_bg)) s->setTexture(frame);
  // A count below 0 lights no star and one above kFullStars lights them all. With 2, img_star_1
  // and img_star_2 are light and the rest dark.
  litStars = std::clamp(data->starNum, 0, br::kFullStars);
  if (tree) {
    for (int i = 1; i <= br::kFullStars; ++i) {
      auto star = std::dynamic_pointer_cast<engine::ui::ImageView>(ui::fieldOf(*tree, "img_star_" + std::to_string(i)));
      if (star) star->loadTexture(i <= litStars ? "boss_star_light.png" : "boss_star_dark.png",
                                  engine::ui::TextureResType::kPlist);
    }
    setText(ui::fieldOf(*tree, "txt_boss_name"), data->monster->name.value_or(""));
  }
  if (auto s = std::dynamic_pointer_cast<display::Sprite>(image))
    s->setTexture(MonsterData::getPhotoUrl(data->monster->avatar.value_or(0)));
}

void CopyBossCard::hideSome() {
  if (!tree) return;
  setShown(ui::fieldOf(*tree, "img_name_bg"), false);
  setShown(ui::fieldOf(*tree, "txt_boss_name"), false);
}

void CopyBossCard::loadDefault() {
  frame = br::cardFrame(1);
  if (auto s = std::dynamic_pointer_cast<display::Sprite>(card_bg)) s->setTexture(frame);
}

void CopyBossCard::setSelected(bool on) {
  if (tree) setShown(ui::fieldOf(*tree, "img_bright"), on);
}

// --- BossInfoUI -----------------------------------------------------------------------

void BossInfoUI::ctor() {
  auto bg = display::Sprite::create(kBackground);
  const engine::Size s = getContentSize();
  bg->setPosition(s.width / 2, s.height / 2);
  addChild(bg, -1);

  // Hidden and emptied until a boss is known; `setData` and `updateCopy` fill these fields in.
  setShown(field("img_title"), false);
  setShown(field("con_progress"), false);
  setShown(field("con_info_sao.con_sao.btn_sao_1"), false);
  setShown(field("con_info_sao.con_sao.btn_sao_10"), false);
  setText(field("txt_desc"), "");
  setText(field("con_info_sao.txt_quan_num"), "0");
  setText(field("con_info_times.txt_spend"), "0");
  setText(field("con_info_times.txt_times"), "0/0");

  // Made here because `setData` uses the card without a null test.
  card = CopyBossCard::create();
  card->hideSome();
  if (auto holder = field("con_card")) {
    const engine::Size h = holder->getContentSize();
    card->setAnchorPoint({0.5, 0.5});
    card->setPosition(h.width / 2, h.height / 2);
    holder->addChild(card);
  }

  // The buttons look these two members up at each tap, so a handler put in their place later takes
  // effect without wiring again.
  fightFunc = [this] { doFight(); };
  doSaoFunc = [this](const engine::NodePtr& button) { doSao(button); };
  // A path the layout does not have is skipped, and the other buttons still work.
  auto wire = [this](const std::string& path, std::function<void()> fn) {
    if (auto b = field(path)) {
      ui::createScaleButton(b);
      ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
    }
  };
  wire("btn_fight", [this] { fightFunc(); });
  wire("con_info_sao.con_sao.btn_sao_1", [this] { doSaoFunc(field("con_info_sao.con_sao.btn_sao_1")); });
  wire("con_info_sao.con_sao.btn_sao_10", [this] { doSaoFunc(field("con_info_sao.con_sao.btn_sao_10")); });
  wire("con_info_times.btn_add_times", [this] { onAddTimes(); });
  wire("con_info_times.btn", [this] { onActivity(); });
}

// Null without a boss or without its table row; the callers then count a stamina cost of 0.
server::MonsterPtr BossInfoUI::monster() const { return data ? server::findMonster(data->boss_id) : nullptr; }

std::int64_t BossInfoUI::getSaoQuanNum() { return ItemData::getItemCount(br::kSweepTicket, c::kBagFuncCommon); }

void BossInfoUI::setData(const CopyBoss& boss) {
  // Stored first, because monster(), updateCopy and needLoadCache all read it.
  data = boss;
  auto& model = copyData();
  setShown(field("img_title"), boss.type == copyrules::kElite);
  card->setData(CopyBossCard::Data{model.getBossStars(boss.boss_id, boss.type), monster()});
  auto row = server::findCopy(boss.copy_id);
  setText(field("txt_desc"), row ? row->desc.value_or("") : "");
  updateCopy();
  if (!needLoadCache()) return;
  auto* loads = core::Services::current().find<manager::LoadMgr>();
  if (!loads) return;
  // The models loaded here are cleared again in `onClose`, unless a boss fight follows.
  for (const auto& unit : FormationData::getMonsterFormation(boss.boss_id))
    loads->loadFightModelAsync(unit.guid, unit.attr, 5);
}

// False for a boss with full stars and for a normal boss whose copy is not cleared yet. An elite
// boss short of full stars gives true without the clearance being looked at.
bool BossInfoUI::needLoadCache() const {
  if (!data) return false;
  auto& model = copyData();
  if (model.getBossStars(data->boss_id, data->type) >= br::kFullStars) return false;
  return !(data->type == copyrules::kNormal && !model.checkClearance(data->copy_id));
}

void BossInfoUI::updateCopy() {
  // The listeners may be in place before `setData` has given a boss, as the show command opens the
  // window first.
  if (!data) return;
  auto& model = copyData();
  const CopyBoss& boss = *data;
  const bool full = model.getBossStars(boss.boss_id, boss.type) >= br::kFullStars;
  const std::int64_t tickets = getSaoQuanNum();
  const std::int64_t left = SaoDangData::getLeftSaoTimes(boss.type, boss.boss_id);
  const std::int64_t perDay = SaoDangData::getTotalSaoTimes(boss.type);
  auto m = monster();

  // Sweeping needs full stars; short of them the condition label stands in place of the two
  // buttons.
  setShown(field("con_info_sao.con_sao.btn_sao_1"), full);
  setShown(field("con_info_sao.con_sao.btn_sao_10"), full);
  setShown(field("con_info_sao.con_sao.label_cond"), !full);
  setText(field("con_info_sao.txt_quan_num"), std::to_string(tickets));
  setText(field("con_info_times.txt_spend"), std::to_string(m ? whole(m->strength) : 0));
  setText(field("con_info_times.txt_times"), std::to_string(left) + "/" + std::to_string(perDay));

  const bool ticketsShown = teamLevel() >= br::kSweepLevel;
  for (const char* path : {"con_info_sao.txt_quan_num", "con_info_sao.label_quan_num", "con_info_sao.img_quan"})
    setShown(field(path), ticketsShown);
  // Comes after the star rule and only takes away: below kSweepLevel both buttons go, even with
  // full stars.
  if (!ticketsShown) {
    setShown(field("con_info_sao.con_sao.btn_sao_1"), false);
    setShown(field("con_info_sao.con_sao.btn_sao_10"), false);
  }

  auto row = server::findCopy(boss.copy_id);
  // A normal copy not yet cleared has no attempts to count, so its progress is shown instead. The
  // bar is filled only when the copy's row has chunks.
  if (boss.type == copyrules::kNormal && !model.checkClearance(boss.copy_id)) {
    setShown(field("con_info_times"), false);
    if (row && !row->chunk.empty()) {
      const auto [done, total] = model.getCopyGuage(boss.copy_id);
      const int percent = br::progressPercent(done, total);
      setShown(field("con_progress"), true);
      if (auto bar = fieldAs<engine::ui::LoadingBar>("con_progress.progress")) bar->setPercent(percent);
      setText(field("con_progress.label_percent"), std::to_string(percent) + "%");
    }
  } else {
    setShown(field("con_progress"), false);
    setShown(field("con_info_times"), true);
  }

  // The button and the position go back to their state without the activity first, because this
  // method runs repeatedly on the same window and the activity may have ended since.
  setShown(field("con_info_times.btn"), false);
  if (auto add = field("con_info_times.btn_add_times")) add->setPositionX(520);
  auto& activity = copy_ports::copyActivityPort();
  if (!activity.checkIsInActivity(SaoDangData::kAddTimeActivity)) {
    setShown(field("con_info_times.add"), false);
    setShown(field("con_info_times.tips"), false);
  } else {
    auto global = server::findGlobal(boss.type == copyrules::kElite ? "copy_elite_add_time" : "copy_normal_add_time");
    // A missing row, an empty cell or a value not above 0 gives a bonus of 0.
    const std::int64_t bonus = global ? whole(server::cellNumber(global->data.value_or(""))) : 0;
    setText(field("con_info_times.add"), "+" + std::to_string(bonus));
    // Without a listed end time there is no date for the tip, and the attempts written further up
    // stand.
    if (auto end = activity.activityEndTime(SaoDangData::kAddTimeActivity)) {
      setText(field("con_info_times.tips"),
              br::addTimesTips(core::DateTools::toDateString(*end), core::DateTools::toTimeString(*end), bonus));
      for (const char* path : {"con_info_times.tips", "con_info_times.add", "con_info_times.btn"}) setShown(field(path), true);
      if (auto add = field("con_info_times.btn_add_times")) add->setPositionX(550);
      // The bonus has its own field, so it is taken out of the day's total here: 3 left, 5 per day
      // and a bonus of 2 show "3/5" first, then "3/3" beside "+2".
      setText(field("con_info_times.txt_times"), std::to_string(left) + "/" + std::to_string(perDay - bonus));
    }
  }

  // doSao reads this number back from the label as the size of the multiple sweep, so what the
  // button shows is what goes into the plan.
  const int count = br::multiSweepCount(left, boss.type, tickets);
  setText(field("con_info_sao.con_sao.btn_sao_10.atl_times"), std::to_string(count));
}

void BossInfoUI::doSao(const engine::NodePtr& button) {
  if (!data) return;
  // A copy, because the answer to the ticket question comes later, when `data` may hold another
  // boss.
  const CopyBoss boss = *data;
  // Only the btn_sao_10 node asks for several sweeps; null or another node means a single one.
  const bool multi = button && button == field("con_info_sao.con_sao.btn_sao_10");
  int shown = 1;
  if (auto label = field("con_info_sao.con_sao.btn_sao_10.atl_times")) {
    // A label without a leading number reads as 0, and a missing label leaves the count at 1.
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(label)) shown = std::atoi(t->getString().c_str());
    else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(label)) shown = std::atoi(a->getString().c_str());
  }
  const std::int64_t tickets = getSaoQuanNum();
  const auto plan = br::planSweep(copyData().getBossStars(boss.boss_id, boss.type),
                                  SaoDangData::getLeftSaoTimes(boss.type, boss.boss_id), multi, shown, vipLevel(),
                                  tickets);
  // Only kSweep goes on. The other kinds end here: with nothing, with the offer to reset the
  // attempts, or with the VIP box.
  switch (plan.kind) {
    case br::SweepPlan::kNothing: return;
    case br::SweepPlan::kOfferReset: resetBossTimes(br::kLackTimesSweep); return;
    case br::SweepPlan::kNeedVip: manager::messageBoxes().showMsgBox(br::kVipForMulti); return;
    case br::SweepPlan::kSweep: break;
  }
  saoDangData().saoDangItemInit();
  auto m = monster();
  // The whole run is checked at once, in 64 bits: 10 sweeps of a boss that costs 6 need 60
  // stamina.
  if (lacksStamina(std::int64_t{plan.count} * (m ? whole(m->strength) : 0))) return;
  const int count = plan.count;
  // Captures values and not `this`, so it can still run from the message box after the window is
  // gone.
  auto go = [boss, multi, count] {
    trail(multi ? "BossInfoUI click btn_sao_10" : "BossInfoUI click btn_sao_1");
    core::command().run("copy saodang", {core::Value(std::int64_t{boss.type}), core::Value(std::int64_t{boss.boss_id}),
                                         core::Value(std::int64_t{count})});
    runIfBound("SaoDangUI show", {core::Value("copy")});
  };
  // Enough tickets sweep at once. Otherwise the player is asked first, and the number of missing
  // tickets is also the gold amount checked: 3 missing tickets need 3 gold, and without them no
  // sweep is sent.
  if (plan.missing <= 0) {
    go();
    return;
  }
  const std::int64_t missing = plan.missing;
  manager::messageBoxes().showMsgBox(br::ticketQuestion(missing), [go, missing] {
    if (!CoinData::isNeedBuyGold(missing)) go();
  });
}

void BossInfoUI::doFight() {
  if (!data) return;
  // The line-up's scene change releases this window before the close below.
  auto keep = shared_from_this();
  const CopyBoss boss = *data;
  auto& model = copyData();
  auto m = monster();
  const std::int64_t cost = m ? whole(m->strength) : 0;
  // Elite bosses are checked before anything changes. A normal boss is checked further down, since
  // closing a finished copy or entering the walk asks for no stamina here.
  if (boss.type == copyrules::kElite && lacksStamina(cost)) return;
  // Set to true again only on the way to the line-up, so a click that leads into the walk leaves
  // it false.
  model.isFightBoss = false;
  model.fightBossType = boss.type;
  if (boss.type == copyrules::kNormal && !model.checkClearance(boss.copy_id)) {
    // The walk decides between three ways: status 2 closes the copy, more than one chunk enters
    // the walk scene, and the rest, a missing walk included, goes to the direct fight.
    const auto& walk = model.copy;
    if (walk && walk->status == 2) {
      trail("BossInfoUI click btn_fight CopyMgr close");
      core::command().run("copy close");
    } else if (walk && walk->chunk.size() > 1) {
      // Counted from the server view's place and not from the walk copy's: posi 4 there gives 5.
      copyRewardData().prePosi = std::int64_t{gameData().user.copy.posi} + 1;
      trail("BossInfoUI click btn_fight copy scene enter");
      core::command().run("scene enter", {core::Value("copy")});
    } else {
      // Returning skips closeSelf, so the window stays open with the stamina prompt.
      if (lacksStamina(cost)) return;
      trail("BossInfoUI click btn_fight CopyMgr directFight");
      core::command().run("CopyMgr directFight");
    }
  } else {
    if (SaoDangData::getLeftSaoTimes(boss.type, boss.boss_id) <= 0) {
      // With no attempts left the reset is offered in place of the fight, and the window stays
      // open for it.
      resetBossTimes(br::kLackTimesFight, br::kLackTimesRefusal);
      return;
    }
    if (!lacksStamina(cost)) {
      // Must be set before the window closes, because `onClose` reads it to keep the loaded fight
      // models.
      isFight = true;
      model.isFightBoss = true;
      model.fightBossID = boss.boss_id;
      model.fightBossCopyId = boss.copy_id;
      trail("BossInfoUI click btn_fight CopyMgr.showBossFormation");
      // The link is handed on to showInfoFla here, since `onClose` clears skillBookLinkFla. The
      // listener is added before showBossFormation changes the scene, or it could miss that
      // SceneShow.
      if (auto* alter = core::Services::current().find<AlteractData>(); alter && alter->skillBookLinkFla) {
        alter->skillBookLinkFla = false;
        alter->showInfoFla = true;
        core::eventMgr().addListener(ET::SceneShow, alter->showUiByKeyListener());
      }
      copyMgr().showBossFormation();
    }
  }
  closeSelf();
}

void BossInfoUI::onAddTimes() {
  if (!data) return;
  trail("BossInfoUI click btn_add_times type:" + std::to_string(data->type) + "  boss_id:" +
        std::to_string(data->boss_id));
  // Attempts are looked at before the VIP level, so a VIP 0 player with attempts left is told
  // about the attempts. The reset is offered only with none left and a VIP level above 0.
  if (SaoDangData::getLeftSaoTimes(data->type, data->boss_id) > 0) {
    manager::messageBoxes().showMsgBox(std::string(br::kTimesNotZero) + "[btn=one]");
  } else if (vipLevel() == 0) {
    manager::messageBoxes().showMsgBox(std::string(br::kVipTooLow) + "[btn=one]");
  } else {
    resetBossTimes();
  }
}

void BossInfoUI::onActivity() {
  // Chosen before the window is shown, because it is the family the window opens on.
  copy_ports::copyActivityPort().selectActivityFamily(kActivityFamily);
  core::command().run("ui show", {core::Value("ActivityUI"), core::Value(std::int64_t{manager::SPECIAL})});
}

void BossInfoUI::resetBossTimes(const std::string& /*lead*/, const std::string& refusal) {
  if (!data) return;
  const CopyBoss boss = *data;
  const std::int64_t allowed = SaoDangData::getTotalResetTimes(boss.type);
  const std::int64_t used = SaoDangData::getCurResetTimes(boss.type, boss.boss_id);
  const auto plan = br::planReset(allowed, used);
  // When planReset does not allow asking, the caller's refusal is shown, as doFight passes one; an
  // empty text falls back to kNoResetLeft.
  if (!plan.ask) {
    manager::messageBoxes().showMsgBox((refusal.empty() ? std::string(br::kNoResetLeft) : refusal) + "[btn=one]");
    return;
  }
  auto row = server::findLevel(static_cast<double>(plan.priceRow));
  // The price stands in the level table, in the row the plan chose, with a column for each boss
  // type. A missing row or cell makes it 0.
  const std::int64_t price =
      row ? whole(boss.type == copyrules::kElite ? row->copy_elite_reset_price : row->copy_normal_reset_price) : 0;
  // Gold is checked before the question, so the player is not asked to confirm a price they cannot
  // pay. The answer uses the copied boss and does not need the window.
  if (CoinData::isNeedBuyGold(price)) return;
  manager::messageBoxes().showMsgBox(br::resetQuestion(price, used, allowed), [boss] {
    core::command().run("copy resetBoss", {core::Value(std::int64_t{boss.type}), core::Value(std::int64_t{boss.boss_id})});
  });
}

void BossInfoUI::closeSelf() {
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(kName);
}

void BossInfoUI::onShow() {
  // The handlers hold the window weakly: they do not keep it alive, and they do nothing once it is
  // gone.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<BossInfoUI>(weak.lock()); };
  auto onStory = core::EventMgr::handler([self](const core::Value& v, const core::EventName&) {
    // One handler serves both events, so the story window "GutUI" closes this one when it is shown
    // and when it is hidden.
    if (v.stringOr("") != "GutUI") return;
    if (auto w = self()) w->closeSelf();
  });
  // Kept as a member, because `onClose` has to remove the very handlers added here.
  events_ = {
      {ET::UpdateCopyBoss, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
         if (auto w = self()) w->updateCopy();
       })},
      {ET::ShowWinName, onStory},
      {ET::HideWinName, onStory},
  };
  core::eventMgr().addList(events_);
  core::eventMgr().dispatch(ET::ShowBossInfo);
}

void BossInfoUI::onClose() {
  if (auto* alter = core::Services::current().find<AlteractData>()) alter->skillBookLinkFla = false;
  // Closed without a fight, the models loaded ahead are dropped; on the way to a boss fight they
  // stay. The flag is then reset for the next opening.
  if (!isFight) {
    if (auto* loads = core::Services::current().find<manager::LoadMgr>()) loads->clearAsyncCache();
  }
  isFight = false;
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    auto keep = events_;  // one of them may be running
    events->removeList(events_);
  }
  events_.clear();
  core::eventMgr().dispatch(ET::CloseBossInfo);
}

void registerBossInfoUI() {
  ui::createUIClass<BossInfoUI>(BossInfoUI::kName, BossInfoUI::kLayout, ui::kPopSmallToBig);
  auto& cmd = core::command();
  cmd.bind("BossInfoUI show", [](const core::Command::Args& a) {
    auto boss = bossFromValue(a.empty() ? core::Value() : a.at(0));
    if (!boss) {
      core::logMgr().error("BossInfoUI show: no boss data");
      return core::Value();
    }
    // The window animates unless told otherwise: a missing, nil or non-boolean second argument
    // counts as true.
    const bool animate = a.size() < 2 || a.at(1).isNil() || a.at(1).boolOr(true);
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (!pop) return core::Value();
    auto win = std::dynamic_pointer_cast<BossInfoUI>(pop->getWindow(BossInfoUI::kName));
    // A window already open is kept where it is and only gets the new boss; opening and placing
    // happen for a closed one.
    if (!win || !pop->isOpen(BossInfoUI::kName)) {
      win = std::dynamic_pointer_cast<BossInfoUI>(
          pop->popUpWindow(BossInfoUI::kName, false, manager::SPECIAL, true, 0, animate));
      if (win) {
        const engine::Size s = win->getContentSize();
        // Half the size is taken off to centre the window: one 600 wide is placed 300 left of
        // display::x(). kRaise is added to the height.
        win->setPosition(display::x() - s.width / 2, display::y() + BossInfoUI::kRaise - s.height / 2);
      }
    }
    if (!win) return core::Value();
    win->setData(*boss);
    // Recorded only once the window stands and is filled; the early returns above leave the former
    // value.
    copyMgr().bossData = BossShown{boss->copy_id, boss->type};
    return core::Value();
  });
  cmd.bind("BossInfoUI showWith", [](const core::Command::Args& a) {
    // A missing copy id counts as 0 and a missing type as 1, the same defaults as in
    // bossFromValue.
    const auto copyId = static_cast<std::uint32_t>(a.empty() ? 0 : a.at(0).intOr(0));
    const auto type = static_cast<std::uint32_t>(a.size() < 2 ? 1 : a.at(1).intOr(1));
    core::command().run("BossInfoUI show", {core::Value::opaque(CopyData::getCopyBoss(copyId, type))});
    return core::Value();
  });
}

}  // namespace game

/*
 * Builds and runs two result popups on one shared base. Each constructor calls build(), which
 * prepares the two heads, the arrow and the ways to close; onShow() registers the event list and
 * setData() supplies the hero. From there the data goes through updateData() into fillHead() and
 * fillFight(), and slideIn() brings heads and arrow in one by one before its callback opens the
 * closing panel. A UserSoldierUpdate event runs updateData() again at any moment, so it must be
 * repeatable and must cope with an empty record. Callbacks hold the window weakly and do nothing
 * once it is gone.
 */
#include "game/soldier/view/SoldierResultUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/QualityData.h"
#include "game/soldier/SkillData.h"
#include "game/soldier/SoldierInfoRules.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/BattleTables.h"
#include "ui/ActionHelpers.h"
#include "ui/ScaleButton.h"
#include "utils/DateTools.h"
#include "utils/Helpers.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;
namespace c = trans::consts;

namespace {

const std::string kArmatures = "image/armature/ui/SoldierUI/";
const std::string kStarFolder = "image/ui/SoldierStarUI/";

engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Returns the frame colour number and the badge number. A missing row or effect gives {0, 0},
// which picks frame picture 0 and hides the badge, as fillHead() shows the badge only above 0.
std::pair<int, int> effectOf(const server::SoldierQualityRecord* row) {
  if (!row || !row->quality_effect) return {0, 0};
  return {static_cast<int>(row->quality_effect->first), static_cast<int>(row->quality_effect->second)};
}
// Opacity drops to 0 before the action starts, so the node does not appear at full strength for a
// moment first.
void fadeIn(const engine::NodePtr& n, double t) {
  if (!n) return;
  n->setVisible(true);
  n->setOpacity(0);
  n->runAction(engine::FadeIn::create(t));
}

}  // namespace

// --- shared -------------------------------------------------------------------------------

void SoldierResultBase::build(const Look& look, bool okShown) {
  look_ = look;
  showNode(field("Label_21"), false);
  showNode(field("openFightLay"), false);
  arrow_ = field("arrow");
  if (arrow_) {
    // The resting place is saved before the arrow is parked 50 to the left; slideIn() later moves
    // it back to this saved point.
    home_[1] = arrow_->getPosition();
    arrow_->setPosition({home_[1].x - 50, home_[1].y});
  }
  for (int h = 0; h < 2; ++h) {
    auto head = ui::getLayout(look.folder + "soldierHead.ExportJson");
    if (!head) continue;
    // The heads rest at x = 34 and x = 323 (34 + 289) and are parked 50 to the left, at -16 and
    // 273. A head whose layout fails to load stays null, which fillHead() and slideIn() both allow
    // for.
    const engine::Vec2 at{34.0 + 289.0 * h, 170};
    head->setPosition({at.x - 50, at.y});
    if (auto style = part(head, "style")) style->setPositionY(style->getPositionY() + 16);
    addChild(head, 2);
    heads[h] = head;
    // Slot 1 belongs to the arrow, so the heads take slots 0 and 2. This order must match the
    // `items` array in slideIn(), which pairs both arrays by index.
    home_[h == 0 ? 0 : 2] = at;
  }
  // The handlers end up on the window's own children and in its event list, so a strong pointer
  // here would make the window keep itself alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto closer = [weak](const char* control) {
    return [weak, control](const display::TouchArgs&) {
      auto w = std::dynamic_pointer_cast<SoldierResultBase>(weak.lock());
      if (!w) return;
      save(fmt::format("{} click {}", w->look_.name, control));
      manager::popMgr().removeWindow(w);
    };
  };
  // A tap on the background closes the window just as btnOk does, so it can be dismissed while
  // btnOk is still hidden.
  if (auto bg = field("bg")) {
    if (auto wd = std::dynamic_pointer_cast<engine::ui::Widget>(bg)) wd->setTouchEnabled(true);
    display::UIMgr::addTouchEnded(bg, closer("bg"));
  }
  if (auto ok = field("btnOk")) {
    ui::ScaleButtonOptions options;
    options.scaleOnPress = false;
    ui::createScaleButton(ok, options);
    ui::addTouchEnded(ok, closer("btnOk"));
    ok->setVisible(okShown);
  }
  // The handler is only collected here. The derived onShow() registers the list and onClose()
  // removes it, so a window that is not open gets no refreshes.
  events_.emplace_back(core::EventType::UserSoldierUpdate,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         if (auto w = std::dynamic_pointer_cast<SoldierResultBase>(weak.lock())) w->updateData();
                       }));
}

void SoldierResultBase::onClose() { core::eventMgr().removeList(events_); }

// Plays the items as a chain: step i fades and moves item i for 0.1 s, then its CallFunc calls
// step i + 1, so three items take about 0.3 s. `after` runs once, past the last item. The closure
// knows itself only through weakRun, because a strong self-reference would never be freed.
void SoldierResultBase::slideIn(std::function<void()> after) {
  const std::array<engine::NodePtr, 3> items{heads[0], arrow_, heads[1]};
  for (const auto& n : items) showNode(n, false);
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  std::weak_ptr<std::function<void(std::size_t)>> weakRun = run;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  *run = [items, home = home_, after = std::move(after), weakRun, weak](std::size_t i) mutable {
    // Items that failed to load are skipped without a delay: with no arrow, step 1 goes straight
    // on to the second head. With nothing left, the chain ends at once and `after` still runs.
    for (; i < items.size() && !items[i]; ++i) {
    }
    if (i >= items.size()) {
      auto done = std::move(after);
      // The chain ends here; `done` may open the next panel, after which nothing of this
      // function is used.
      auto keep = weakRun.lock();
      // This gives up the window's hold on the closure that is running now. `done` and `keep` are
      // locals taken beforehand, so the rest of the call does not depend on that hold.
      if (auto w = std::dynamic_pointer_cast<SoldierResultBase>(weak.lock())) w->slide_.reset();
      if (done) done();
      return;
    }
    const auto& n = items[i];
    n->setPosition({home[i].x - 50, home[i].y});
    n->setVisible(true);
    n->setOpacity(0);
    n->runAction(engine::FadeIn::create(0.1));
    n->runAction(engine::Sequence::create(engine::MoveTo::create(0.1, home[i]), engine::CallFunc::create([weakRun, i] {
                                            if (auto next = weakRun.lock()) (*next)(i + 1);
                                          })));
  };
  // The window must own the chain before it starts. The actions hold it only weakly, so without
  // this the chain would stop after its first item. Assigning also releases an earlier chain,
  // whose pending callbacks then find weakRun expired.
  slide_ = run;
  (*run)(0);
}

void SoldierResultBase::fillHead(int h, const server::SoldierRecord& row, std::uint32_t nameQuality,
                                 const server::SoldierQualityRecord* frameRow, std::uint32_t stars, int skipStar) {
  const auto& head = heads[h];
  if (!head) return;
  setImage(part(head, "style"), SoldierData::getAvatarUrl(row));
  setText(part(head, "name"), row.name.value_or(""));
  setColour(part(head, "name"), QualityData::getColor(SoldierData::getQualityAndNum(nameQuality).first));
  // With an effect of {3, 2}, the star-up look gives the frame soldierstar_q3.png in its folder
  // and the badge soldiersstar_qn2.png.
  const auto [colour, plus] = effectOf(frameRow);
  setImage(part(head, "style_bg"), fmt::format("{}{}{}.png", look_.folder, look_.frame, colour));
  showNode(part(head, "numLay"), plus > 0);
  if (plus > 0) setImage(part(head, "numLay.qNum"), fmt::format("{}{}.png", look_.badge, plus), true);
  // Star numbers start at 1, so the default skipStar of 0 skips none. After a rise to 3 stars the
  // before head gets stars = 2, lighting 1 and 2; the after head gets stars = 3 with skipStar = 3,
  // so it also lights 1 and 2 and leaves star 3 alone.
  for (int i = 1; i <= 6; ++i) {
    if (i == skipStar) continue;
    setImage(part(head, fmt::format("star{}", i)), i <= static_cast<int>(stars) ? look_.litStar : look_.unlitStar,
             true);
  }
}

// The value before the growth is read as stored in soldierDefine(), while the value after is
// computed from the hero's guid on each call, so a refresh picks up a changed fight value. Without
// a record it shows 0.
void SoldierResultBase::fillFight() {
  setText(field("openFightLay.bg1.fightNum"), std::to_string(soldierDefine().upPreFight));
  setText(field("openFightLay.bg2.fightNum"),
          std::to_string(record ? SoldierData::getFightValue(record->guid, c::kAttrSoldier) : 0));
}

void SoldierResultBase::showFightPanel() { fadeIn(field("openFightLay"), 0.1); }

// --- star-up ------------------------------------------------------------------------------

void SoldierStarUpSuccess::ctor() {
  // btnOk starts hidden here; the end of the star effect in setData() reveals it.
  build({kStarFolder, "soldierstar_q", "soldiersstar_qn", "soldierstar_star2.png", "soldierstar_star1.png",
         "SoldierStarUpSuccess"},
        false);
}

void SoldierStarUpSuccess::onShow() {
  core::eventMgr().addList(events_);
  updateData();
}

void SoldierStarUpSuccess::setData(const trans::SUserSoldier& hero) {
  record = hero;
  // updateData() sets newestStar only for 1 to 6 stars, so it is cleared first; otherwise the star
  // of an earlier hero could remain.
  newestStar = 0;
  updateData();
  if (auto title = field("title")) {
    // The callback runs inside the armature itself, so it stops the animation and leaves the
    // removal to the next frame.
    titleEffect = display::ArmatureSprite::addArmatureEx(
        kArmatures, "sxg-tx-01", kName, shared_from_this(), title->getPositionX(), title->getPositionY(),
        [](display::ArmatureSprite& a) {
          a.stop();
          a.removeNextFrame();
        },
        5, 0);
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  slideIn([weak] {
    auto w = std::dynamic_pointer_cast<SoldierStarUpSuccess>(weak.lock());
    if (!w) return;
    w->slidIn = true;
    w->showFightPanel();
    // newestStar of 0 means there is no star to light, and the sequence ends with the fight panel.
    auto star = w->newestStar ? part(w->heads[1], fmt::format("star{}", w->newestStar)) : nullptr;
    if (!star) return;
    w->starEffect = display::ArmatureSprite::addArmatureEx(
        kArmatures, "xzxx-tx-01", kName, w->heads[1], star->getPositionX(), star->getPositionY(),
        [weak, star](display::ArmatureSprite& a) {
          a.stop();
          // The star's own picture turns lit only when the effect is removed, so the effect hands
          // over to it, and btnOk appears at that same moment.
          a.removeNextFrame([weak, star] {
            auto me = std::dynamic_pointer_cast<SoldierStarUpSuccess>(weak.lock());
            if (!me) return;
            setImage(star, me->look_.litStar, true);
            showNode(me->field("btnOk"), true);
          });
        },
        5, 0);
  });
}

void SoldierStarUpSuccess::updateData() {
  if (!record) return;
  if (auto row = server::findSoldier(record->soldier_id)) {
    const auto quality = server::findSoldierQuality(record->quality);
    const std::uint32_t stars = record->star;
    // The newest star is left to its effect, which lights it; refills do not touch it.
    if (stars >= 1 && stars <= 6) newestStar = static_cast<int>(stars);
    // `stars` is unsigned, so the check keeps 0 - 1 from wrapping round to a huge number that
    // would light all six stars.
    fillHead(0, *row, record->quality, quality.get(), stars > 0 ? stars - 1 : 0);
    fillHead(1, *row, record->quality, quality.get(), stars, newestStar);
  }
  fillFight();
}

// --- quality step -------------------------------------------------------------------------

void SoldierStepSuccess::ctor() {
  build({soldierDefine().stepPath, "soldierstep_q", "soldierstep_qn", "star_2.png", "star_1.png",
         "SoldierStepSuccess"},
        true);
  showNode(field("openKillLay"), false);
  if (auto name = field("openKillLay.skillName")) {
    // Measures one full-width space in the label's own font. updateData() uses this width to turn
    // the skill name's width into a count of leading spaces.
    setText(name, "\u3000");
    spaceWidth = name->getContentSize().width;
  }
}

void SoldierStepSuccess::onShow() {
  core::eventMgr().addList(events_);
  if (const auto& hero = soldierDefine().stepUpSoldier) {
    if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playSoldierTalk(std::to_string(hero->soldier_id));
  }
  // An earlier timer is stopped first, so showing the window again does not leave two timers
  // typing.
  if (typeTimer_) typeTimer_ = core::timerMgr().killTimer(typeTimer_);
  updateData();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The timer ticks from the moment the window shows, but typeTick() does nothing until
  // showSkillPanel() has filled `steps`.
  typeTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto w = std::dynamic_pointer_cast<SoldierStepSuccess>(weak.lock())) w->typeTick();
      },
      0.01);
  lastStepMs = core::DateTools::getMiliSecond();
}

void SoldierStepSuccess::onClose() {
  if (typeTimer_) typeTimer_ = core::timerMgr().killTimer(typeTimer_);
  SoldierResultBase::onClose();
}

void SoldierStepSuccess::setData(const trans::SUserSoldier& hero) {
  // Emptying `steps` halts any typing still running for an earlier hero before the new one slides
  // in.
  steps.clear();
  nextStep = 0;
  record = hero;
  updateData();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  slideIn([weak] {
    auto w = std::dynamic_pointer_cast<SoldierStepSuccess>(weak.lock());
    if (!w) return;
    w->slidIn = true;
    // The flag is read when the slide ends, so it reflects the latest updateData(), including one
    // triggered by an event during the slide.
    if (w->opensSkill) {
      w->showSkillPanel();
    } else {
      w->showFightPanel();
    }
  });
}

void SoldierStepSuccess::updateData() {
  if (!record) return;
  opensSkill = false;
  // qStepQualify is the quality before the step. With 4 stored, the frames come from rows 4 and 5,
  // and both names take the colour of 5.
  const std::uint32_t was = soldierDefine().qStepQualify;
  const auto before = server::findSoldierQuality(was);
  const auto after = server::findSoldierQuality(was + 1);
  if (auto row = server::findSoldier(record->soldier_id)) {
    fillHead(0, *row, was + 1, before.get(), record->star);
    if (after) {
      fillHead(1, *row, was + 1, after.get(), record->star);
    } else {
      showNode(heads[1], false);
    }
    // Both quality rows are needed to tell what the step opened; if either is missing, no skill
    // counts as opened and the fight panel is used.
    const auto opened = before && after ? r::stepOpenedSkill(*row, *record, *before, *after) : std::nullopt;
    if (opened) {
      opensSkill = true;
      std::optional<std::string> icon, name, desc;
      // Passive skills live in a different table from active ones. If the row is not found, the
      // three optionals stay unset and the panel gets empty texts.
      if (opened->passive) {
        if (auto odd = server::findOdd(opened->id, opened->level)) {
          icon = SkillData::oddUrlByJson(odd.get());
          name = odd->name.value_or("");
          desc = odd->description.value_or("");
        }
      } else if (auto skill = server::findSkill(opened->id, opened->level)) {
        icon = SkillData::killUrlByJson(skill.get());
        name = skill->name.value_or("");
        desc = skill->desc.value_or("");
      }
      setImage(field("openKillLay.icon"), icon.value_or(""));
      const auto label = field("openKillLay.skillName");
      // The label must have its text before its width is read below, since that width decides how
      // far the description is indented. The full-width spaces keep the first line clear of the
      // name.
      setText(label, name ? *name + "：" : "");
      skillDesc.clear();
      if (desc) {
        const int n = r::coverSpaces(label ? label->getContentSize().width : 0, spaceWidth);
        for (int i = 0; i < n; ++i) skillDesc += "\u3000";
        skillDesc += core::filterDesc(*desc);
      }
    }
  }
  fillFight();
}

// Opens the panel in stages: the icon, the "new" mark and the background scale in together over
// 0.3 s, then the name fades in, and 0.4 s after that fade starts the typing begins. Name and
// description are blanked first so that neither shows early.
void SoldierStepSuccess::showSkillPanel() {
  const auto panel = field("openKillLay");
  if (!panel) return;
  panel->setVisible(true);
  setText(field("openKillLay.desc"), "");
  showNode(field("openKillLay.skillName"), false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (const char* name : {"icon", "new"}) {
    if (auto n = part(panel, name)) ui::a_scale_fadein(n.get(), 0.3, {1, 1});
  }
  auto bg = part(panel, "skillBg");
  auto next = [weak] {
    auto w = std::dynamic_pointer_cast<SoldierStepSuccess>(weak.lock());
    if (!w) return;
    auto name = w->field("openKillLay.skillName");
    if (!name) return;
    fadeIn(name, 0.1);
    name->runAction(engine::Sequence::create(engine::DelayTime::create(0.4), engine::CallFunc::create([weak] {
                                               if (auto me = std::dynamic_pointer_cast<SoldierStepSuccess>(weak.lock())) {
                                                 // Filling `steps` is what starts the typing, as the
                                                 // timer is already running.
                                                 me->steps = r::typingSteps(me->skillDesc);
                                                 me->nextStep = 0;
                                               }
                                             })));
  };
  if (bg) {
    ui::a_scale_fadein(bg.get(), 0.3, {1, 1}, next);
  } else {
    // Without a background there is no animation to wait for, so the next stage is called
    // directly; otherwise the description would never be typed.
    next();
  }
}

void SoldierStepSuccess::typeTick() {
  if (steps.empty() || nextStep >= steps.size()) return;
  const std::int64_t now = core::DateTools::getMiliSecond();
  // Writes at most one step per tick, and only when more than 10 ms have passed. After a write at
  // 1000, a tick at 1010 is skipped and one at 1011 writes the next step. A long pause is not
  // caught up.
  if (now - lastStepMs <= 10) return;
  setText(field("openKillLay.desc"), steps[nextStep++]);
  lastStepMs = now;
}

// Windows are opened by these names elsewhere ("ui show" with SoldierStepSuccess), so kName and
// those strings must stay equal. stepPath is read at registration, so it has to be set by then.
void registerSoldierResultWindows() {
  ui::createUIClass<SoldierStarUpSuccess>(SoldierStarUpSuccess::kName, kStarFolder + "starSuccess.ExportJson",
                                          ui::kPopSmallToBig);
  ui::createUIClass<SoldierStepSuccess>(SoldierStepSuccess::kName,
                                        soldierDefine().stepPath + "stepSuccess.ExportJson", ui::kPopSmallToBig);
}

}  // namespace game

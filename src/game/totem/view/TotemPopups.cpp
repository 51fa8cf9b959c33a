/*
 * Fills and animates the totem windows that open over other screens, and registers them with the
 * window system. The tip draws everything in one go from a row and a record. The other two run a
 * chain of timed actions in which the end of one step starts the next, and the button that closes
 * the window is shown when the chain ends. The steps hold weak pointers, so a chain stops quietly
 * once its window is gone. A model borrowed through modelOf has to go back through giveBackModel,
 * which each window does when it closes.
 */
#include "game/totem/view/TotemPopups.h"

#include <algorithm>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/totem/view/TotemViewRules.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/ScaleButton.h"
#include "utils/Helpers.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace tv = totem_view;

// Turns a table number into an unsigned id or count, dropping the fraction: 3.7 gives 3. Zero,
// negative, NaN and anything from 2^32 up give 0, because casting such a value directly would be
// undefined.
std::uint32_t whole(double v) { return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0; }

using ui::setText;
using ui::setImage;
using ui::setShown;
using ui::setFrame;
void trail(const std::string& text) { manager::saveTrail("UI", text); }
// Waits for the next frame so that a button is not torn down while its own touch handler is still
// running. The lambda keeps the bare pointer, so the name must outlive the call, as the kName
// constants do.
void closeByName(const char* name) {
  core::timerMgr().runNextFrame([name] {
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(name);
  });
}
// A scale pop from nothing to 1.5 and back to 1, 0.1 s each way.
void popIn(const engine::NodePtr& node, std::function<void()> after = {}) {
  // A missing node still runs the follow-up at once, so an entrance chain goes on when a layout
  // lacks the control or a totem has no model.
  if (!node) {
    if (after) after();
    return;
  }
  node->setVisible(true);
  // Stopping the old actions also drops the follow-up of a pop still under way on this node.
  node->stopAllActions();
  node->setScale(0);
  node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, 1.5), engine::ScaleTo::create(0.1, 1),
                                           engine::CallFunc::create([after] {
                                             if (after) after();
                                           })));
}
// A one-shot effect removed the frame after it ends.
void once(const std::string& folder, const std::string& name, const std::string& owner, const engine::NodePtr& parent,
          double x, double y) {
  // Without a parent there is nothing to play on, so the effect is skipped and callers need not
  // check their panels.
  if (!parent) return;
  display::ArmatureSprite::addArmatureOnce(folder, name, owner, parent, x, y);
}
engine::Vec2 middle() {
  const engine::Size v = engine::director().getVisibleSize();
  return {v.width / 2, v.height / 2};
}
// Borrows the totem's model, puts it on the parent and starts its standing action. The pool key is
// the animation name with the look number behind it, so look 3 of "abc" is asked for as "abc3".
// The result is null for a missing row, an empty animation name, a missing parent or a model that
// can't be had, and callers must cope with that.
fight::RoleViewPtr modelOf(const server::TotemPtr& row, std::uint32_t look, const engine::NodePtr& parent,
                           engine::Vec2 at, double scale) {
  const std::string anim = row ? row->animation_name.value_or("") : "";
  // Checked before the model is borrowed, so that no model is taken that could not be shown.
  if (anim.empty() || !parent) return nullptr;
  auto view = fight::fightViews().useModel(anim + std::to_string(look), c::kAttrTotem, anim, look);
  if (!view) return nullptr;
  if (auto n = view->node()) {
    n->setPosition(at);
    n->setScale(scale);
    parent->addChild(n, 50);
  }
  view->chnAction("stand", false);
  return view;
}
// Counterpart of modelOf. It undoes the scale and the parent that modelOf set before handing the
// view back, then clears the caller's pointer, so a second call does nothing.
void giveBackModel(fight::RoleViewPtr& view) {
  if (!view) return;
  if (auto n = view->node()) {
    n->setScale(1);
    n->removeFromParent();
  }
  fight::fightViews().recoverModel(view);
  view = nullptr;
}
// Five full-width spaces and an ordinary one, which push in the first line of the skill and
// passive texts.
const std::string kIndent = "\u3000\u3000\u3000\u3000\u3000 ";

}  // namespace

// --- TipsTotemUI -------------------------------------------------------------------------

void TipsTotemUI::ctor() {
  engine::director().getSpriteFrameCache().addSpriteFrames(std::string(kFolder) + "TipsTotemUI0.plist");
  for (const char* n : {"style_bg", "name", "type", "txt1", "txt2", "txt3", "txt4", "txt_title3"}) field(n);
  for (int i = 1; i <= 5; ++i) field("star" + std::to_string(i));
  if (auto close = ui::createScaleButton(field("btn_close"))) {
    ui::addTouchEnded(close, [](const display::TouchArgs&) {
      trail("TipsTotemUI click btn_close");
      closeByName(kName);
    });
  }
}

// The row has to arrive as an opaque pointer, while the record may be either the opaque struct or
// a plain object that is converted here. If either is missing the tip keeps what it showed before.
void TipsTotemUI::setData(const core::Value& data, const core::Value& extra) {
  server::TotemPtr row;
  if (const auto* p = data.opaqueAs<server::TotemPtr>()) row = *p;
  std::optional<trans::STotem> record;
  if (const auto* t = extra.opaqueAs<trans::STotem>()) {
    record = *t;
  } else if (extra.isObject()) {
    record = trans::fromValue<trans::STotem>(extra);
  }
  if (!row || !record) return;  // both or nothing
  fill(row, *record);
}

void TipsTotemUI::fill(const server::TotemPtr& row, const trans::STotem& record) {
  jTotem = row;
  sTotem = record;
  // Capped because the number picks the background file, the name colour and the lit stars below.
  level = std::min<std::uint32_t>(record.level, TotemData::MAX_LEVEL);
  auto styleBg = field("style_bg");
  setImage(styleBg, std::string(kFolder) + "bg/bg_" + std::to_string(level) + ".png");
  auto nameNode = field("name");
  setText(nameNode, row->name.value_or(""));
  if (nameNode) nameNode->setColor(TotemData::getColor(static_cast<int>(level)));
  // The same tip window is filled again for other totems, so the model of the last one goes back
  // before a new one is borrowed.
  giveBack();
  if (styleBg) {
    const engine::Size s = styleBg->getContentSize();
    // The model has its own upper limit for looks, separate from the star limit applied to level
    // above.
    const std::uint32_t look = std::min<std::uint32_t>(level, tv::kModelLook);
    // Placed 60 below the centre of the background, at its natural size.
    _totemRole = modelOf(row, look, styleBg, {s.width / 2, s.height / 2 - 60}, 1);
  }
  setFrame(field("type"), "TipsTotemUI/type_" + std::to_string(whole(row->type.value_or(0))) + ".png");
  for (std::uint32_t i = 1; i <= 5; ++i)
    setFrame(field("star" + std::to_string(i)), i <= level ? "TipsTotemUI/star1.png" : "TipsTotemUI/star2.png");
  if (auto skill = TotemData::getTotemInitSkill(row)) setText(field("txt1"), kIndent + core::filterDesc(skill->desc.value_or("")));
  if (auto odd = TotemData::getTotemInitOdd(row))
    setText(field("txt2"), kIndent + core::filterDesc(odd->description.value_or("")));
  // getBlessAdd returns a list of texts and the tip wants the one at index 1. A shorter list gives
  // an empty string, which clears the field instead of reading past the end.
  auto second = [](const std::vector<std::string>& r) { return r.size() > 1 ? r[1] : std::string(); };
  const std::uint32_t id = whole(row->id);
  setText(field("txt3"), second(TotemData::getBlessAdd(id, record.speed_lv, c::kTotemSkillTypeSpeed)));
  setText(field("txt4"), second(TotemData::getBlessAdd(id, record.wake_lv, c::kTotemSkillTypeWake)));
  std::string title;
  // The title needs both the attribute row of the wake level and the odd it points to. If either
  // is missing the title stays empty, and the field is still written so that no title of an
  // earlier totem remains.
  if (auto attr = server::findTotemAttr(id, record.wake_lv); attr && attr->wake) {
    if (auto odd = server::findOdd(attr->wake->first, attr->wake->second))
      title = TotemData::getTargetRangeName(odd) + "英雄觉醒几率:";
  }
  setText(field("txt_title3"), title);
}

void TipsTotemUI::giveBack() { giveBackModel(_totemRole); }

void TipsTotemUI::onClose() { giveBack(); }

// --- TotemStarUpUI -----------------------------------------------------------------------

void TotemStarUpUI::ctor() {
  // The star frames of the skill panels are the totem window's.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/NTotemUI/NTotemUI0.plist");
  bg = field("bg");
  bg_name = field("bg_name");
  title = field("title");
  panel1 = field("panel1");
  arrow = field("arrow");
  panel2 = field("panel2");
  button = field("button");
  field("panel1.skillIcon_1");
  field("panel2.skillIcon_2");
  field("panel2.arrAdd");
  // The home positions are taken here, before entrance moves the panels aside, because panelsHome
  // later slides them back to exactly these points.
  if (panel1) panel1Home = panel1->getPosition();
  if (arrow) arrowHome = arrow->getPosition();
  if (panel2) panel2Home = panel2->getPosition();
  setImage(bg, std::string(kOther) + "bg.jpg");
  starLay = engine::Node::create();
  addChild(starLay, 200);
  // The five stars are made once and hidden. updateData places them and flyStars shows the ones
  // the totem has.
  for (auto& star : starList) {
    star = engine::Sprite::create(std::string(kOther) + "star.png");
    star->setVisible(false);
    starLay->addChild(star);
  }
  if (bg_name) starLay->setPosition(bg_name->convertToWorldSpace({bg_name->getContentSize().width / 2, 60}));
  if (auto b = ui::createScaleButton(button)) {
    b->setVisible(false);
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      trail("[TotemStarUpUI] click [button]");
      closeByName(kName);
    });
  }
}

void TotemStarUpUI::onShow() {
  // The delayed step may come after the window has closed, so it holds a weak pointer and gives up
  // when the window is gone.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  performWithDelay(
      [weak] {
        auto w = std::dynamic_pointer_cast<TotemStarUpUI>(weak.lock());
        if (!w) return;
        setImage(w->button, "image/ui/TotemUI/TotemGet/botemget_button.png");
        for (const char* e : {"ttbjwtgz-tx-01", "ttbjxxz-tx-01", "ttbjgx-tx-01"})
          display::ArmatureSprite::addArmatureEx("image/armature/ui/TotemStarUpUI/", e, kName,
                                                 w->bg, 0, 0, {}, 0, 1);
        w->updateData();
      },
      0);
}

// The callback is kept until onClose. updateData is called from here and from the delayed step of
// onShow, so it does not matter which of the two comes first.
void TotemStarUpUI::setData(std::uint32_t totemId, std::function<void()> back) {
  curTotemStarUp = totemId;
  callBack = std::move(back);
  updateData();
}

void TotemStarUpUI::updateData() {
  // Id 0 means setData has not come yet. A model already in place means the window was filled by
  // an earlier call, and a second fill would borrow another model over it.
  if (curTotemStarUp == 0 || styleView) return;
  jTotem = server::findTotem(curTotemStarUp);
  const trans::STotem* own = TotemData::getTotemById(curTotemStarUp);
  if (!jTotem || !own) return;
  // A copy, so the window keeps the record it was opened for even if the model's own entry changes
  // later.
  sTotem = *own;
  const std::uint32_t stars = std::min<std::uint32_t>(own->level, TotemData::MAX_LEVEL);
  styleView = modelOf(jTotem, stars, shared_from_this(), middle(), 1.5);
  starNum = static_cast<int>(stars);
  // Hidden until panelsHome has finished, so the celebration can't be closed by this button
  // halfway.
  setShown(button, false);
  for (int i = 1; i <= 5; ++i) {
    auto& star = starList[i - 1];
    // Centres the row of stars on starLay for any count. With 3 stars the x offsets are -48, 0 and
    // 48; with 4 they are -72, -24, 24 and 72.
    star->setPosition({(i - (starNum + 1) / 2.0) * kStarStep, 0});
  }
  // Skill panels: the frame of the star before and after, both with the avatar.
  auto icon = [this](const engine::NodePtr& frame, int s) {
    if (!frame) return;
    if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(frame))
      i->loadTexture(TotemData::getBigQuFrame(std::max(s, 1)), engine::ui::TextureResType::kPlist);
    auto avatar = frame->getChildByName("icon");
    // The avatar is added once under the name "icon" and found again by it, since updateData can
    // run twice when the totem has no model to stop the second run.
    if (!avatar) {
      auto sprite = engine::Sprite::create(TotemData::getAvatarUrl(jTotem));
      sprite->setName("icon");
      const engine::Size fs = frame->getContentSize();
      sprite->setPosition({fs.width / 2, fs.height / 2});
      frame->addChild(sprite);
    }
  };
  // The first panel shows the star before the rise and the second the star reached. For a totem at
  // star 1 the earlier value would be 0, which the lambda raises to 1 so that a frame exists for
  // it.
  icon(field("panel1.skillIcon_1"), starNum - 1);
  icon(field("panel2.skillIcon_2"), starNum);
  auto attr = server::findTotemAttr(curTotemStarUp, stars);
  setText(field("panel2.arrAdd"), attr ? attr->skill_up_desc.value_or("") : "");
  // Once the entrance has begun, a later refresh leaves the moving stars and panels alone.
  if (isAction) return;
  for (auto& star : starList) star->setVisible(false);
  entrance();
}

// Starts with both panels pushed inwards and the arrow hidden, pops the title and the model, and
// lets the end of the model's pop start the stars. panelsHome undoes the offsets at the end.
void TotemStarUpUI::entrance() {
  isAction = true;
  if (panel1) panel1->setPosition(panel1Home + engine::Vec2{160, 0});
  if (arrow) {
    arrow->setPosition(arrowHome - engine::Vec2{50, 0});
    arrow->setVisible(false);
  }
  if (panel2) panel2->setPosition(panel2Home - engine::Vec2{168, 0});
  popIn(title);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  popIn(styleView ? styleView->node() : nullptr, [weak] {
    auto w = std::dynamic_pointer_cast<TotemStarUpUI>(weak.lock());
    if (!w) return;
    once("image/armature/ui/TotemStarUpUI/", "xttcxgx-tx-01", kName, w, 568, 320);
    w->flyStars(0);
  });
}

// Plays one flight of stars and calls itself with the next step when that flight lands. When no
// flight is left, which is at once for an empty list, it moves on to the panels.
void TotemStarUpUI::flyStars(std::size_t step) {
  const auto flights = tv::starFlights(starNum);
  if (step >= flights.size()) {
    panelsHome();
    return;
  }
  const tv::StarFlight& f = flights[step];
  moveIndex = f.last;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The bounds of a flight are star numbers counted from 1 and both included, while starList
  // counts from 0.
  for (int i = f.first; i <= f.last; ++i) {
    auto& star = starList[i - 1];
    const engine::Vec2 home{(i - (starNum + 1) / 2.0) * kStarStep, 0};
    star->stopAllActions();
    // Starts the star sideways from its place by the flight's offset. Star 3 of 3 has its home at
    // x 48, so an offset of 100 makes it start at 148 and fly back.
    star->setPosition(home + engine::Vec2{f.from, 0});
    star->setVisible(true);
    star->setOpacity(0);
    if (f.sparkle) once("image/armature/ui/TotemStarUpUI/", "sxjxgx-tx-01", kName, starLay, home.x, home.y);
    auto move = engine::Spawn::create(engine::MoveTo::create(f.time, home), engine::FadeIn::create(f.time));
    // The stars of a flight share the same time, so the last one alone carries the follow-up.
    // Giving it to each star would start the next step several times.
    if (i == f.last) {
      star->runAction(engine::Sequence::create(move, engine::CallFunc::create([weak, step] {
        if (auto w = std::dynamic_pointer_cast<TotemStarUpUI>(weak.lock())) w->flyStars(step + 1);
      })));
    } else {
      star->runAction(move);
    }
  }
}

void TotemStarUpUI::panelsHome() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (panel1) panel1->runAction(engine::MoveTo::create(0.3, panel1Home));
  auto arrived = [weak] {
    auto w = std::dynamic_pointer_cast<TotemStarUpUI>(weak.lock());
    if (!w) return;
    setShown(w->button, true);
    once("image/armature/ui/cardui/", "xck-tx-04", kName, w->panel2, 0, 0);
    once("image/armature/ui/TotemStarUpUI/", "zdjnbjgxz-tx-01", kName, w->bg, 0, 0);
    once("image/armature/ui/TotemStarUpUI/", "zdjnbjgxz-tx-01", kName, w->bg, 0, 0);
  };
  if (panel2) {
    panel2->runAction(engine::Sequence::create(engine::MoveTo::create(0.3, panel2Home), engine::CallFunc::create(arrived)));
  } else {
    // Without the second panel there is no move to wait for, but the button must still appear or
    // the window would lack its way out.
    arrived();
  }
  if (arrow) {
    auto sway = engine::Sequence::create(engine::MoveBy::create(0.3, {20, 0}), engine::MoveBy::create(0.3, {-20, 0}));
    // The arrow gets home in 0.1 s while still hidden, is then shown, and sways 20 to the right
    // and back twice, which takes 1.2 s more.
    arrow->runAction(engine::Sequence::create(engine::MoveTo::create(0.1, arrowHome), engine::Show::create(),
                                              engine::Repeat::create(sway, 2)));
  }
}

void TotemStarUpUI::onClose() {
  giveBackModel(styleView);
  // Moved out and cleared before the call, so a callback that leads back into this window can't be
  // run a second time.
  auto fn = std::move(callBack);
  callBack = nullptr;
  if (fn) fn();
}

// --- TotemGetUI --------------------------------------------------------------------------

void TotemGetUI::ctor() {
  _isUpLayer = true;
  bg = field("bg");
  bg_name = field("bg_name");
  title = field("title");
  name = field("name");
  button = field("button");
  actSkill = field("actSkill");
  passSkill = field("passSkill");
  field("actSkill.desc");
  field("passSkill.desc");
  setImage(bg, std::string(kCard) + "soldier_bg.jpg");
  starLay = engine::Node::create();
  addChild(starLay, 200);
  for (auto& star : starList) {
    star = engine::Sprite::create(std::string(kCard) + "card_star2.png");
    star->setVisible(false);
    starLay->addChild(star);
  }
  const engine::Vec2 m = middle();
  starLay->setPosition({m.x, m.y - 150});
  if (auto b = ui::createScaleButton(button)) {
    b->setVisible(false);
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      trail("[TotemGetUI] click [button]");
      closeByName(kName);
    });
  }
}

void TotemGetUI::onShow() {
  enDescAction = false;
  saveTime = 0;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The timer starts with the window, but typeTick ignores its ticks until beginTyping sets the
  // flag after the last star.
  gTimer = core::timerMgr().startTimer(
      [weak](double dt) {
        auto w = std::dynamic_pointer_cast<TotemGetUI>(weak.lock());
        if (!w) return;
        w->saveTime += dt * 1000;
        w->typeTick();
      },
      kTick);
  performWithDelay(
      [weak] {
        auto w = std::dynamic_pointer_cast<TotemGetUI>(weak.lock());
        if (!w) return;
        if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playUI("ui_getrole");
        setImage(w->bg_name, std::string(kFolder) + "botemget_bg_name.png");
        setImage(w->title, std::string(kFolder) + "botemget_icon_get.png");
        setImage(w->button, std::string(kFolder) + "botemget_button.png");
        display::ArmatureSprite::addArmatureEx("image/armature/ui/cardui/", "wjdg-tx-01", kName, w->bg,
                                               568, 380, {}, 0, 1);
        display::ArmatureSprite::addArmatureEx("image/armature/ui/cardui/", "ztxg-tx-01", kName, w->bg,
                                               568, 320, {}, 0, 1);
        w->updateData();
      },
      0);
}

void TotemGetUI::updateData() {
  setShown(actSkill, false);
  setShown(passSkill, false);
  // started_ is needed besides styleView because a totem without a model leaves styleView null,
  // and the entrance would otherwise run again.
  if (styleView || started_) return;
  const std::uint32_t id = totemData().TotemGetId;
  auto row = id ? server::findTotem(id) : nullptr;
  if (!row) {
    // Without its row the reveal has nothing to type: it must still be closable.
    core::logMgr().log(TotemData::kChannel, "TotemGetUI: no design row for totem " + std::to_string(id));
    setShown(button, true);
    return;
  }
  const trans::STotem* own = TotemData::getTotemById(id);
  // The player's record may not be there, and then the model is shown with look 1. A record's
  // level is held between 1 and the star limit.
  const std::uint32_t look = own ? std::clamp<std::uint32_t>(own->level, 1, TotemData::MAX_LEVEL) : 1;
  styleView = modelOf(row, look, shared_from_this(), middle(), 1.5);
  setText(name, row->name.value_or(""));
  // The stars of the reveal come from the starting star in the table row, not from the record's
  // level, and a row without one counts as 1.
  starNum = static_cast<int>(std::min<std::uint32_t>(whole(row->init_lv.value_or(1)), TotemData::MAX_LEVEL));
  setShown(button, false);
  for (int i = 1; i <= 5; ++i) starList[i - 1]->setPosition({(i - (starNum + 1) / 2.0) * kStarStep, 0});
  auto skill = TotemData::getTotemInitSkill(row);
  auto odd = TotemData::getTotemInitOdd(row);
  // Filtered before it is cut into prefixes, so the typing steps through the text as it will
  // finally read.
  actDesc = skill ? core::filterDesc(skill->desc.value_or("")) : "";
  passDesc = odd ? core::filterDesc(odd->description.value_or("")) : "";
  setText(actSkill ? ui::fieldPath(*actSkill, "desc") : nullptr, "");
  setText(passSkill ? ui::fieldPath(*passSkill, "desc") : nullptr, "");
  if (moveIndex > 1) return;
  for (auto& star : starList) star->setVisible(false);
  entrance();
}

// The flag is set first so that a refresh during the animation does nothing. The stars follow the
// pop of the name background, or start at once if that control is missing.
void TotemGetUI::entrance() {
  started_ = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  popIn(name);
  popIn(bg_name, [weak] {
    if (auto w = std::dynamic_pointer_cast<TotemGetUI>(weak.lock())) w->showStar(1);
  });
}

void TotemGetUI::showStar(int i) {
  // A star count of 0 goes straight to the typing on the first call, so the chain still reaches
  // the button.
  if (i > starNum) {
    beginTyping();
    return;
  }
  moveIndex = i;
  auto& star = starList[i - 1];
  star->setVisible(true);
  star->setOpacity(0);
  // Each star shrinks from five times its size while fading in, 0.1 s per star, and its end starts
  // the next one. Three stars therefore take about 0.3 s.
  star->setScale(5);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  star->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(0.1, 1), engine::FadeIn::create(0.1)),
      engine::CallFunc::create([weak, i] {
        if (auto w = std::dynamic_pointer_cast<TotemGetUI>(weak.lock())) w->showStar(i + 1);
      })));
}

// Prepares both texts as lists of growing prefixes and only then lets the timer's ticks through.
void TotemGetUI::beginTyping() {
  actDescArr = tv::typingPrefixes(actDesc);
  passDescArr = tv::typingPrefixes(passDesc);
  actIndex = passIndex = 0;
  enDescAction = true;
}

void TotemGetUI::typeTick() {
  if (!enDescAction) return;
  auto actText = actSkill ? ui::fieldPath(*actSkill, "desc") : nullptr;
  auto passText = passSkill ? ui::fieldPath(*passSkill, "desc") : nullptr;
  // One tick writes one prefix. The passive text waits until the active one is used up, and an
  // empty list is passed over within the same tick.
  if (actIndex < actDescArr.size()) {
    setShown(actSkill, true);
    setText(actText, actDescArr[actIndex++]);
    return;
  }
  if (!actDesc.empty()) setText(actText, actDesc);
  if (passIndex < passDescArr.size()) {
    setShown(passSkill, true);
    setText(passText, passDescArr[passIndex++]);
    return;
  }
  if (!passDesc.empty()) setText(passText, passDesc);
  // Reached on the first tick that finds both lists used up. With two empty descriptions that is
  // the very first tick, so the button shows straight away.
  enDescAction = false;
  setShown(button, true);
}

void TotemGetUI::onClose() {
  giveBackModel(styleView);
  // Tells the model that this reveal is over, whether or not its animation got to the end.
  totemData().runToTemGetCallBack();
  if (gTimer) gTimer = core::timerMgr().killTimer(gTimer);
}

// --- registration ------------------------------------------------------------------------

void registerTotemPopups() {
  // The tip is also handed to the tips manager, which finds it by type and fills it through
  // setData. Without that manager the window class is still registered.
  auto tip = ui::createUIClass<TipsTotemUI>(TipsTotemUI::kName, TipsTotemUI::kLayout, ui::kPopSmallToBig);
  if (auto* tips = core::Services::current().find<manager::TipsMgr>())
    tips->registerTipsRender(manager::TipsMgr::TYPE_TOTEM_WIN, tip);
  ui::createUIClass<TotemStarUpUI>(TotemStarUpUI::kName, TotemStarUpUI::kLayout, ui::kPopSmallToBig);
  auto get = ui::createUIClass<TotemGetUI>(TotemGetUI::kName, TotemGetUI::kLayout, ui::kPopSmallToBig);
  // While the reveal shows, the queued popups of these kinds (the next reveal among them)
  // wait.
  if (get) get->traits.holdsBack = {manager::InductUI, manager::Gut, manager::GetToTem, manager::Com};
}

}  // namespace game

/*
 * Shows story rows on screen and reports back by events when the player or an effect is done with
 * them. The runner calls WindowScreen, which passes dialogue rows to the open window and box or
 * reward rows to GutBox. The window hands its row to the GutTalk panel, which draws name, portrait
 * and text and sends clickGutTalk on a tap. GutBox sends endGutBox or endGutReward once its
 * effects are over. Closing the window clears the panel and then tells the runner that the story
 * ended.
 */
#include "game/story/view/GutUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ports/EffectPool.h"
#include "game/story/GutData.h"
#include "game/story/view/GutViewRules.h"
#include "game/totem/TotemData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/ItemTables.h"
#include "ui/PrizeEffects.h"
#include "ui/RichText.h"

namespace game::story {

namespace {

namespace ET = core::EventType;

core::Services& root() { return core::Services::current(); }

engine::Size windowSize() {
  auto* director = root().find<engine::Director>();
  // Without a director the size falls back to 1136 by 640, so portrait positions can still be
  // worked out.
  return director ? director->getVisibleSize() : engine::Size{1136, 640};
}

// The window is looked up on each call and never kept, so a closed window gives null; so does one
// of another type, through the cast.
std::shared_ptr<GutUI> openWindow() {
  auto* pop = root().find<manager::PopMgr>();
  if (!pop || !pop->isOpen(GutMgr::kWindow)) return nullptr;
  return std::dynamic_pointer_cast<GutUI>(pop->getWindow(GutMgr::kWindow));
}

engine::NodePtr storyParent() {
  return openWindow();
}

void dispatchRow(const core::EventName& name, const server::GutRecord& row) {
  core::eventMgr().dispatch(name, core::Value::object({{"id", row.id}, {"step", row.step}}));
}

class WindowScreen final : public GutScreen {
 public:
  void updateGut(const server::GutRecord& row) override {
    if (auto w = openWindow()) w->updateGut(row);
  }
  void runBox(const server::GutRecord& row) override { GutBox::runBox(row); }
  void runReward(const server::GutRecord& row) override { GutBox::runReward(row); }
};

}  // namespace

// ---- GutTalk ---------------------------------------------------------------------------

GutTalk::GutTalk() {
  node_ = ui::createUILayout("GutTalk", kLayout, std::string(GutMgr::kWindow))->newInstance();
  if (!node_) {
    // A missing layout is logged and replaced by an empty widget, because the other methods use
    // node_ without a null check.
    core::logMgr().error("GutTalk: layout missing:", kLayout);
    node_ = engine::ui::Widget::create();
  }
  auto named = [this](const char* name) {
    auto n = ui::fieldPath(*node_, name);
    // A missing child is logged once here and stays null; the drawing code checks these fields
    // before it uses them.
    if (!n) core::logMgr().error("GutTalk: no", name, "in", kLayout);
    return n;
  };
  bg = named("bg");
  bgName = named("bg_name");
  textName = named("text_name");
  iconPlayer = named("icon_player");
  iconArrow = named("icon_arrow");
  if (auto panel = std::dynamic_pointer_cast<engine::ui::Widget>(node_)) {
    panel->setTouchEnabled(true);
    panel->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::kEnded) tapped();
    });
  }
}

// The handler in events_ captures this, so it must leave the event manager before the panel dies,
// even if onClose never ran. The manager is looked up with find because it may already be gone.
GutTalk::~GutTalk() {
  if (listening_) {
    if (auto* ev = root().find<core::EventMgr>()) ev->removeList(events_);
  }
}

void GutTalk::setVisible(bool on) { node_->setVisible(on); }

void GutTalk::tapped() {
  auto& data = gutData();
  if (auto* trail = root().find<manager::ActionMgr>()) {
    trail->save("UI", fmt::format("[GutUI] click [GutTalk] id={}, index={}", data.getId(), data.getStep()));
  }
  // With no row held the event still goes out, carrying an empty value in place of id and step.
  core::Value row;
  if (gut) row = core::Value::object({{"id", gut->id}, {"step", gut->step}});
  core::eventMgr().dispatch(ET::clickGutTalk, row);
}

void GutTalk::updateGut(const server::GutRecord& row) {
  // The same id and step again changes nothing, so a repeated call does not restart the portrait's
  // move or rebuild the text.
  if (gut && gut->id == row.id && gut->step == row.step) return;
  setVisible(true);
  gut = row;
  updateData();
}

void GutTalk::updateData() {
  if (!gut) return;
  const auto& row = *gut;
  if (auto name = std::dynamic_pointer_cast<engine::ui::Text>(textName)) name->setString(speakerName(row));
  const int rowFace = static_cast<int>(row.face.value_or(0));
  // Portrait, name position and entrance are set up when the face number changes from the last
  // drawn one; a following row with the same face gets just its new name and text, with no second
  // entrance.
  if (rowFace != face) {
    const bool speaker = row.attr.value_or(0) != 0;
    const std::string portrait = speaker ? portraitPath(row) : std::string();
    if (iconPlayer) iconPlayer->setVisible(!portrait.empty());
    if (textName) textName->setVisible(speaker);
    if (bgName) bgName->setVisible(speaker);
    if (speaker && iconPlayer) {
      const auto w = windowSize().width;
      // Taking the absolute value first keeps the layout's scale and makes mirroring repeatable:
      // 0.8 becomes -0.8 on a mirrored face and 0.8 again on face 1.
      iconPlayer->setScaleX(mirrored(rowFace) ? -std::abs(iconPlayer->getScaleX()) : std::abs(iconPlayer->getScaleX()));
      for (const auto& n : {bgName, textName}) {
        if (n) n->setPositionX(nameX(rowFace));
      }
      auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(iconPlayer);
      if (image && !portrait.empty()) image->loadTexture(portrait);
      const auto move = faceMove(rowFace, w);
      // An unfinished move from the previous row would keep changing the position, so it is
      // stopped before the new start is set.
      iconPlayer->stopAllActions();
      iconPlayer->setPosition(move.from);
      std::vector<engine::FiniteActionPtr> steps{engine::MoveTo::create(kArriveTime, move.to)};
      // A row may send the portrait on to a second face's resting place. On a window 1136 wide,
      // face 1 with move_face 2 and move_speed 2 goes from x -200 to 210 in 0.3 s, then to 893 in
      // another 0.3 s.
      const int next = static_cast<int>(row.move_face.value_or(0));
      if (next != 0) {
        const auto target = faceMove(next, w).to;
        if (auto t = moveFaceTime(static_cast<int>(row.move_speed.value_or(0)))) {
          steps.push_back(engine::MoveTo::create(*t, target));
        } else {
          steps.push_back(engine::Place::create(target));
        }
      }
      iconPlayer->runAction(engine::Sequence::create(std::move(steps)));
    }
    face = rowFace;
  }
  if (text) text->removeFromParent();
  text = engine::Node::create();
  ui::RichTextUtil::DisposeRichText(row.talk.value_or(""), text);
  double h = 0;
  // Pieces of text hang below the origin at negative y, so the deepest one gives the height:
  // children at 0, -30 and -60 give 60.
  for (const auto& child : text->getChildren()) h = std::max(h, -child->getPositionY());
  text->setPosition({kTextX, textTop(h)});
  node_->addChild(text, 2);
  if (row.red_screen.value_or(0) != 0) {
    // The overlay is built on the first row that needs it; later rows attach or detach the same
    // node, and the member keeps it alive in between.
    if (!red) {
      const auto size = windowSize();
      red = display::GLNodeRect::createHurt(size.width, size.height);
      red->setUniformData("u_distance", "vec1", {360});
    }
    if (!red->getParent()) node_->addChild(red, 10);
  } else if (red && red->getParent()) {
    red->removeFromParent();
  }
}

void GutTalk::onShow() {
  updateData();
  if (iconArrow) {
    iconArrow->stopAllActions();
    iconArrow->runAction(engine::RepeatForever::create(engine::JumpBy::create(1.0, {0, 0}, kArrowJump, 1)));
  }
  // The flag keeps a second onShow without a close in between from adding the listener list twice.
  if (!listening_) {
    events_ = {{ET::hideGutTalk, core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                  setVisible(false);
                })}};
    core::eventMgr().addList(events_);
    listening_ = true;
  }
}

void GutTalk::onClose() {
  if (iconArrow) iconArrow->stopAllActions();
  if (listening_) {
    core::eventMgr().removeList(events_);
    listening_ = false;
  }
  gut.reset();
  // Back to 0, so the first speaker of the next story is placed and moved in afresh.
  face = 0;
}

// ---- GutUI -----------------------------------------------------------------------------

void GutUI::ctor() {
  _isUpLayer = true;
  talk = std::make_unique<GutTalk>();
  talk->setVisible(false);
  addChild(talk->node(), 1);
}

void GutUI::onShow() {
  if (talk) talk->onShow();
  updateData();
}

void GutUI::updateGut(const server::GutRecord& row) {
  gut = row;
  updateData();
}

void GutUI::updateData() {
  if (!gut || !talk) return;
  talk->setVisible(true);
  talk->updateGut(*gut);
}

void GutUI::onClose() {
  if (talk) {
    talk->onClose();
    talk->setVisible(false);
  }
  gut.reset();
  // The panel and the row are cleared before the runner hears of the end, so whatever endGut does
  // meets an already empty window.
  if (auto* mgr = root().find<GutMgr>()) mgr->endGut();
}

void GutUI::dispose() {
  // The node is detached while the panel still exists; resetting the panel then runs its
  // destructor, which drops a listener still registered.
  if (talk) talk->node()->removeFromParent();
  talk.reset();
}

// ---- GutBox ----------------------------------------------------------------------------

namespace GutBox {

// A false result also covers a missing TotemData service. In each false case the callback has not
// been called, so the caller has to go on by itself.
bool showTotmeGet(double rewardId, std::function<void()> callback) {
  auto reward = server::findReward(rewardId);
  if (!reward) return false;
  auto totem = firstTotem(reward->coins);
  if (!totem) return false;
  auto* totems = root().find<TotemData>();
  if (!totems) return false;
  totems->showTotemGet(*totem, std::move(callback));
  return true;
}

void runBox(const server::GutRecord& row) {
  auto parent = storyParent();
  // Runs after the prize box, or at once without a window. endGutBox waits for the totem reveal if
  // there is one and is otherwise sent directly, so the story goes on either way.
  auto opened = [row] {
    if (!showTotmeGet(row.box.value_or(0), [row] { dispatchRow(ET::endGutBox, row); })) {
      dispatchRow(ET::endGutBox, row);
    }
  };
  if (!parent) {
    opened();
    return;
  }
  ui::showPrizeBox(parent, opened, GutMgr::kWindow, display::ports::kWindowPool);
}

void runReward(const server::GutRecord& row) {
  // The final step of a reward: coins that fly to the top bar get their effect, then endGutReward
  // goes out even if the reward has no row. For coins of categories 1 and 13, just the first is
  // passed on.
  auto done = [row] {
    if (auto reward = server::findReward(row.reward.value_or(0))) {
      core::Value coins = core::Value::array();
      for (const auto& c : reward->coins) {
        if (!fliesToTop(c.cate)) continue;
        coins.push(core::Value::object({{"cate", c.cate}, {"objid", c.objid}, {"val", c.val}}));
      }
      if (coins.size() > 0) {
        if (auto* tips = root().find<manager::TipsMgr>()) tips->showGetEffect(coins);
      }
    }
    dispatchRow(ET::endGutReward, row);
  };
  // A totem reveal takes the place of the reward window; done then runs as the reveal's callback.
  if (showTotmeGet(row.reward.value_or(0), done)) return;
  auto parent = storyParent();
  if (!parent) {
    done();
    return;
  }
  ui::showReward(parent, done, GutMgr::kWindow, display::ports::kWindowPool);
}

}  // namespace GutBox

void registerStoryWindows(GutMgr& mgr) {
  auto cls = ui::createUIClass<GutUI>(GutMgr::kWindow, GutUI::kLayout);
  cls->traits.holdsBack = {manager::InductUI, manager::Optional, manager::Gut, manager::Com};
  cls->traits.neverRemoved = true;
  static_cast<void>(cls);
  // The service root owns the screen and the runner is given its address, so the screen must stay
  // there as long as the runner may call it.
  auto& screen = root().emplace<WindowScreen>();
  mgr.setScreen(&screen);
}

}  // namespace game::story

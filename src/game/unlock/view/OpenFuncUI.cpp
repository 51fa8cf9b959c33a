/*
 * Shows one queued announcement in a popup and passes its picture on for the flight that follows.
 * onShow takes the next entry from openFuncData into held and fills in title, name and picture.
 * The button only closes the window; onClose then copies the picture onto the effect layer and, on
 * a later timer call, gives it to OpenFuncMgr and runs the entry's callback. The second window
 * plays an effect, flies its own icon to the task button and closes itself.
 */
#include "game/unlock/view/OpenFuncUI.h"

#include <fmt/format.h>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "game/hud/MainUIMgr.h"
#include "game/unlock/OpenFuncMgr.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "ui/ScaleButton.h"
#include "ui/ports/EffectLayer.h"

namespace game::unlock {

void OpenFuncUI::ctor() {
  engine::director().getSpriteFrameCache().addSpriteFrames(kSheet);
  field("con");
  field("txt_title");
  field("txt_name");
  // The handler is stored on the window's own button, so a shared pointer in it would keep the
  // window alive through its child.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (auto button = field("btn_open")) {
    ui::createScaleButton(button);
    ui::addTouchEnded(button, [weak](const display::TouchArgs&) {
      if (auto w = std::dynamic_pointer_cast<OpenFuncUI>(weak.lock())) w->onOpenClick();
    });
  }
}

void OpenFuncUI::onShow() {
  // Taking the entry out of the queue makes this window its only holder: from here on, only
  // onClose can run its callback.
  held = openFuncData().removeUIData();
  if (!held) return;
  if (held->onBeginHandler) held->onBeginHandler();
  const bool building = held->type == OpenFuncData::TYPE_BUILDING;
  std::string name, file;
  if (building) {
    auto row = server::findBuilding(held->id);
    if (row) {
      name = row->name.value_or("");
      file = server::buildingUnlockPicture(*row);
    }
  } else {
    auto row = server::findOpen(held->id);
    if (row) name = row->name.value_or("");
    // The path comes from the id alone, 12 giving "image/ui/OpenFuncUI/2/12.png", so it is set
    // even when the row is not found. The error below can thus arise only for buildings.
    file = fmt::format("image/ui/OpenFuncUI/2/{}.png", held->id);
  }
  if (file.empty()) core::logMgr().error("OpenFuncUI: no row for the announcement", held->id);
  if (auto title = fieldAs<engine::ui::ImageView>("txt_title")) {
    title->loadTexture(building ? "OpenFuncUI/txt_building.png" : "OpenFuncUI/txt_func.png",
                       engine::ui::TextureResType::kPlist);
  }
  if (auto con = field("con")) {
    // The same instance can be shown again, so the picture of the previous announcement is removed
    // first.
    if (auto old = con->getChildByName("icon")) old->removeFromParent();
    picture.reset();
    if (!file.empty()) {
      picture = engine::Sprite::create(file);
      picture->setName("icon");
      picture->setPosition(kPicturePosition);
      con->addChild(picture);
    }
  }
  if (auto text = fieldAs<engine::ui::Text>("txt_name")) text->setString(name);
}

void OpenFuncUI::onOpenClick() {
  if (auto* actions = core::Services::current().find<manager::ActionMgr>())
    actions->save("UI", fmt::format("[{}] click [{}]", winName, "btn_open"));
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(winName, true);
}

void OpenFuncUI::onClose() {
  auto& mgr = openFuncMgr();
  if (held) {
    // Moved out and reset before anything else, so a second onClose cannot run the same callback
    // twice.
    auto announcement = std::move(*held);
    held.reset();
    engine::Vec2 point{0, 0};
    // Taken in world coordinates while the picture is still in the window, then converted to the
    // effect layer's space, so the copy starts where the picture was seen.
    if (picture) point = picture->convertToWorldSpace({0, 0});
    std::shared_ptr<engine::Sprite> flying;
    auto layer = ui::effectLayer().getLayer();
    // The task list gets no flying copy, because OpenIocnUI flies an icon of its own. The flight
    // uses a new sprite with the same texture, since the picture belongs to the window being
    // closed.
    if (announcement.id != OpenFuncMgr::kTaskListId && picture && layer) {
      flying = engine::Sprite::create();
      if (auto p = std::dynamic_pointer_cast<engine::Sprite>(picture)) flying->setTexture(p->getTexture());
      flying->setPosition(layer->convertToNodeSpace(point));
      layer->addChild(flying, 1000);
    }
    // After the window manager has let this window go: a callback that shows the next
    // announcement at once would otherwise reopen this very instance just before its release.
    core::timerMgr().callLater([&mgr, flying, callback = std::move(announcement.callback)] {
      // The icon must be in place before the callback, which fetches it with takeIcon. It may be
      // null, and the flights then finish without moving anything.
      mgr.handIcon(flying);
      if (callback) callback();
    }, 0);
  }
  // While a flight is still running, isOpening turns this check away; endPresentation makes the
  // one that counts.
  core::timerMgr().callLater([] { openFuncMgr().checkPriorityShow(); }, OpenFuncMgr::kRecheckDelay);
}

void OpenIocnUI::ctor() {
  icon = engine::Sprite::create(kIcon);
  addChild(icon, 2);
}

void OpenIocnUI::onShow() {
  // flyToTask moves the icon away, so each showing has to put it back at the start.
  if (icon) icon->setPosition({0, 0});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto played = [weak](display::ArmatureSprite&) {
    // flyToTask removes the effect, so it is put off to a timer call and does not destroy the
    // sprite from inside that sprite's own callback.
    core::timerMgr().callLater([weak] {
      if (auto w = std::dynamic_pointer_cast<OpenIocnUI>(weak.lock())) w->flyToTask();
    }, 0);
  };
  effect = display::ArmatureSprite::addArmatureEx(kEffectFolder, kEffect, "TaskTrackUI", shared_from_this(), -156,
                                                  132, played, 1, 1);
  // Without the effect no callback would ever come, so the flight starts directly.
  if (!effect) flyToTask();
}

void OpenIocnUI::flyToTask() {
  if (effect) {
    effect->removeFromParent();
    effect.reset();
  }
  engine::Vec2 target{0, 0};
  auto* huds = core::Services::current().find<hud::MainUIMgr>();
  if (auto button = huds ? huds->getRoleRight()->button("btn_task") : nullptr) {
    const auto pos = button->getPosition();
    const auto size = button->getContentSize();
    // Here y is taken as the button's top edge, so half the height is subtracted: (200, 300) with
    // a size of 60 by 40 gives (230, 280).
    const engine::Vec2 local{pos.x + size.width / 2, pos.y - size.height / 2};
    auto parent = button->getParent();
    // The icon is a child of this window and moves in its coordinates, so the world position is
    // converted back.
    target = convertToNodeSpace(parent ? parent->convertToWorldSpace(local) : local);
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto done = [weak] {
    auto w = std::dynamic_pointer_cast<OpenIocnUI>(weak.lock());
    if (!w) return;
    // Closing the window is also what lets OpenFuncMgr end the presentation, through its
    // CloseWindow listener.
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(w->winName, true);
  };
  if (!icon) {
    done();
    return;
  }
  icon->runAction(engine::Sequence::create(engine::MoveTo::create(1.0, target), engine::CallFunc::create(done)));
}

void registerUnlockWindows() {
  auto popup = ui::createUIClass<OpenFuncUI>(OpenFuncMgr::kPopName, OpenFuncUI::kLayout, ui::kPopSmallToBig);
  popup->traits.holdsBack = {manager::InductUI, manager::Gut, manager::GetToTem, manager::Com};
  auto task = ui::createUIClassEx<OpenIocnUI>(OpenFuncMgr::kTaskIconName, ui::kPopNone);
  task->traits.holdsBack = {manager::InductUI};
}

}  // namespace game::unlock

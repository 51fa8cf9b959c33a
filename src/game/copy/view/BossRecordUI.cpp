/*
 * Fills a scrolling window with one row per logged boss fight, and lets a row ask for its fight to
 * be replayed. On show, the window draws what the copy model already holds under its current
 * record id, then subscribes to events, so a list that arrives later redraws the same rows. Rows
 * are created on demand and reused, never removed, and a shorter list hides the surplus. Playing a
 * row only runs a command; the window closes through a separate event, and closing drops the
 * subscriptions.
 */
#include "game/copy/view/BossRecordUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIFactory.h"
#include "game/copy/BossRules.h"
#include "game/copy/CopyData.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "ui/ScaleButton.h"

namespace game {

namespace ET = core::EventType;

// --- BossRecordCell -------------------------------------------------------------------

void BossRecordCell::ctor() {
  setContentSize({kWidth, kHeight});
  auto bg = engine::Scale9Sprite::createWithSpriteFrameName("list_2.png");
  bg->setContentSize({516, kHeight});
  bg->setPosition(kWidth / 2, kHeight / 2);
  addChild(bg, -1);
  frame = display::Sprite::createWithSpriteFrameName("bg_role_new.png");
  frame->setPosition(60, kHeight / 2);
  addChild(frame);
  auto tile = display::Sprite::createWithSpriteFrameName("BossRecordUI/color_tile.png");
  tile->setPosition(300, kHeight / 2);
  addChild(tile);
  txt1 = display::UIFactory::getText("", shared_from_this(), 130, 75);
  txt2 = display::UIFactory::getText("", shared_from_this(), 130, 40);
  txt3 = display::UIFactory::getText("", shared_from_this(), 320, 40);
  // The avatar is a child of the frame, so setData places it in the frame's coordinates, not the
  // row's.
  avatar = display::Sprite::create("");
  frame->addChild(avatar);
  btn_play = engine::ui::Button::create("BossRecordUI/btn_play.png", "", "", engine::ui::TextureResType::kPlist);
  btn_play->setPosition({kWidth - 60, kHeight / 2});
  addChild(btn_play);
  ui::createScaleButton(btn_play);
  // The row owns the button and the button holds this handler, so a strong pointer here would form
  // a cycle that keeps the row alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui::addTouchEnded(btn_play, [weak](const display::TouchArgs&) {
    if (auto cell = std::dynamic_pointer_cast<BossRecordCell>(weak.lock())) cell->onPlay();
  });
}

void BossRecordCell::setData(const trans::SCopyFightLog& record) {
  data = record;
  // Plain texts: another player's name is shown as it stands, never read as markup.
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(txt1)) t->setString("LV." + std::to_string(record.ack_level));
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(txt2)) t->setString(record.ack_name);
  // The age is worked out once per call and does not advance while the window stays open. The log
  // time is widened first so the subtraction runs in 64 bits.
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(txt3))
    t->setString(bossrules::recordAge(gameData().getServerTime() - std::int64_t{record.log_time}));
  if (auto s = std::dynamic_pointer_cast<display::Sprite>(avatar)) {
    s->setTexture(TeamData::getAvatarUrlById(record.ack_avatar));
    const engine::Size f = frame->getContentSize();
    s->setPosition(f.width / 2 + TeamData::AVATAR_OFFSET.x, f.height / 2 + TeamData::AVATAR_OFFSET.y);
  }
}

// Refuses when the row has no record yet or when replayAccepted finds the last accepted press too
// recent. The wait belongs to the row: setData does not reset it when another fight is put there.
bool BossRecordCell::onPlay() {
  if (!data) return false;
  const std::int64_t now = gameData().getServerTime();
  if (!bossrules::replayAccepted(now, lastClickTime)) return false;
  // Stamped before the command is looked up, so a press that finds no replay command still starts
  // the wait.
  lastClickTime = now;
  if (!core::command().isBound("fight replay")) {
    core::logMgr().log("copy", "fight replay: not available here");
    return false;
  }
  core::command().run("fight replay", {core::Value(std::int64_t{data->fight_id})});
  return true;
}

// --- BossRecordUI ---------------------------------------------------------------------

void BossRecordUI::ctor() { display::UIFactory::getTitleTriangle(layout ? layout : shared_from_this()); }

void BossRecordUI::updateData() {
  auto scroll = fieldAs<engine::ui::ScrollView>("scrollView");
  if (!scroll) return;
  auto& model = copyData();
  auto it = model.bossRecordData.find(model.bossRecordID);
  // A named local, because list is a reference and needs something that outlives the expression
  // when the id has no entry. A missing entry then behaves like a list of no fights.
  const std::vector<trans::SCopyFightLog> none;
  const auto& list = it == model.bossRecordData.end() ? none : it->second;
  const int count = std::min<int>(static_cast<int>(list.size()), bossrules::kRecordRows);
  const engine::Size view = scroll->getContentSize();
  // Never less than the visible height, so a short list still starts at the top. With a view 400
  // high, five rows give 550, putting the first at 440 and the last at 0; two rows give 400,
  // putting them at 290 and 180.
  const double height = std::max(view.height, BossRecordCell::kHeight * count);
  scroll->setInnerContainerSize({view.width, height});
  for (int i = 0; i < bossrules::kRecordRows; ++i) {
    if (i < count) {
      // The loop runs upwards and adds at most one row per step, so rows[i] exists by the time it
      // is filled.
      if (static_cast<int>(rows.size()) <= i) {
        auto cell = BossRecordCell::create();
        scroll->addChild(cell);
        rows.push_back(cell);
      }
      rows[std::size_t(i)]->setVisible(true);
      rows[std::size_t(i)]->setData(list[std::size_t(i)]);
    } else if (static_cast<int>(rows.size()) > i) {
      rows[std::size_t(i)]->setVisible(false);
    }
  }
  // One column from the top of the content.
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i]->setPosition(0, height - BossRecordCell::kHeight * static_cast<double>(i + 1));
}

void BossRecordUI::onShow() {
  updateData();
  // Comes after updateData, since the top depends on the content height set there.
  if (auto scroll = fieldAs<engine::ui::ScrollView>("scrollView")) scroll->jumpToTop();
  // The window stores these handlers in events_, so capturing it strongly would make it own itself
  // until onClose.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<BossRecordUI>(weak.lock()); };
  events_ = {
      {ET::COPY_FIGHTLOG_LOADED, core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
         if (auto w = self()) w->updateData();
       })},
      {ET::FightRecordGet, core::EventMgr::handler([](const core::Value&, const core::EventName&) {
         core::command().run("ui hide", {core::Value(kName)});
       })},
  };
  core::eventMgr().addList(events_);
}

void BossRecordUI::onClose() {
  // The event manager is looked up and tested, so closing also works when that service is absent.
  // The list is cleared either way.
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    auto keep = events_;
    events->removeList(events_);
  }
  events_.clear();
}

void registerBossRecordUI() {
  ui::createUIClass<BossRecordUI>(BossRecordUI::kName, BossRecordUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game

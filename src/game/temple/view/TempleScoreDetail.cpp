/*
 * Shows the day's temple score by kind, the total, and either a reward that can be taken or the
 * next goal. onShow subscribes to the TempleInfo event and fills the window at once; each later
 * event runs updateData again until onClose unsubscribes. updateData decides reward and takeable
 * together, and onTake relies on that pair. Taking only sends a command, so the view changes with
 * the next TempleInfo.
 */
#include "game/temple/view/TempleScoreDetail.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/UIFactory.h"
#include "game/temple/TempleData.h"
#include "game/totem/TotemData.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"

namespace game {

namespace {

// A null node or one of another type is passed over silently, so a control absent from the layout
// does not stop the rest of the update.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void setImage(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
}
engine::NodePtr part(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}

}  // namespace

ScoreKindLine scoreKindLine(int kind) {
  // The pair holds the day's count first and the points second. A pair of 3 and 30 gives "+ 30" as
  // the score, and the text is built from the 3.
  const trans::S2UInt32 day = TempleData::getDayScore(kind);
  return {"+ " + std::to_string(day.second), TempleData::getScoreTxt(kind, day.first)};
}

void TempleScoreDetail::ctor() {
  // The red point is a frame of the common sheet (loaded again when another sheet's
  // release took that frame name away).
  auto& frames = engine::director().getSpriteFrameCache();
  if (!frames.getSpriteFrameByName("tip_red.png")) frames.removeSpriteFramesFromFile("image/ui/Common/Common0.plist");
  frames.addSpriteFrames("image/ui/Common/Common0.plist");
  get_btn = field("get_btn");
  cur_score = field("cur_score");
  add_score = field("add_score");
  scroll = field("ScrollView");
  tips_txt = field("tips_txt");
  setImage(field("bg_3"), std::string(kFolder) + "bottom_bg_3.png");
  if (auto b = ui::createScaleButton(get_btn)) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::addTouchEnded(b, [weak](const display::TouchArgs&) {
      if (auto w = std::dynamic_pointer_cast<TempleScoreDetail>(weak.lock())) w->onTake();
    });
  }
  // Four reward cells in a row at half size, without count or delete mark, with tips.
  auto row = field("items");
  for (int i = 0; i < kCells; ++i) {
    cells[i] = BagItem::create();
    // A cell without a node stays in the array unused; updateData tests for the same case.
    if (!cells[i]->node) continue;
    cells[i]->node->setScale(0.5);
    if (cells[i]->item_num) cells[i]->item_num->setVisible(false);
    if (cells[i]->btn_item_delect) cells[i]->btn_item_delect->setVisible(false);
    cells[i]->showTips(true);
    cells[i]->node->setPosition({i * 60.0, 0});
    if (row) row->addChild(cells[i]->node);
  }
}

void TempleScoreDetail::delayInit() {
  if (auto bg = field("bg_1")) display::UIFactory::getTitleTriangle(bg);
}

void TempleScoreDetail::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The window owns this list, so a strong pointer in the handler would keep the window alive
  // through its own subscription.
  events_.emplace_back(core::EventType::TempleInfo,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         if (auto w = std::dynamic_pointer_cast<TempleScoreDetail>(weak.lock())) w->updateData();
                       }));
  core::eventMgr().addList(events_);
  updateData();
}

void TempleScoreDetail::onClose() {
  // Removal needs the same entries that were added, so the list is cleared only afterwards.
  core::eventMgr().removeList(events_);
  events_.clear();
}

// Brings every part of the window up to date from TempleData. The old rows are detached first
// because each call creates new ones.
void TempleScoreDetail::updateData() {
  // 1. and 2. The nine kinds, two to a line.
  for (auto& r : rows) r->removeFromParent();
  rows.clear();
  for (int kind = 1; kind <= 9; ++kind) {
    auto item = ui::getLayout(kItemLayout);
    // A kind whose layout cannot be loaded is left out, and the following kinds move up in the
    // two-column list.
    if (!item) continue;
    ui::initLayout(item);
    setImage(part(item, "icon"), std::string(kFolder) + TempleData::getScoreIconUrl(kind) + ".png");
    setImage(part(item, "title"), std::string(kFolder) + TempleData::getScoreTxtUrl(kind) + ".png");
    const ScoreKindLine line = scoreKindLine(kind);
    setText(part(item, "score_txt"), line.score);
    setText(part(item, "txt"), line.text);
    rows.push_back(item);
  }
  if (auto sv = std::dynamic_pointer_cast<engine::ui::ScrollView>(scroll)) ui::initScrollviewWith(sv, rows, 2, 0, 0, 0, 0);
  // 3. to 6. The reward on offer, else the next goal.
  const std::int64_t total = TempleData::getRewardScore(1);
  reward = TempleData::getReward(total);
  ui::setButtonPoint(get_btn, TempleData::checkIsCanTakeReward());
  // An entry with an empty reward list does not count as takeable. The next goal then takes its
  // place in reward, so a set reward alone does not mean that it can be taken; if there is no
  // further goal, reward is null.
  takeable = reward && !reward->reward.empty();
  if (!takeable) reward = TempleData::getNextReward();
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(get_btn)) w->setTouchEnabled(takeable);
  if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    if (get_btn) {
      if (takeable) {
        programs->setNormal(get_btn.get());
      } else {
        programs->setGray(get_btn.get());
      }
    }
  }
  // Without a reward the list is empty and the cells are all hidden. With two items, cells 0 and 1
  // show and 2 and 3 hide; items beyond the fourth are not shown.
  const std::vector<trans::S3UInt32> items = reward ? costsOf(reward->reward) : std::vector<trans::S3UInt32>{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i] || !cells[i]->node) continue;
    cells[i]->node->setVisible(i < items.size());
    if (i < items.size()) cells[i]->setReward(items[i]);
  }
  // 7. and 8.
  std::string tip;
  if (reward) {
    tip = kTip;
    tip.replace(tip.find("%s"), 2, core::numberText(reward->score.value_or(0)));
  }
  setText(tips_txt, tip);
  setText(cur_score, std::to_string(total));
  // The gain is the total less the baseline score: 1200 against 1150 shows 50.
  setText(add_score, std::to_string(total - TempleData::getRewardScore(2)));
}

void TempleScoreDetail::onTake() {
  // reward may be only the next goal, so both are tested before its id is sent.
  if (!takeable || !reward) return;
  core::command().run("temple takereward", {core::Value(static_cast<std::int64_t>(reward->id))});
}

}  // namespace game

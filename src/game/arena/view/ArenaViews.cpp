/*
 * Builds the arena's three smaller windows, for ranking, fight records and the result, from
 * ArenaData. Each adds one listener in onShow and removes it in onClose, and the event makes it
 * read the model again and repaint. Ranking and records turn model entries into row nodes with the
 * createView functions, and fillColumn stacks them in a scroll view. The result window also paints
 * at once on show.
 */
#include "game/arena/view/ArenaViews.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/arena/ArenaData.h"
#include "game/player/TeamData.h"
#include "game/player/view/TeamCommon.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/ports/CoinData.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

using ui::setText;
using ui::setShown;
// A null root gives null, so rows can be filled without testing each control first.
engine::NodePtr child(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}
void trail(const std::string& text) { manager::saveTrail("UI", text); }
// The avatar image at the avatar place, shifted like every head picture.
void setAvatar(const engine::NodePtr& row, std::uint32_t avatar) {
  auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(child(row, "coin"));
  if (!img) return;
  img->loadTexture(TeamData::getAvatarUrlById(avatar));
  // The offset is added to the place's position and not to the picture's own, so setting another
  // avatar on the same row does not shift it further.
  if (auto place = child(row, "Image_5")) {
    const auto p = place->getPosition();
    img->setPosition({p.x + TeamData::AVATAR_OFFSET.x, p.y + TeamData::AVATAR_OFFSET.y});
  }
}
// Rows stacked from the top of a vertical scroll view, in list order.
void fillColumn(const std::shared_ptr<engine::ui::ScrollView>& view, const std::vector<engine::NodePtr>& rows,
                double left) {
  if (!view) return;
  // Old rows go first, so a repeated update replaces the column instead of adding to it.
  view->getInnerContainer()->removeAllChildren();
  double height = 0;
  for (const auto& r : rows) height += r->getContentSize().height;
  const auto size = view->getContentSize();
  // The inner area is never lower than the view, which keeps a short list at the top. Three rows
  // of 80 in a view 400 high start at y = 320, 240 and 160; six rows make the area 480 high and
  // run from 400 down to 0.
  view->setInnerContainerSize({size.width, std::max(height, size.height)});
  double y = std::max(height, size.height);
  for (const auto& r : rows) {
    y -= r->getContentSize().height;
    r->setPosition({left, y});
    view->getInnerContainer()->addChild(r);
  }
}

}  // namespace

// --- rows ----------------------------------------------------------------------------

engine::NodePtr ArenaRankingOne::createView(std::uint32_t rank, std::uint32_t avatar, std::uint32_t level,
                                           const std::string& name, std::uint32_t power) {
  auto row = ui::getLayout(kLayout);
  // Rank 0 returns the bare layout without filling it in.
  if (row && rank) init(row, rank, avatar, level, name, power);
  return row;
}

void ArenaRankingOne::init(const engine::NodePtr& row, std::uint32_t rank, std::uint32_t avatar,
                           std::uint32_t level, const std::string& name, std::uint32_t power) {
  // Everything that depends on the rank is hidden first, so each branch only has to show its own
  // parts. Rank 1 and ranks 2 and 3 have their own marks; from 4 on the number is written as text.
  // The line is left out only for rank 1.
  for (const char* n : {"one", "two", "three", "number", "onebg", "twothree", "other"}) setShown(child(row, n), false);
  setShown(child(row, "line"), rank != 1);
  if (rank == 1) {
    setShown(child(row, "one"), true);
    setShown(child(row, "onebg"), true);
  } else if (rank <= 3) {
    setShown(child(row, rank == 2 ? "two" : "three"), true);
    setShown(child(row, "twothree"), true);
  } else {
    setShown(child(row, "other"), true);
    setShown(child(row, "number"), true);
    setText(child(row, "number"), std::to_string(rank));
  }
  setAvatar(row, avatar);
  setText(child(row, "name"), name);
  setText(child(row, "level"), "LV." + std::to_string(level));
  setText(child(row, "zhanli"), "战力:" + std::to_string(power));
}

engine::NodePtr ArenaWarRecordOne::createView(const arena::Record& r) {
  auto row = ui::getLayout(kLayout);
  if (!row) return row;
  setShown(child(row, "win"), r.winflag);
  setShown(child(row, "lose"), !r.winflag);
  setAvatar(row, r.avatar);
  setText(child(row, "level"), "LV." + std::to_string(r.level));
  setText(child(row, "name"), r.name);
  if (auto t = arena::elapsedText(r.time)) setText(child(row, "time"), *t);
  // A negative downname means places lost: -3 shows the marker with "3". Zero or a positive value
  // hides both controls.
  const bool fell = r.downname < 0;
  setShown(child(row, "down"), fell);
  setShown(child(row, "downnumber"), fell);
  if (fell) setText(child(row, "downnumber"), std::to_string(-r.downname));
  // The id is copied because r refers to an entry the caller owns, while the button may be pressed
  // long after this call.
  const std::uint32_t fightId = r.fightid;
  TeamCommon::createButton(child(row, "play"), [fightId] {
    if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->isArena = true;
    core::command().run("fight replay", {std::int64_t{fightId}});
    auto& model = arenaData();
    // outShowFlag lets ArenaUI::reShow bring the arena window back after the replay, and
    // isWarRecord notes in the model that the player left from the records.
    model.outShowFlag = true;
    model.isWarRecord = true;
  });
  TeamCommon::createButton(child(row, "send"), [] { trail("ArenaWarRecordOne click sendbtn"); });
  return row;
}

// --- ranking -------------------------------------------------------------------------

void ArenaRanking::ctor() {
  ranklabel = field("myrank");
  activitylabel = field("activity");
  scrollview = field("bg.bg2.sc");
  field("rankname");
  TeamCommon::createButton(field("closebtn"), [] { core::command().run("ui hide", {std::string(kName)}); });
}

void ArenaRanking::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Showing the window only starts listening; the list is built when the ArenaRanking event comes.
  // The handler is a member so that onClose can remove the same one.
  on_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::dynamic_pointer_cast<ArenaRanking>(weak.lock())) w->updateData();
  });
  core::eventMgr().addListener(ET::ArenaRanking, on_);
}

void ArenaRanking::onClose() { core::eventMgr().removeListener(ET::ArenaRanking, on_); }

void ArenaRanking::updateData() {
  auto& model = arenaData();
  if (const auto* row = model.ownRow()) {
    setText(ranklabel, std::to_string(row->rank));
    setText(activitylabel, "每天" + row->calcul + "点进行结算并发放奖励");
  }
  // The layout's scroll view serves only as a template: it is hidden, and a new vertical view
  // takes its size, position and parent. Removing the previous list first keeps repeated events
  // from piling views on top of each other.
  if (!scrollview) return;
  setShown(scrollview, false);
  if (list) list->removeFromParent();
  auto view = engine::ui::ScrollView::create();
  view->setDirection(engine::ui::ScrollView::Direction::kVertical);
  view->setContentSize(scrollview->getContentSize());
  view->setPosition(scrollview->getPosition());
  if (auto parent = scrollview->getParent()) parent->addChild(view);
  list = view;
  std::vector<engine::NodePtr> rows;
  for (const auto& r : model.getRandList()) {
    if (auto v = ArenaRankingOne::createView(r.rank, r.id, r.level, r.name, r.power)) {
      v->setLocalZOrder(static_cast<int>(r.rank));
      rows.push_back(v);
    }
  }
  fillColumn(view, rows, 0);
}

// --- records -------------------------------------------------------------------------

void ArenaWarRecord::ctor() {
  scrollview = field("scrollview");
  TeamCommon::createButton(field("closebtn"), [] { core::command().run("ui hide", {std::string(kName)}); });
}

void ArenaWarRecord::onShow() {
  // The mark is cleared on show and again on close, so records that arrive while the window is
  // open count as seen too.
  arenaData().redPoint = false;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  on_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::dynamic_pointer_cast<ArenaWarRecord>(weak.lock())) w->updateData();
  });
  core::eventMgr().addListener(ET::ArenaWarRecord, on_);
}

void ArenaWarRecord::onClose() {
  if (auto* m = core::Services::current().find<ArenaData>()) m->redPoint = false;
  core::eventMgr().removeListener(ET::ArenaWarRecord, on_);
}

void ArenaWarRecord::updateData() {
  const auto& records = arenaData().getRecordList();
  // An empty list leaves the column as it is. If the control is not a ScrollView the cast gives
  // null and fillColumn returns at once.
  if (records.empty()) return;
  std::vector<engine::NodePtr> rows;
  for (const auto& r : records)
    if (auto v = ArenaWarRecordOne::createView(r)) rows.push_back(v);
  fillColumn(std::dynamic_pointer_cast<engine::ui::ScrollView>(scrollview), rows, 10);
}

// --- result --------------------------------------------------------------------------

void ArenaResult::ctor() {
  TeamCommon::createButton(field("closebtn"), [] {
    trail("ArenaResult click closeArenaResult");
    core::command().run("ui hide", {std::string(kName)});
  });
  for (const char* n : {"bg.lpming", "bg.npming", "bg.kuohao1", "bg.kuohao2", "bg.shanshen", "bg.shen",
                        "bg.zhuanshitupian", "bg.zhuanshi"})
    field(n);
}

void ArenaResult::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  on_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::dynamic_pointer_cast<ArenaResult>(weak.lock())) w->refreshData();
  });
  // The listener covers results that change while the window is open; the direct call after it
  // paints what the model already holds.
  core::eventMgr().addListener(ET::UpdateArenaResultData, on_);
  refreshData();
}

void ArenaResult::onClose() { core::eventMgr().removeListener(ET::UpdateArenaResultData, on_); }

void ArenaResult::refreshData() {
  const auto& result = arenaData().getWinFlag();
  // Without a result, or with coin category 0, nothing is repainted and the window keeps its
  // present content.
  if (!result || result->coin.cate == 0) return;
  const auto& coin = result->coin;
  // Only these two categories swap the picture; for others the present one stays and just the
  // amount is written.
  if (coin.cate == c::kCoinMoney || coin.cate == c::kCoinMedal) {
    if (auto url = ui::coinData().getCoinUrl(coin.cate, coin.objid))
      if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(field("bg.zhuanshitupian")))
        img->loadTexture(*url);
  }
  setText(field("bg.zhuanshi"), std::to_string(coin.val));
  const auto ranks = arena::resultRanks(result->rank, result->addrank);
  auto after = field("bg.npming");
  setText(field("bg.lpming"), std::to_string(ranks.before));
  setText(after, std::to_string(ranks.after));
  setText(field("bg.shen"), std::to_string(result->addrank));
  auto k1 = field("bg.kuohao1"), up = field("bg.shanshen"), gain = field("bg.shen"), k2 = field("bg.kuohao2");
  // The bracketed gain is shown only when the rank improved; otherwise its four parts are hidden
  // and need no placing.
  for (const auto& n : {k1, up, gain, k2}) setShown(n, ranks.gained);
  if (!ranks.gained || !after || !k1 || !up || !gain || !k2) return;
  // Gives the x of a node's right edge. With x = 100, width 40, anchor 0.5 and scale 1 that is
  // 120; place then puts a node of width 10 and the same anchor, with its left edge at 130, at x =
  // 135.
  auto rightOf = [](const engine::NodePtr& n) {
    const auto s = n->getContentSize();
    const auto a = n->getAnchorPoint();
    return n->getPositionX() + s.width * (1 - a.x) * n->getScaleX();
  };
  auto place = [](const engine::NodePtr& n, double leftEdge) {
    const auto s = n->getContentSize();
    n->setPositionX(leftEdge + s.width * n->getAnchorPoint().x * n->getScaleX());
  };
  // The order matters, since each step measures from the node placed just before, and the texts
  // must be set by now because their widths enter the sums. The gain starts 10 inside the right
  // edge of the arrow part, while the other gaps are 10 wide.
  place(k1, rightOf(after) + 10);
  place(up, rightOf(k1) + 10);
  place(gain, rightOf(up) - 10);
  place(k2, rightOf(gain) + 10);
}

void registerArenaSmallWindows() {
  ui::createUIClass<ArenaRanking>(ArenaRanking::kName, ArenaRanking::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<ArenaWarRecord>(ArenaWarRecord::kName, ArenaWarRecord::kLayout, ui::kPopSmallToBig);
  // ArenaUI::result queues this window as manager::Com, which is one of the two kinds listed here.
  ui::createUIClass<ArenaResult>(ArenaResult::kName, ArenaResult::kLayout, ui::kPopSmallToBig)->traits.holdsBack = {
      manager::InductUI, manager::Com};
}

}  // namespace game

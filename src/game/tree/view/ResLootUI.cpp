/*
 * Draws five tabs over one pool of reusable rows, with the current tab index deciding which list
 * is read, which sub-layout is visible and which filler runs. A tab change or a data event goes
 * through changeSub, which rebuilds dataList from the model and lays the rows out again; lighter
 * events go through updateData, which refills the rows already in place. Row i shows dataList[i],
 * so the two lists are read with the same position. Button presses go back to the model or the
 * command runner, and what they change reaches the rows through the events subscribed in onShow.
 */
#include "game/tree/view/ResLootUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/friend/FriendData.h"
#include "game/player/TeamData.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/TreeViewKit.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "utils/DateTools.h"

namespace game::tree::view {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

// Ordered by tab number, since fill picks the name with index - 1: PROTECT is 3, so it reads entry
// 2, ProtectItem. A reordering here must go together with the tab constants and with Row::items.
const char* const kSubLayouts[] = {"LootItem", "BlessItem", "ProtectItem", "InteractItem",
                                   "RandomItem"};
constexpr engine::Color3B kBrown{96, 47, 20}, kRed{255, 0, 0};

// A null head, or a node that is not an ImageView, fails the cast and is left alone. The frame
// flag makes the path a sprite frame name from a plist instead of a file path.
void loadHead(const engine::NodePtr& head, const std::string& path, bool frame = false) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(head))
    img->loadTexture(
        path, frame ? engine::ui::TextureResType::kPlist : engine::ui::TextureResType::kLocal);
}

// A button that runs its action on release; a later call replaces the action.
void onPress(const engine::NodePtr& n, std::function<void()> action) {
  // Rows are refilled many times, so the scale button is created just once per node, while the
  // action is set on each call. That is how a reused row comes to act on its new entry.
  if (!n) return;
  if (!ui::scaleButtonState(*n)) ui::createScaleButton(n);
  ui::addTouchEnded(n, [action = std::move(action)](const display::TouchArgs&) { action(); });
}

// Name "Ann" with level 12 gives "Ann Lv.12".
std::string levelName(const std::string& name, std::uint32_t level) {
  return tree::fill("%s Lv.%s", {name, std::to_string(level)});
}

}  // namespace

// setPage comes last because it already draws: it needs btnList, the btns plate, the table and bg2
// to be looked up.
void ResLootUI::ctor() {
  for (int i = 1; i <= 5; ++i) {
    auto b = field("btn" + std::to_string(i));
    // A missing button is stored as null too, so that tab n stays at position n - 1, where
    // selectTab looks for it.
    btnList.push_back(b);
    if (!b) continue;
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [this, i](const display::TouchArgs&) {
      // i is captured by value, one per button. A tap on the tab already shown does nothing, so it
      // sends no second query.
      if (i != index) selectTab(i, true);
    });
  }
  btns = field("btns");
  field("btns.zi");
  lootNum = field("lootNum");
  field("lootNum.left_num");
  onPress(field("lootNum.btn"), [] { resFightData().buyLootTimes(); });
  cueTxt = field("cueTxt");
  bg2 = field("bg2");
  tableView = field("tableView");
  field("title");
  if (auto frame = engine::Sprite::createWithSpriteFrameName("ResLoot/img03.png"); frame && bg2) {
    frame->setPosition(bg2->getPosition());
    addChild(frame, 5);
  }
  setPage(ROOT);
}

void ResLootUI::onShow() {
  // Wraps each callback with a weak reference to the window. The callbacks capture a raw this, so
  // they may run only if the window still exists; an event that arrives after its destruction is
  // dropped.
  auto on = [this](std::function<void(const core::Value&)> fn) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    return core::EventMgr::handler([weak, fn](const core::Value& v, const core::EventName&) {
      if (weak.lock()) fn(v);
    });
  };
  events_.clear();
  events_.emplace_back(core::EventName(ET::FriendUpdata),
                       on([this](const core::Value&) { changeSub(); }));
  events_.emplace_back(core::EventName(ET::ResFightTreeInfo),
                       on([this](const core::Value&) { changeSub(); }));
  events_.emplace_back(core::EventName(ET::ResFightRank), on([this](const core::Value& v) {
                         if (const auto* r = v.opaqueAs<trans::PRSingleArenaRank>())
                           getRankList(*r);
                       }));
  events_.emplace_back(core::EventName(ET::ResFightLootUiUpadate),
                       on([this](const core::Value&) { updateData(); }));
  events_.emplace_back(core::EventName(ET::GuildPanel),
                       on([this](const core::Value&) { updateData(); }));
  // events_ has to keep the same pairs that are registered here, because onClose passes this list
  // to removeList to unsubscribe.
  core::eventMgr().addList(events_);
}

void ResLootUI::onClose() {
  // Closing may happen when the services or the event manager are already gone, so both are looked
  // up in a way that can yield null, and then only the local list is cleared.
  if (auto* root = core::Services::currentOrNull())
    if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
}

void ResLootUI::closeSelf() {
  core::command().run("ui hide", {std::string(kName)});
}

void ResLootUI::setPage(int tab) {
  // Tabs outside 1 to 5 are ignored, which keeps tab - 1 a valid position in btnList, kSubLayouts
  // and Row::items.
  if (tab < ROOT || tab > RANDOM) return;
  selectTab(tab, false);
}

// The chosen tab's button is hidden and the btns plate takes its place: it moves to the button's
// height, keeps its own x and copies its label. The previously hidden button is shown again first,
// so one button at most is hidden.
void ResLootUI::selectTab(int tab, bool query) {
  if (curSelected) curSelected->setVisible(true);
  index = tab;
  curSelected = btnList[static_cast<std::size_t>(tab - 1)];
  if (curSelected) {
    curSelected->setVisible(false);
    if (btns) {
      btns->setPosition({btns->getPosition().x, curSelected->getPosition().y});
      setText(child(btns, "zi"), textOf(child(curSelected, "zi")));
    }
  }
  // Queries are sent for a tap but not for setPage. changeSub below runs without waiting for a
  // reply, so the tab first shows what the model holds now, and a later event redraws it.
  if (query) {
    if (tab == ROOT)
      resFightData().qRank();
    else if (tab == BLESS || tab == PROTECT)
      resFightData().qNotOpenList();
  }
  changeSub();
}

void ResLootUI::getRankList(const trans::PRSingleArenaRank& reply) {
  // The result is kept even if the player has moved to another tab meanwhile. changeSub then
  // redraws that other tab, and the new candidates appear when ROOT is drawn next.
  rankList = resFightData().qNotOpenListForLoot(reply.list);
  changeSub();
}

// Rebuilds the entries for the current tab from nothing. References into dataList die here, which
// is why the fillers' button actions capture ids by value.
void ResLootUI::setDataList() {
  auto& model = resFightData();
  dataList.clear();
  protectingList.clear();
  switch (index) {
    case ROOT:
      for (auto& e : model.getRank(rankList)) dataList.emplace_back(e);
      break;
    case BLESS:
    case PROTECT:
      // Both tabs list friends, but PROTECT puts the running protections first. With 2 protections
      // and 5 friends, rows 0 and 1 are STreeProtect entries and rows 2 to 6 are friends.
      if (index == PROTECT) {
        protectingList = model.getProtectingList();
        for (auto& p : protectingList) dataList.emplace_back(p);
      }
      if (model.frdTimes)
        for (auto& f : model.getRightFrields()) dataList.emplace_back(f);
      break;
    case INTERACT:
      for (auto& l : model.getInterractList()) dataList.emplace_back(l);
      break;
    case RANDOM:
      for (auto& e : model.getRandomList()) dataList.emplace_back(e);
      break;
    default:
      break;
  }
}

// Full redraw: sizes the table for the tab, reloads the entries, then detaches all rows and
// attaches one per entry. It must run when the number, order or kind of entries may have changed.
void ResLootUI::changeSub() {
  const bool random = index == RANDOM;
  tcellHeigth = random ? 95 : 100;
  const double height = random ? 470 : 490;
  if (tableView && bg2) {
    const auto p = bg2->getPosition();
    tableView->setPosition({p.x + 6, p.y + (random ? 30 : 10)});
    tableView->setContentSize({kWidth, height});
  }
  setText(cueTxt, random ? "每日6点邮件发放随机奖励" : "");
  setDataList();
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(tableView);
  if (view) {
    auto inner = view->getInnerContainer();
    // The detached rows survive, because viewItemList still holds them; they are attached again
    // below as far as the new list needs them.
    inner->removeAllChildren();
    const double total = tcellHeigth * static_cast<double>(dataList.size());
    // The container is never lower than the visible height, so a short list sticks to the top. On
    // a 490 high tab, 3 rows of 100 give full = 490 and row 0 at y 390; 8 rows give full = 800,
    // row 0 at 700 and row 7 at 0.
    const double full = std::max(total, height);
    view->setInnerContainerSize({kWidth, full});
    for (std::size_t i = 0; i < dataList.size(); ++i) {
      auto row = rowAt(i);
      if (!row->node) continue;
      fill(*row, dataList[i]);
      row->node->setPosition({0, full - tcellHeigth * static_cast<double>(i + 1)});
      inner->addChild(row->node);
    }
  }
  refreshLootBox();
}

// Refreshes texts and buttons without reading the lists again, so entries added or removed in the
// model do not show up here. Both bounds are needed: the pool keeps rows from longer lists, and it
// can be shorter than dataList if the table was not a scroll view.
void ResLootUI::updateData() {
  for (std::size_t i = 0; i < dataList.size() && i < viewItemList.size(); ++i)
    fill(*viewItemList[i], dataList[i]);
  refreshLootBox();
}

// The loot counter belongs to the ROOT tab and is hidden on the others. Until the tree info has
// arrived it shows 5.
void ResLootUI::refreshLootBox() {
  setShown(lootNum, index == ROOT);
  auto& model = resFightData();
  setText(child(lootNum, "left_num"), model.treeInfo
                                          ? std::to_string(model.treeInfo->info.simple.harry_times)
                                          : std::string("5"));
}

// Grows the pool up to position i and never shrinks it, so switching tabs reuses layouts. A layout
// that failed to load leaves a row with a null node, which changeSub skips.
std::shared_ptr<ResLootUI::Row> ResLootUI::rowAt(std::size_t i) {
  while (viewItemList.size() <= i) {
    auto row = std::make_shared<Row>();
    row->node = ui::getLayout(kItemLayout);
    row->head = child(row->node, "head");
    viewItemList.push_back(row);
  }
  return viewItemList[i];
}

void ResLootUI::fill(Row& row, const Entry& entry) {
  // Back to the placeholder first: the row may still show the head of an earlier entry, and some
  // fillers load a new one only when its data is known.
  loadHead(row.head, "ResLoot/img04.png", true);
  auto& sub = row.items[static_cast<std::size_t>(index - 1)];
  // Loaded when this row first serves this tab, and then kept as a hidden child while other tabs
  // are shown. If loading failed, the next fill tries again.
  if (!sub) {
    sub = ui::getLayout(std::string(kFolder) + "lootUI/" + kSubLayouts[index - 1] + ".ExportJson");
    if (sub && row.node) {
      sub->setName("item" + std::to_string(index));
      row.node->addChild(sub);
    }
    if (sub && index == RANDOM) {
      const double x = child(sub, "info1") ? child(sub, "info1")->getPosition().x : 0;
      // Up to three half-size reward cells, at 0, 60 and 120 to the right of info1. They start
      // hidden, and fillRandom shows those it has a reward for. A cell that cannot be created is
      // skipped, so row.cells may hold fewer than three.
      for (int k = 0; k < 3; ++k) {
        auto cell = BagItem::create();
        if (!cell || !cell->node) continue;
        cell->node->setScale(0.5);
        cell->node->setPosition({x + 60.0 * k, 5});
        cell->node->setVisible(false);
        setShown(cell->item_num_line, false);
        setShown(cell->btn_item_delect, false);
        sub->addChild(cell->node);
        row.cells.push_back(cell);
      }
    }
  }
  for (std::size_t k = 0; k < row.items.size(); ++k)
    setShown(row.items[k], static_cast<int>(k) + 1 == index);
  if (!sub) return;
  // The entry's type selects the filler, except for SUserFriend, which two tabs share and index
  // tells apart. if constexpr is required: the lambda is compiled for each type, and a plain if
  // would try to pass every type to every filler.
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, trans::SSingleArenaOpponent>) fillLoot(row, e);
        if constexpr (std::is_same_v<T, trans::SUserFriend>) {
          if (index == PROTECT)
            fillProtectFriend(row, e);
          else
            fillBless(row, e);
        }
        if constexpr (std::is_same_v<T, trans::STreeProtect>) fillProtecting(row, e);
        if constexpr (std::is_same_v<T, trans::STreeLog>) fillInteract(row, e);
        if constexpr (std::is_same_v<T, trans::STreeEvent>) fillRandom(row, e);
      },
      entry);
}

// Team name and fight value come from a separate record that may not be there yet, so they are
// blanked first; otherwise a reused row would show those of its former opponent.
void ResLootUI::fillLoot(Row& row, const trans::SSingleArenaOpponent& e) {
  auto& model = resFightData();
  auto sub = row.items[ROOT - 1];
  loadHead(row.head, TeamData::getAvatarUrlById(e.avatar));
  setText(child(sub, "name"), levelName(e.name, e.team_level));
  setText(child(sub, "team_name"), "");
  setText(child(sub, "fight"), "");
  auto btn = child(sub, "btn");
  setText(child(btn, "txt1"), "");
  setText(child(btn, "txt2"), "");
  setColour(child(btn, "txt1"), kBrown);
  setShown(child(sub, "img1"), false);
  if (auto s = model.getOtherSimple(e.target_id)) {
    setText(child(sub, "team_name"), model.getGuidName(s->guild_id).value_or(""));
    setText(child(sub, "fight"), "战力:" + std::to_string(s->fight_value));
  }
  const auto looted = model.getLootedCount(e.target_id);
  setText(child(btn, "txt1"), tree::fill("被掠夺%s次", {std::to_string(looted)}));
  // A target already looted gets a disabled button marked as done. For the others, reaching
  // kLootedFull only turns the count red, and the button stays usable. The brown set above undoes
  // the red of an earlier fill.
  if (model.isHarried(e.target_id)) {
    setUsable(btn, false);
    setShown(child(btn, "img"), false);
    setText(child(btn, "txt2"), "已掠夺");
  } else {
    setUsable(btn, true);
    setShown(child(btn, "img"), true);
    if (looted >= tree::kLootedFull) setColour(child(btn, "txt1"), kRed);
  }
  const std::uint32_t target = e.target_id;
  onPress(btn, [this, target] {
    resFightData().lootToOther(target);
    closeSelf();
  });
}

void ResLootUI::fillBless(Row& row, const trans::SUserFriend& e) {
  auto sub = row.items[BLESS - 1];
  setText(child(sub, "fight"), "");
  loadHead(row.head, TeamData::getAvatarUrlById(e.friend_avatar));
  setText(child(sub, "name"), levelName(e.friend_name, e.friend_level));
  setText(child(sub, "team_name"),
          FriendData::getLegionName(
              std::nullopt, e.friend_gname.empty() ? std::optional<std::string>()
                                                   : std::optional<std::string>(e.friend_gname)));
  if (auto s = resFightData().getOtherSimple(e.friend_id))
    setText(child(sub, "fight"), "战力:" + std::to_string(s->fight_value));
  const std::uint32_t id = e.friend_id;
  onPress(child(sub, "btn"), [this, id] {
    resFightData().toFriedBless(id);
    closeSelf();
  });
}

// Shares the ProtectItem layout with fillProtectFriend. A row can switch between the two kinds, so
// each filler sets the visibility of both btn and protecting.
void ResLootUI::fillProtecting(Row& row, const trans::STreeProtect& e) {
  auto sub = row.items[PROTECT - 1];
  for (const char* n : {"name", "fight", "full"}) setText(child(sub, n), "");
  setShown(child(sub, "btn"), false);
  setShown(child(sub, "protecting"), true);
  if (auto s = resFightData().getOtherSimple(e.target_id)) {
    setText(child(sub, "name"), s->name);
    setText(child(sub, "fight"), tree::fill("你协防了%s", {s->name}));
  }
  const std::uint32_t target = e.target_id;
  onPress(child(sub, "protecting.btn1"), [this, target] {
    resFightData().protectToOther(target);
    closeSelf();
  });
  onPress(child(sub, "protecting.btn2"), [target] {
    // The leading 0 goes with the player defending someone else; fillInteract sends 1 for the
    // opposite case, a friend defending the player.
    core::command().run("tree cancelprotect", {std::int64_t{0}, std::int64_t{target}});
  });
}

void ResLootUI::fillProtectFriend(Row& row, const trans::SUserFriend& e) {
  auto& model = resFightData();
  auto sub = row.items[PROTECT - 1];
  for (const char* n : {"name", "fight", "full"}) setText(child(sub, n), "");
  setShown(child(sub, "protecting"), false);
  auto btn = child(sub, "btn");
  setShown(btn, true);
  loadHead(row.head, TeamData::getAvatarUrlById(e.friend_avatar));
  setText(child(sub, "name"), levelName(e.friend_name, e.friend_level));
  // One helper turns three facts about the friend into the row's text and the button's state, so
  // the two cannot disagree.
  const auto state = tree::protectRowState(model.getProtectCount(e.friend_id),
                                           model.isFrieldProtectSelf(e.friend_id),
                                           model.isProtectCache(e.friend_id));
  setText(child(sub, "full"), state.text);
  setUsable(btn, !state.disabled);
  if (auto s = model.getOtherSimple(e.friend_id))
    setText(child(sub, "fight"), "战力:" + std::to_string(s->fight_value));
  const std::uint32_t id = e.friend_id;
  // Asking for protection leaves the window open, unlike the actions that lead to another tree.
  onPress(btn, [id] { resFightData().qProtect(id); });
}

void ResLootUI::fillInteract(Row& row, const trans::STreeLog& e) {
  auto& model = resFightData();
  auto sub = row.items[INTERACT - 1];
  // All three button groups are hidden first, and the log type then shows at most one of them.
  // Types without a case keep none and get an empty text.
  for (const char* n : {"fight_back", "protect", "protect_ing"}) setShown(child(sub, n), false);
  setText(child(sub, "name"), "");
  std::string name;
  // The log entry carries just an id. Until the model knows that player, the name stays empty in
  // the sentence too, and the head remains the placeholder.
  if (auto s = model.getOtherSimple(e.target_id)) {
    name = s->name;
    setText(child(sub, "name"), name);
    loadHead(row.head, TeamData::getAvatarUrlById(s->avatar));
  }
  setText(child(sub, "info2"),
          core::DateTools::toDateString(e.time) + " " + core::DateTools::toTimeString(e.time));
  const std::uint32_t target = e.target_id;
  std::string info;
  switch (e.type) {
    case c::kTreeLogProtectInvite:
      info = "%s要求你协防领地";
      setShown(child(sub, "protect"), true);
      onPress(child(sub, "protect.btn1"), [this, target] {
        resFightData().askProtect(true, target);
        closeSelf();
      });
      onPress(child(sub, "protect.btn2"), [target] { resFightData().askProtect(false, target); });
      break;
    case c::kTreeLogProtectAccept: {
      info = "%s接受了你的保护申请";
      auto newest = model.getNewProtectEvent();
      // An accept offers its cancel button only if it is the event the model returns and the
      // friend still protects the player. With accepts at times 100 and 200 and the model
      // returning the one at 200, the row for 100 shows its text alone.
      const bool show = newest && newest->time == e.time && model.isFrieldProtectSelf(target);
      setShown(child(sub, "protect_ing"), show);
      onPress(child(sub, "protect_ing.btn1"), [target] {
        core::command().run("tree cancelprotect", {std::int64_t{1}, std::int64_t{target}});
      });
      break;
    }
    case c::kTreeLogProtectCancle:
      info = "%s取消了对你协防";
      break;
    case c::kTreeLogProtectFrdCancle:
      info = "你取消了对%s的协防";
      break;
    case c::kTreeLogHurry: {
      info = "%s掠夺了你的资源";
      setShown(child(sub, "fight_back"), true);
      // For this type extra is the fight id that the replay command takes.
      const std::uint32_t fight = e.extra;
      onPress(child(sub, "fight_back"),
              [fight] { core::command().run("fight replay", {std::int64_t{fight}}); });
      break;
    }
    default:
      break;
  }
  setText(child(sub, "info1"), tree::fill(info, {name}));
}

void ResLootUI::fillRandom(Row& row, const trans::STreeEvent& e) {
  auto sub = row.items[RANDOM - 1];
  // Cells from the previous entry must go first, since the function can return before it reaches
  // the rewards.
  for (auto& cell : row.cells) setShown(cell->node, false);
  auto btn = child(sub, "btn");
  setShown(btn, false);
  setText(child(sub, "com"), "");
  setText(child(btn, "txt"), "");
  setText(child(sub, "name"), "");
  const bool done = e.finish == 1;
  // Rewards show for finished events only; a lost defence and an unknown type switch them off
  // again below.
  bool rewards = done;
  std::string name, info, label, com;
  switch (e.type) {
    case c::kTreeEventMoney:
      name = "财神爷";
      info = "财神爷出现，快来祈祷拿奖励吧";
      label = "祈祷";
      com = "已祈祷";
      break;
    case c::kTreeEventMonster: {
      name = "怪物";
      // The monster is found in two steps: type and level give the event row, whose cond is the
      // monster id. If any step finds nothing, the generic name and the placeholder head stay.
      if (auto ev = server::findTreeEvent(e.type, e.level); ev && ev->cond) {
        if (auto monster = server::findMonster(*ev->cond)) {
          name = monster->name.value_or("") + "(怪物)";
          loadHead(row.head, MonsterData::getAvatarUrl(monster->avatar.value_or(0)));
        }
      }
      info = "怪物出现，击杀怪物可获得奖励！";
      label = "挑战";
      com = "挑战成功";
      break;
    }
    case c::kTreeEventDefenceWin:
      info = "防守成功";
      com = "防守成功";
      break;
    case c::kTreeEventDefenceLost:
      info = "防守失败";
      com = "防守失败";
      rewards = false;
      break;
    default:
      rewards = false;
      break;
  }
  setText(child(sub, "name"), name);
  setText(child(sub, "info1"), info);
  setText(child(btn, "txt"), label);
  if (done) {
    // The reward cells start at info1's x, so the text makes room for them. A lost defence has no
    // cells and keeps its text.
    if (e.type != c::kTreeEventDefenceLost) setText(child(sub, "info1"), "");
    setText(child(sub, "com"), com);
  } else {
    setShown(btn, true);
    const std::uint32_t guid = e.guid;
    onPress(btn, [guid] { core::command().run("tree eventoperate", {std::int64_t{guid}}); });
  }
  if (!rewards) return;
  auto reward = server::findReward(e.reward);
  if (!reward) return;
  // Coins beyond the available cells are not shown.
  for (std::size_t k = 0; k < reward->coins.size() && k < row.cells.size(); ++k) {
    const auto& t = reward->coins[k];
    // Negative values must be skipped before the casts, since -1 would become 4294967295. The cell
    // at that position stays hidden, and later coins keep their own places rather than moving up.
    if (!(t.cate >= 0 && t.objid >= 0 && t.val >= 0)) continue;
    trans::S3UInt32 coin;
    coin.cate = static_cast<std::uint32_t>(t.cate);
    coin.objid = static_cast<std::uint32_t>(t.objid);
    coin.val = static_cast<std::uint32_t>(t.val);
    row.cells[k]->setReward(coin);
    row.cells[k]->showTips(true);
    setShown(row.cells[k]->node, true);
  }
}

// Has to run before the window can be opened by name; closeSelf hides it under the same kName.
void registerLootWindow() {
  ui::createUIClass<ResLootUI>(ResLootUI::kName, ResLootUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game::tree::view

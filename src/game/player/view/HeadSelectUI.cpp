/*
 * Shows the avatars in three stacked sections and lets the player switch to one. ctor sorts the
 * design rows by type; onShow waits a frame, then registers listeners, calls build and starts a
 * one-second timer. build places or updates the cells, then layoutSections positions them and
 * placeMark puts the mark on the current avatar, in that order since the mark copies a cell's
 * position. A touch that is not a drag ends in a change command, an item use or an error tip.
 */
#include "game/player/view/HeadSelectUI.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/view/TeamCommon.h"
#include "manager/ActionMgr.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "trans/gen/Constants.h"
#include "utils/DateTools.h"

namespace game {

namespace {

using display::UIFactory;

constexpr engine::Color3B kGrey{150, 150, 150};
constexpr engine::Color3B kGreen{60, 220, 60};
constexpr engine::Color3B kRed{230, 40, 40};
constexpr int kMarkZ = 20;
constexpr int kTipZ = 30;

std::shared_ptr<HeadSelectUI> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<HeadSelectUI>(weak.lock());
}

void trailTouch(const char* phase) {
  core::Services* root = core::Services::currentOrNull();
  if (auto* actions = root ? root->find<manager::ActionMgr>() : nullptr) {
    actions->save("UI", fmt::format("[{}] {} [{}]", HeadSelectUI::kName, phase, "icon"));
  }
}

void setLook(const engine::NodePtr& node, bool grey) {
  core::Services* root = core::Services::currentOrNull();
  auto* programs = root ? root->find<display::ProgramMgr>() : nullptr;
  if (!programs || !node) return;
  if (grey) {
    programs->setGray(node.get());
  } else {
    programs->setNormal(node.get());
  }
}

double heightOf(const engine::NodePtr& node) {
  return node ? node->getContentSize().height : 0;
}

std::uint32_t currentAvatar() {
  const auto* simple = gameData().simple();
  return simple ? simple->avatar : 0;
}

}  // namespace

// Rounds up to whole rows: a count equal to column is one row, one more is two, and 0 is none.
// kMinSection is the floor, which gives short and empty sections their height.
double HeadSelectUI::sectionHeight(std::size_t count) {
  const auto rows = static_cast<double>((count + column - 1) / column);
  return std::max(cellSize.height * rows + 30, kMinSection);
}

void HeadSelectUI::ctor() {
  mark = UIFactory::getSpriteFrame(kMarkFrame);
  mark->setName("mark");
  mark->setVisible(false);
  auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(field("scroll"));
  if (scroll) {
    tip = UIFactory::getText(std::string(kTip), scroll->getInnerContainer(),
                             scroll->getContentSize().width / 2, 20, {.size = 18}, kTipZ);
    tip->setName("tip");
  }
  for (int kind = 1; kind <= 3; ++kind) container(kind);  // every section is looked up once
  field("scroll.txt_1");
  field("scroll.txt_2");
  field("scroll.tips_2");
  field("scroll.txt_3");
  auto table = server::GetDataList<server::AvatarTable>();
  for (const auto& [id, row] : *table) {
    const auto type = static_cast<int>(row->type.value_or(0));
    if (type == TeamData::AVATAR_AVATAR) {
      systemList.push_back(row);
    } else if (type == TeamData::AVATAR_SOLDIER) {
      // These rows are keyed by soldier id, because build looks them up from the hero roster; if
      // two rows name the same soldier, the later one wins. The map below is keyed by avatar id.
      soldierMap[static_cast<std::uint32_t>(row->soldier.value_or(0))] = row;
    } else if (type == TeamData::AVATAR_CHENGJIU) {
      chengjiuMap[static_cast<std::uint32_t>(id)] = row;
    }
  }
}

void HeadSelectUI::delayInit() {
  if (layout)
    UIFactory::getSprite(TeamCommon::prePath + "gdt.png", layout,
                         layout->getContentSize().width / 2, 0, 40);
}

void HeadSelectUI::onShow() {
  TeamData::checkAvatar();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().runNextFrame([weak] {
    auto w = self(weak);
    // The window may be closed before the next frame comes. Without this check the listeners and
    // the timer would start after onClose had already run, and nothing would remove them until
    // another close.
    if (!w || !w->isShow()) return;
    w->listeners_ = {
        {core::EventType::TeamAvatarAdd,
         core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
           if (auto s = self(weak)) s->build();
         })},
        {core::EventType::UserSimpleUpdate,
         core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
           if (auto s = self(weak)) s->placeMark();
         })},
    };
    core::eventMgr().addList(w->listeners_);
    w->listening_ = true;
    w->build();
    w->ticker_ = core::timerMgr().startTimer(
        [weak](double) {
          if (auto s = self(weak)) s->refreshTimes();
        },
        1.0);
  });
}

void HeadSelectUI::onClose() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* timers = root->find<core::TimerMgr>()) ticker_ = timers->killTimer(ticker_);
  if (auto* events = root->find<core::EventMgr>(); events && listening_)
    events->removeList(listeners_);
  listeners_.clear();
  listening_ = false;
}

engine::NodePtr HeadSelectUI::container(int kind) const {
  return field("scroll.con_" + std::to_string(kind));
}

// Also runs again on each TeamAvatarAdd event. The order of the loops sets the slots of new cells:
// heroes follow the roster, and held avatars come before those not held. Heroes without an avatar
// row are left out, and those under kHeroQuality are shown as locked.
void HeadSelectUI::build() {
  int index[4] = {0, 0, 0, 0};
  for (const auto& row : systemList) placeCell(1, index[1]++, row, std::nullopt);
  for (const auto& hero : ports::heroRosterPort().getTable()) {
    auto it = soldierMap.find(hero.soldier_id);
    if (it == soldierMap.end()) continue;
    placeCell(2, index[2]++, it->second,
              hero.quality >= kHeroQuality ? std::nullopt : std::optional<std::int64_t>(kLocked));
  }
  // This is a reference, so the sort reorders TeamData's own list and not a copy.
  auto& held = TeamData::getData().avatar_cj_list;
  std::sort(held.begin(), held.end(), TeamData::avatarSortFunc);
  chengjiuItems.clear();
  for (const auto& entry : held) {
    auto row = server::findAvatar(entry.first);
    if (!row) continue;
    placeCell(3, index[3]++, row, static_cast<std::int64_t>(entry.second));
    chengjiuItems.push_back(entry.first);
  }
  for (const auto& [id, row] : chengjiuMap) {
    const bool has = std::any_of(held.begin(), held.end(),
                                 [id = id](const trans::S2UInt32& e) { return e.first == id; });
    if (!has) placeCell(3, index[3]++, row, kNotHeld);
  }
  layoutSections();
  placeMark();
}

// Creates a cell on the first call for an id and afterwards only updates its status. The slot is
// fixed at creation, so index matters just for new cells.
void HeadSelectUI::placeCell(int kind, int index, const server::AvatarPtr& row,
                             std::optional<std::int64_t> status) {
  auto parent = container(kind);
  if (!parent || !row) return;
  const auto id = static_cast<std::uint32_t>(row->id);
  auto& section = cells[kind];
  if (auto it = section.find(id); it != section.end()) {
    it->second.status = status;
    showStatus(it->second);
    return;
  }
  Cell cell;
  cell.kind = kind;
  cell.id = id;
  cell.row = row;
  cell.status = status;
  cell.slot = index;
  cell.frame = UIFactory::getSpriteFrame(kCellFrame, parent);
  cell.frame->setTag(static_cast<int>(id));
  const engine::Size s = cell.frame->getContentSize();
  cell.image = UIFactory::getSprite(TeamData::getAvatarUrl(row.get()), cell.frame,
                                    s.width / 2 + TeamData::AVATAR_OFFSET.x,
                                    s.height / 2 + TeamData::AVATAR_OFFSET.y);
  cell.image->setName("icon");
  cell.label = UIFactory::getText(std::string(), cell.frame, s.width / 2, -8, {.size = 16});
  cell.label->setName("status");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  display::UIMgr::addTouchBegin(cell.image, [weak](const display::TouchArgs& a) {
    if (auto w = self(weak); w && a.touch) w->onTouchBegan(a.touch->getLocation());
  });
  display::UIMgr::addTouchEnded(cell.image, [weak, kind, id](const display::TouchArgs& a) {
    if (auto w = self(weak); w && a.touch) w->onTouchEnded(kind, id, a.touch->getLocation());
  });
  auto [at, fresh] = section.emplace(id, std::move(cell));
  showStatus(at->second);
}

// No status gives a blank label and normal colours. Negative values are markers for locked or not
// activated and grey the image, 0 is permanent, and a positive value is an end time on the server
// clock. With the clock at 1000, a status of 1600 shows the 600 seconds left, while a status of
// 1000 already counts as expired.
void HeadSelectUI::showStatus(Cell& cell) {
  auto label = std::dynamic_pointer_cast<engine::ui::Text>(cell.label);
  if (!label) return;
  if (!cell.status) {
    label->setString("");
    setLook(cell.image, false);
    return;
  }
  const std::int64_t status = *cell.status;
  if (status < 0) {
    label->setString(status == kLocked ? "未解锁" : "未激活");
    label->setColor(kGrey);
    setLook(cell.image, true);
    return;
  }
  setLook(cell.image, false);
  if (status == 0) {
    label->setString("永久");
    label->setColor(kGreen);
    return;
  }
  const std::int64_t now = gameData().getServerTime();
  if (now >= status) {
    label->setString("已失效");
    label->setColor(kRed);
    // When the expired avatar is the one in use, TeamData is asked to check again; the timer
    // repeats this each second for as long as that holds.
    if (cell.id == currentAvatar()) TeamData::checkAvatar();
    return;
  }
  label->setString(core::DateTools::secondToStringTwo(status - now, 4));
  label->setColor(kGreen);
}

// Only held entries of the third section can carry an end time, so the rest need no refresh. Using
// find keeps a missing section or cell from being created here.
void HeadSelectUI::refreshTimes() {
  auto it = cells.find(3);
  if (it == cells.end()) return;
  for (std::uint32_t id : chengjiuItems) {
    if (auto c = it->second.find(id); c != it->second.end()) showStatus(c->second);
  }
}

// Works in two passes because y grows upward: the total height must be known before the first
// heading can be placed at the top. The second pass subtracts the same heading, gap, hint and box
// heights that the first one added.
void HeadSelectUI::layoutSections() {
  auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(field("scroll"));
  if (!scroll) return;
  struct Section {
    engine::NodePtr heading, hint, box;
    double height = 0;
    int rows = 0;
  };
  Section sections[3];
  double total = 0;
  for (int kind = 1; kind <= 3; ++kind) {
    Section& s = sections[kind - 1];
    s.heading = field("scroll.txt_" + std::to_string(kind));
    s.hint = kind == 2 ? field("scroll.tips_2") : nullptr;
    s.box = container(kind);
    std::size_t count = 0;
    // Counts up to the highest slot instead of the number of cells, so a gap does not leave a cell
    // outside the box: slots 0, 1 and 5 give 6.
    for (const auto& [id, cell] : cells[kind])
      count = std::max<std::size_t>(count, static_cast<std::size_t>(cell.slot) + 1);
    s.height = sectionHeight(count);
    s.rows = static_cast<int>((count + column - 1) / column);
    total += heightOf(s.heading) + kGap + heightOf(s.hint) + s.height + kGap;
  }
  const engine::Size view = scroll->getContentSize();
  // At least as tall as the visible area, so short content still starts at the top of the view.
  // With a view of 600, a total of 500 gives 600 and a total of 700 gives 740.
  const double contentHeight = std::max(total + 40, view.height);
  scroll->setInnerContainerSize({view.width, contentHeight});
  double edge = contentHeight;  // the running top edge, from the content's top down
  for (int kind = 1; kind <= 3; ++kind) {
    Section& s = sections[kind - 1];
    if (s.heading) {
      s.heading->setPosition(s.heading->getPosition().x, edge - heightOf(s.heading) / 2);
      edge -= heightOf(s.heading);
    }
    edge -= kGap;
    if (s.hint) {
      s.hint->setPosition(s.hint->getPosition().x, edge - heightOf(s.hint) / 2);
      edge -= heightOf(s.hint);
    }
    if (s.box) {
      const double width = s.box->getContentSize().width;
      s.box->setContentSize({width, s.height});
      s.box->setPosition(s.box->getPosition().x, edge - s.height);
      if (auto bg = ui::fieldOf(*s.box, "bg")) {
        bg->setContentSize({width, s.height});
        bg->setPosition(width / 2, s.height / 2);
      }
      for (auto& [id, cell] : cells[kind]) {
        const int col = cell.slot % column;
        const int row = cell.slot / column;
        cell.frame->setPosition(col * cellSize.width + offset.x,
                                s.height - row * cellSize.height + offset.y);
      }
      auto empty = s.box->getChildByName("empty");
      if (cells[kind].empty()) {
        if (!empty) {
          empty =
              UIFactory::getText(std::string(kEmpty), s.box, width / 2, s.height / 2, {.size = 20});
          empty->setName("empty");
        }
        empty->setPosition(width / 2, s.height / 2);
      } else if (empty) {
        empty->removeFromParent();
      }
    }
    edge -= s.height + kGap;
  }
  if (tip) tip->setPosition(view.width / 2, 20);
}

// Stops at the first section that has the current avatar, since there is a single mark and moving
// it takes it away from its previous parent.
void HeadSelectUI::placeMark() {
  const std::uint32_t avatar = currentAvatar();
  for (auto& [kind, section] : cells) {
    auto it = section.find(avatar);
    if (it == section.end()) continue;
    const engine::Vec2 at = it->second.frame->getPosition();
    display::addToNewParent(mark, container(kind), at.x + kMarkOffset.x, at.y + kMarkOffset.y,
                            kMarkZ);
    mark->setVisible(true);
    return;
  }
}

void HeadSelectUI::onTouchBegan(engine::Vec2 at) {
  trailTouch("down");
  touchStart_ = at;
}

void HeadSelectUI::onTouchEnded(int kind, std::uint32_t id, engine::Vec2 at) {
  trailTouch("up");
  // Moving further than kDragLimit on either axis counts as scrolling, so the touch selects
  // nothing.
  if (std::abs(at.x - touchStart_.x) > kDragLimit || std::abs(at.y - touchStart_.y) > kDragLimit)
    return;
  auto row = server::findAvatar(id);
  if (!row) return;
  // kind is the section number given by build, so the TeamData type constants have to match those
  // numbers. An avatar that is not owned does not reach the change command: for kItemAvatar the
  // matching item is used if the bag has it, and otherwise the row's path text is shown as the
  // tip.
  if (kind == TeamData::AVATAR_CHENGJIU && !TeamData::checkOwnAvatar(id)) {
    const auto* item = id == kItemAvatar
                           ? ItemData::getItemById(trans::consts::kBagFuncCommon, kAvatarItem)
                           : nullptr;
    if (item) {
      itemData().lastUsedItemId = kAvatarItem;
      core::command().run("item use", {static_cast<std::int64_t>(trans::consts::kBagFuncCommon),
                                       static_cast<std::int64_t>(item->guid), std::int64_t{1}});
    } else {
      showErrorTip(row->path.value_or(""));
    }
    return;
  }
  if (kind == TeamData::AVATAR_SOLDIER) {
    // The roster is asked again at touch time, so the decision follows the hero's present quality
    // and not the status drawn earlier.
    auto hero = ports::heroRosterPort().getSoldierBySId(
        static_cast<std::uint32_t>(row->soldier.value_or(0)));
    if (!hero || hero->quality < kHeroQuality) {
      showErrorTip(kHeroLocked);
      return;
    }
  }
  // The mark is not moved here; it follows when UserSimpleUpdate arrives.
  core::command().run("team avatar change", {static_cast<std::int64_t>(id)});
}

ui::WindowClassPtr registerHeadSelectUI() {
  return ui::createUIClass<HeadSelectUI>(
      HeadSelectUI::kName, TeamCommon::prePath + "HeadSelectUI.ExportJson", ui::kPopSmallToBig);
}

}  // namespace game

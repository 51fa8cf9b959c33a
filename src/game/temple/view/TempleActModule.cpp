/*
 * Draws the unseal page and its member rows, and sends the unseal and activation commands.
 * TempleActModule::setData copies the group's members, adds a closing group row and calls
 * updateData, which reloads the table; cellAt then hands each position to a reused TempleActBox. A
 * tap on a row's button sends "temple actsoldier", and the page's own button sends "temple
 * actgroup". Neither changes the page directly: it is redrawn by updateData, called from outside
 * or by the soldier and item events held between onShow and onClose. The scroll position is kept
 * as a share of the range, so a reload does not lose the player's place.
 */
#include "game/temple/view/TempleActModule.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/BitmapUtil.h"
#include "game/player/ItemData.h"
#include "game/player/UserData.h"
#include "game/soldier/SoldierData.h"
#include "game/temple/view/TempleCollectRules.h"
#include "game/temple/view/TempleViewParts.h"
#include "game/totem/TotemData.h"
#include "platform/engine/ui/ImageView.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"
#include "ui/PrizeEffects.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace temple_parts;
namespace tv = temple_view;
namespace c = trans::consts;

namespace {

std::uint32_t whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(v);
}

constexpr engine::Vec2 kFrameAt{60, 62};
constexpr engine::Vec2 kTotemAvatarOffset{0, -3};
constexpr const char* kNewMarkOwner = "TempleGroupList";

void onRelease(const engine::NodePtr& n, std::function<void()> fn) {
  if (auto b = ui::createScaleButton(n)) ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
}

}  // namespace

void setTempleStars(const engine::NodePtr& parent, std::int64_t n, double x, double y) {
  if (!parent) return;
  const std::vector<double> xs = tv::starXs(n, x);
  for (int i = 1; i <= tv::kMaxStars; ++i) {
    const std::string key = "t_star_" + std::to_string(i);
    // Stars are found again by name, so a second call moves the existing sprites instead of
    // stacking new ones. Going from four stars to two moves t_star_1 and t_star_2 and removes
    // t_star_3 and t_star_4.
    auto star = parent->getChildByName(key);
    if (static_cast<std::size_t>(i) > xs.size()) {
      if (star) star->removeFromParent();
      continue;
    }
    if (!star) {
      star = image(parent, "star.png", false, 0, 0);
      star->setName(key);
    }
    star->setPosition({xs[static_cast<std::size_t>(i - 1)], y});
  }
}

void setTempleAvatar(const engine::NodePtr& node, const std::string& path) {
  if (!node) return;
  if (auto* queue = core::Services::current().find<display::BitmapUtil>()) {
    queue->setTexture(node, path);
  } else if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(node)) {
    // The direct path needs an ImageView; a node of another kind keeps its look when there is no
    // queue.
    i->loadTexture(path);
  }
}

// --- member row ---------------------------------------------------------------------------

std::shared_ptr<TempleActBox> TempleActBox::create() {
  // The box is returned even if its layout does not load. Then build is skipped, the part fields
  // stay null and no button is wired, so code that touches a part directly has to test it, as
  // setData does for the avatar.
  auto b = engine::makeNode<TempleActBox>();
  if (b->load(kLayoutFile, TempleUI::kName)) b->build();
  return b;
}

void TempleActBox::build() {
  bg = part("bg");
  group_bg = part("group_bg");
  setFile(group_bg, "group_bg.png");
  hint = part("hint");
  name = part("name");
  frame = part("frame");
  avatar = part("avatar");
  star_con = part("star_con");
  progress = part("progress");
  progress_txt = part("progress.progress_txt");
  act_btn = part("act_btn");
  label = part("label");
  setText(label, tv::kOwnedLabel);
  stamp = part("stamp");
  attr_con = part("attr_con");
  for (const auto& n : {name, label, progress_txt}) outline(n);
  // The handler holds the box weakly: the button belongs to the box's own tree, and a strong
  // pointer would keep the two alive through each other.
  std::weak_ptr<TempleActBox> weak = std::dynamic_pointer_cast<TempleActBox>(shared_from_this());
  onRelease(act_btn, [weak] {
    if (auto w = weak.lock()) w->onAct();
  });
}

std::uint32_t TempleActBox::memberId() const { return whole(data.second); }

// Appends to txt_list without clearing it. setData empties the list first, and a second call
// without that would write over the earlier texts.
void TempleActBox::listAttrs(const server::PairList& attrs) {
  // Two columns: the effect's name and its bonus.
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    // Entry 3 lands in the second column (x = 130) on the second line (y = 48 - 22 = 26), with its
    // bonus 80 further right at x = 210.
    const double x = (i % 2) * 130.0;
    const double y = 48.0 - static_cast<double>(i / 2) * 22;
    auto e = server::findEffect(attrs[i].first);
    auto n = addText(txt_list, attr_con, (e ? e->desc.value_or("") : std::string()) + ":", x, y, 16, {255, 236, 200});
    n->setAnchorPoint({0, 0.5});
    auto v = addText(txt_list, attr_con, "+" + core::numberText(attrs[i].second), x + 80, y, 16, tv::kGreen);
    v->setAnchorPoint({0, 0.5});
  }
}

// Cells are recycled, so this box may still show another member or the group row. Whatever one
// kind of row shows or hides must therefore be set again for the other, or it stays on screen
// after a scroll.
void TempleActBox::setData(const server::Pair& member, std::uint32_t groupId) {
  for (auto& t : txt_list) t->removeFromParent();
  txt_list.clear();
  data = member;
  group_id = groupId;
  soldierRow = nullptr;
  totemRow = nullptr;
  recruitInfo = nullptr;
  owned = false;
  // Kind 0 is the closing row that TempleActModule::setData appends; setGroupAttr draws it from
  // group_id, which is why that field is stored beforehand.
  if (whole(member.first) == 0) {
    setGroupAttr();
    return;
  }
  const std::uint32_t id = memberId();
  // A nonzero kind other than the hero kind takes the totem branch below.
  const bool hero = whole(member.first) == c::kCoinSoldier;
  setFile(bg, "detail_bg.png");
  setShown(group_bg, false);
  setShown(frame, true);
  setShown(avatar, true);
  std::int64_t stars = 0;
  // The frame of quality 2 stands in for a member the player does not own; an owned hero or totem
  // replaces it below.
  std::string frameName = SoldierData::getQualityFrameName(2);
  engine::Vec2 avatarAt = kFrameAt;
  std::string avatarUrl;
  server::PairList attrs;
  std::string staticName;
  if (hero) {
    setText(hint, tv::kHeroHint);
    soldierRow = server::findSoldier(id);
    recruitInfo = SoldierData::getRecruitInfo(id);
    if (const auto* s = SoldierData::getSoldierBySId(id)) {
      owned = true;
      stars = s->star;
      frameName = SoldierData::getQualityFrameName(s->quality);
    }
    avatarAt = {kFrameAt.x + TempleData::AVATAR_OFFSET.x, kFrameAt.y + TempleData::AVATAR_OFFSET.y};
    if (soldierRow) {
      avatarUrl = SoldierData::getAvatarUrl(*soldierRow);
      attrs = soldierRow->get_attr;
      staticName = soldierRow->name.value_or("");
    }
  } else {
    setText(hint, tv::kTotemHint);
    totemRow = server::findTotem(id);
    if (const auto* t = TotemData::getTotemById(id)) {
      owned = true;
      // A totem's level serves both as its star count and as the choice of its frame.
      stars = t->level;
      frameName = TotemData::getQualityFrameName(static_cast<int>(t->level));
    }
    avatarAt = {kFrameAt.x + kTotemAvatarOffset.x, kFrameAt.y + kTotemAvatarOffset.y};
    if (totemRow) {
      avatarUrl = TotemData::getAvatarUrl(totemRow);
      attrs = totemRow->get_attr;
      staticName = totemRow->name.value_or("");
    }
  }
  setFrame(frame, frameName);
  if (avatar) avatar->setPosition(avatarAt);
  setTempleAvatar(avatar, avatarUrl);
  setText(name, staticName);
  listAttrs(attrs);
  ui::setNewAct(avatar, templeData().isNewActSoldier(group_id, id), std::nullopt, std::nullopt, kNewMarkOwner);
  ui::setButtonPoint(act_btn, TempleData::isActRed(member).value_or(false));

  // The look is decided in one place from two facts, whether the member is owned and whether it is
  // already unsealed; the lines below apply it, so a new state belongs in unsealLook.
  const tv::UnsealLook look = tv::unsealLook(owned, TempleData::checkIsGet(id));
  setTempleStars(star_con, look.stars ? stars : 0, kFrameAt.x, 12);
  setGrey(avatar, look.grey);
  setGrey(frame, look.grey);
  setShown(act_btn, look.button);
  setTouch(act_btn, look.enabled);
  setGrey(act_btn, !look.enabled);
  setShown(label, look.label);
  setShown(stamp, look.stamp);
  if (look.stamp) setFrame(stamp, "Collect/txt_can_activityed.png");
  std::optional<tv::Progress> bar;
  if (look.progress) {
    if (hero) {
      // A hero without a recruit row has no stones to count: no bar.
      if (recruitInfo && !recruitInfo->cost_.empty()) {
        // The bar follows the first cost entry of the recruit row; further entries are not
        // counted.
        const server::Triple& stones = recruitInfo->cost_.front();
        bar = tv::soulProgress(ItemData::getItemCount(whole(stones.objid), ItemData::kCommon), stones.val);
      }
    } else {
      bar = tv::totemProgress(TotemData::getActivateProgress(totemRow));
    }
  }
  // The bar stays empty when the look asks for none or when there is nothing to count, and the
  // whole progress part is then hidden, so a reused row does not keep old numbers.
  setShown(progress, bar.has_value());
  if (bar) {
    temple_parts::setPercent(progress, bar->percent);
    setText(progress_txt, bar->text);
  }
}

void TempleActBox::setGroupAttr() {
  const auto row = server::findTempleGroup(group_id);
  setFile(bg, "detail_attr_bg.png");
  setText(hint, tv::kGroupHint);
  setText(name, row ? row->name.value_or("") : std::string());
  if (row) {
    // The bonuses listed are those of the level the group starts at, init_lv, since this page
    // shows groups that are not active yet.
    if (auto lv = server::findTempleGroupLevelUp(group_id, row->init_lv.value_or(0))) listAttrs(lv->attrs);
  }
  // With three members, three unsealed gives the full stamp and two gives the other one. An
  // unknown group is never full.
  const bool full = row && TempleData::getGroupActNum(group_id) >= row->members.size();
  setShown(stamp, true);
  setFrame(stamp, full ? "Collect/txt_can_act.png" : "Collect/img_uncollect.png");
  setShown(group_bg, true);
  // The new mark and the red point may be left from a member this box showed before, so they are
  // cleared along with the hidden parts.
  ui::setNewAct(avatar, false);
  ui::setButtonPoint(act_btn, false);
  for (const auto& n : {frame, avatar, progress, label, act_btn}) setShown(n, false);
  setTempleStars(star_con, 0, kFrameAt.x, 12);
}

void TempleActBox::onAct() {
  trail("TempleActBox click act_btn");
  const std::uint32_t id = memberId();
  // Only the presence of a value matters here, while setData uses the value itself for the red
  // point.
  const bool mine = TempleData::isActRed(data).has_value();
  // A running effect counts against sending, so a second tap during the animation does not send
  // the command twice.
  if (!tv::unsealSends(mine, TempleData::checkIsGet(id), effect != nullptr)) return;
  // Read before the command goes out, so the model holds the fight value from before the unseal.
  templeData().setCurFightValue(UserData::getFightValue());
  showActEffect();
  core::command().run("temple actsoldier", {core::Value(std::int64_t{whole(data.first)}), core::Value(std::int64_t{id})});
}

void TempleActBox::showActEffect() {
  if (effect) return;
  std::weak_ptr<TempleActBox> weak = std::dynamic_pointer_cast<TempleActBox>(shared_from_this());
  const engine::Size s = getContentSize();
  effect = display::ArmatureSprite::addArmatureEx(
      "image/armature/ui/TempleUI/", kEffect, kOwner, shared_from_this(), s.width / 2, s.height / 2,
      [weak](display::ArmatureSprite& a) {
        a.stop();
        auto w = weak.lock();
        if (!w) return;
        // The removal waits for a zero delay so that the sprite is not released inside its own
        // callback. The box or the effect may be gone by then, hence the second check. Clearing
        // effect also lets onAct send again.
        w->performWithDelay(
            [weak] {
              auto w2 = weak.lock();
              if (!w2 || !w2->effect) return;
              w2->effect->removeFromParent();
              w2->effect = nullptr;
            },
            0);
      },
      20, 0);
}

// --- page -------------------------------------------------------------------------------------

std::weak_ptr<TempleActModule> TempleActModule::weakSelf() {
  return std::dynamic_pointer_cast<TempleActModule>(shared_from_this());
}

std::shared_ptr<TempleActModule> TempleActModule::create() {
  auto m = engine::makeNode<TempleActModule>();
  if (m->load(kLayoutFile, TempleUI::kName)) m->build();
  return m;
}

void TempleActModule::build() {
  // The weak pointer comes from shared_from_this, which needs an owner to exist, so build runs
  // after makeNode and not in a constructor. The table's handlers share it and fall back to no
  // rows once the page is gone.
  auto weak = weakSelf();
  tableView = engine::ui::TableView::create(kViewSize);
  tableView->setDirection(engine::ui::ScrollView::Direction::kVertical);
  tableView->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::kTopDown);
  tableView->setNumberOfCellsHandler([weak](engine::ui::TableView*) -> std::size_t {
    auto w = weak.lock();
    return w ? w->members.size() : 0;
  });
  tableView->setCellSizeHandler([](engine::ui::TableView*, std::size_t) {
    return engine::Size{kViewSize.width, kRowHeight};
  });
  tableView->setCellAtIndexHandler([weak](engine::ui::TableView* t, std::size_t i) -> engine::ui::TableViewCellPtr {
    auto w = weak.lock();
    return w ? w->cellAt(t, i) : nullptr;
  });
  tableView->setScrollHandler([weak](engine::ui::TableView*) {
    if (auto w = weak.lock()) w->onScrolled();
  });
  if (auto list = part("list")) list->addChild(tableView);
  txt_1 = part("txt_1");
  txt_2 = part("txt_2");
  txt_3 = part("txt_3");
  for (const auto& n : {txt_1, txt_2, txt_3}) outline(n);
  act_group_btn = part("act_group_btn");
  detail_btn = part("detail_btn");
  onRelease(act_group_btn, [weak] {
    if (auto w = weak.lock()) w->onActivity();
  });
  onRelease(detail_btn, [weak] {
    if (auto w = weak.lock()) w->onDetail();
  });
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    auto cell = BagItem::create();
    // The four cells are made once, hidden, and later refilled by updateData. One without a node
    // stays in the array, so code that walks rewards has to test for it.
    rewards[i] = cell;
    if (!cell->node) continue;
    cell->node->setScale(0.6);
    if (cell->btn_item_delect) cell->btn_item_delect->setVisible(false);
    cell->showTips(true);
    cell->node->setVisible(false);
    if (auto place = part("reward_" + std::to_string(i + 1))) place->addChild(cell->node);
  }
}

engine::ui::TableViewCellPtr TempleActModule::cellAt(engine::ui::TableView* table, std::size_t index) {
  auto cell = table->dequeueCell();
  std::shared_ptr<TempleActRow> row = cell ? std::dynamic_pointer_cast<TempleActRow>(cell->getChildByTag(1)) : nullptr;
  // A new cell is needed when the table has none to reuse or when the child with tag 1 is not a
  // TempleActRow. rowAt finds the row by the same tag, so the two must agree.
  if (!cell || !row) {
    cell = engine::ui::TableViewCell::create();
    row = engine::makeNode<TempleActRow>();
    row->setTag(1);
    row->view = TempleActBox::create();
    row->addChild(row->view);
    cell->addChild(row);
  }
  if (index < members.size()) row->view->setData(members[index], group_id);
  return cell;
}

void TempleActModule::onShow() {
  // A filled events_ means the handlers are registered. TempleCollect calls this on each refresh
  // of a group that is not active, and without the test updateData would run several times per
  // event.
  if (!events_.empty()) return;
  auto weak = weakSelf();
  auto refresh = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = weak.lock()) w->updateData();
  });
  for (const auto& e : {core::EventType::UserSoldierUpdate, core::EventType::UserItemUpdate,
                        core::EventType::UserSoldierRecruit})
    events_.emplace_back(e, refresh);
  core::eventMgr().addList(events_);
}

void TempleActModule::onClose() {
  if (events_.empty()) return;
  // The removal is given the very list that was added, so events_ may be cleared only after it.
  core::eventMgr().removeList(events_);
  events_.clear();
}

void TempleActModule::setData(const server::TempleGroupPtr& row) {
  group = row;
  members = row ? row->members : server::PairList{};
  // The extra row goes into the page's own copy and leaves the group's table row alone: five
  // members make six rows here, while updateData still counts five through group->members.
  if (row) members.push_back({0, row->id});
  updateData();
}

void TempleActModule::onScrolled() {
  // Reloading and restoring the offset can trigger this handler too; without the flag they would
  // overwrite the position that is about to be restored.
  if (reloading_ || !tableView) return;
  if (auto s = tv::storedScroll(tableView->getContentOffset().y, tv::actListRange(members.size()))) percent = s;
}

void TempleActModule::updateData() {
  if (!group || !tableView) return;
  const std::uint32_t id = whole(group->id);
  // A remembered position belongs to one group, so another group starts without one, while a
  // refresh of the same group keeps it.
  if (id != group_id) percent.reset();
  // Must be set before reloadData, because cellAt passes group_id on to the rows.
  group_id = id;
  reloading_ = true;
  tableView->reloadData();
  const double range = tv::actListRange(members.size());
  // A range of 0 means there is nothing to scroll, so no offset is applied.
  if (percent && range > 0) tableView->setContentOffset({0, tv::restoredOffset(*percent, range)});
  reloading_ = false;

  const std::size_t n = TempleData::getGroupActNum(id);
  const std::size_t m = group->members.size();
  const tv::ThreePart line = tv::actLine(n, m);
  setText(txt_1, line.head);
  setText(txt_2, line.value);
  setColour(txt_2, line.colour);
  setText(txt_3, line.tail);
  // With five members, four unsealed leaves the button grey and untouchable; the fifth turns on
  // the button and its red point.
  const bool ready = n >= m;
  ui::setButtonPoint(act_group_btn, ready);
  setTouch(act_group_btn, ready);
  setGrey(act_group_btn, !ready);

  const auto shown = tv::shownRewards(group->get_rewards);
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const auto& cell = rewards[i];
    if (!cell || !cell->node) continue;
    // Cells beyond the list are hidden: two rewards fill the first two cells and hide the other
    // two, which may still hold another group's rewards.
    cell->node->setVisible(i < shown.size());
    if (i < shown.size())
      cell->setReward({whole(shown[i].cate), whole(shown[i].objid), whole(shown[i].val)});
  }
}

void TempleActModule::onActivity() {
  if (!group) return;
  trail("TempleActModule click act_group_btn");
  // Taken before the command is sent, as in TempleActBox::onAct, so it is the value from before
  // the activation.
  templeData().setCurFightValue(UserData::getFightValue());
  core::command().run("temple actgroup", {core::Value(std::int64_t{whole(group->id)})});
}

void TempleActModule::onDetail() {
  trail("TempleActModule click detail_btn");
  openWindow("TempleAttrSummary");
}

void TempleActModule::setPercent(double p) {
  if (!tableView) return;
  // With a minimum offset of -320, p 0 gives -320, p 25 gives -240 and p 100 gives 0.
  tableView->setContentOffset({0, (100 - p) / 100 * tableView->minContainerOffset().y});
}

std::shared_ptr<TempleActBox> TempleActModule::rowAt(std::size_t k) const {
  if (!tableView) return nullptr;
  auto cell = tableView->cellAtIndex(k);
  auto row = cell ? std::dynamic_pointer_cast<TempleActRow>(cell->getChildByTag(1)) : nullptr;
  return row ? row->view : nullptr;
}

}  // namespace game

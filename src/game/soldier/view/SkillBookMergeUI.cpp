/*
 * Runs the skill book window: a left panel for one book and hero, and a right panel that either
 * walks the merge path or lists where a material comes from. showUI stores the two ids before the
 * window is built, and the handlers read them from there. show_stack is the shared state of the
 * merge path: the book at the bottom, the item on display at the top, and drawMerge paints
 * whatever it holds. Merges go out through sendMerge and come back as an event to onMergeResult,
 * which either reports success or plans the next step of a running chain.
 */
#include "game/soldier/view/SkillBookMergeUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/view/AlteractyTipsUI.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace soldier_view;
namespace r = skillbook_rules;
namespace c = trans::consts;

namespace {

// A null parent gives null, so lookups can be nested without checking each panel first.
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void touchable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
// Width as drawn, so content 400 wide at scale 0.5 counts as 200. A missing node counts as 0,
// which keeps the placing sums usable.
double widthOf(const engine::NodePtr& n) { return n ? n->getContentSize().width * n->getScaleX() : 0; }
// Gives null once the window is gone. Handlers and timers hold the window weakly and go through
// here, so a late call becomes a no-op and no handler keeps the window alive.
template <class W>
std::shared_ptr<W> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<W>(weak.lock());
}

// An empty result means the item has no merge recipe, which tapMaterial takes as the sign to show
// its sources instead. It is also handed to the rules as their lookup function.
std::optional<r::Recipe> recipeFor(std::uint32_t itemId) {
  auto row = ItemData::getItemMergeForItemId(itemId);
  return row ? std::optional<r::Recipe>(r::recipeOf(*row)) : std::nullopt;
}
std::int64_t heldCount(std::uint32_t itemId) { return ItemData::getItemCount(itemId); }

// A tap pops the icon (to 1.5 and back in 0.1 s each), then runs `after`.
void popThen(const engine::NodePtr& n, std::function<void()> after) {
  // With no icon to animate the action still has to happen, so it runs at once.
  if (!n) {
    after();
    return;
  }
  // Stopping the old sequence also drops its pending callback. Two quick taps on one icon
  // therefore run `after` once, for the second tap.
  n->stopAllActions();
  const double base = n->getScale();
  n->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, base * 1.5), engine::ScaleTo::create(0.1, base),
                                        engine::CallFunc::create(std::move(after))));
}

}  // namespace

// --- the item icon ----------------------------------------------------------------------

engine::NodePtr SkillBookItem::create(std::uint32_t itemId, double scale) {
  auto node = engine::Node::create();
  auto row = server::findItem(itemId);
  // An unknown item still gives a real but empty node, so callers can place and add it without a
  // check. iconOf then finds no icon in it.
  if (!row) return node;
  auto bg = engine::ui::ImageView::create();
  bg->loadTexture(fmt::format("image/ui/bagUI/itembg/ItemBg_{}.png", ItemData::getQuality(row.get(), nullptr)),
                  engine::ui::TextureResType::kLocal);
  bg->setScale(scale);
  node->addChild(bg);
  auto icon = engine::ui::ImageView::create();
  icon->loadTexture(ItemData::getItemUrl(itemId).value_or(""), engine::ui::TextureResType::kLocal);
  icon->setScale(scale);
  // iconOf looks the picture up by this name; the two strings must stay equal. The touch goes on
  // this inner picture, not on the outer node that callers position.
  icon->setName("item_icon");
  icon->setTouchEnabled(true);
  node->addChild(icon, 1);
  return node;
}

engine::NodePtr SkillBookItem::iconOf(const engine::NodePtr& item) {
  return item ? item->getChildByName("item_icon") : nullptr;
}

// --- opening ----------------------------------------------------------------------------

void SkillBookMergeUI::showUI(std::uint32_t bookId, std::uint32_t heroGuid) {
  // Both ids must be set before the show command, because ctor reads target_id while it builds the
  // book icon, name and bonuses.
  target_id = bookId;
  soldier_guid = heroGuid;
  auto& link = alteractData();
  link.linkItemId = bookId;
  link.linkGuid = heroGuid;
  core::command().run("ui show", {core::Value(kName), core::Value(std::int64_t{manager::SPECIAL})});
}

// Builds what stays fixed for the book and prepares the event list without registering it; onShow
// does that. Counts, level text and the main button's picture are left to refreshLeft.
void SkillBookMergeUI::ctor() {
  isUpRoleTopView = true;
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  if (layout) touchable(layout, false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto left = field("left_panel");
  bookIcon = SkillBookItem::create(target_id, 1);
  bookIcon->setPosition({72, 392});
  if (left) left->addChild(bookIcon, 2);

  // The book's name and bonuses.
  if (auto item = server::findItem(target_id)) {
    const int quality = ItemData::getQuality(item.get(), nullptr);
    setImage(part(left, "item_name_bg"), kFolder + fmt::format("bg_name_{}.png", quality));
    auto name = part(left, "item_name");
    setText(name, item->name.value_or(""));
    setColour(name, ItemData::getItemColor(quality));
    std::vector<r::AttrLine> lines;
    for (const auto& a : item->attrs) {
      // An attribute whose effect row is missing keeps its line, with an empty name beside its
      // value.
      auto effect = server::findEffect(a.first);
      lines.push_back({effect ? effect->desc.value_or("") : std::string(), static_cast<std::int64_t>(a.second)});
    }
    rich_text = engine::Node::create();
    rich_text->setPosition({34, 335});
    if (left) left->addChild(rich_text, 2);
    ui::RichTextLayout options;
    options.width = 300;
    // The gap is chosen for one row more than the attributes, since the description is passed to
    // the markup along with them. Four attributes ask for the gap of five rows.
    options.rowGap = r::lineGap(lines.size() + 1);
    ui::RichTextUtil::DisposeRichText(r::attrMarkup(lines, item->desc.value_or("")), rich_text, options);
  } else {
    setText(part(left, "item_name"), "");
  }

  // Starts centred while the right side is hidden: a layout 960 wide and a panel 360 wide give x =
  // 300. getSkill and placeRight later move it to 0 to make room.
  if (left && layout) left->setPosition({(layout->getContentSize().width - widthOf(left)) / 2, 0});
  showNode(field("right_panel"), false);

  // Wires one button by its path and skips paths the layout lacks. The button belongs to the
  // window, so its handler keeps only a weak reference; a strong one would form a cycle.
  auto button = [&](const char* path, std::function<void(SkillBookMergeUI&)> fn) {
    auto b = field(path);
    if (!b) return;
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [weak, fn](const display::TouchArgs&) {
      if (auto w = self<SkillBookMergeUI>(weak)) fn(*w);
    });
  };
  button("left_panel.btn", [](SkillBookMergeUI& w) {
    save("SkillBookMergeUI click btn_left_panel");
    w.onMainButton();
  });
  button("right_panel.merge_panel.btn_merge", [](SkillBookMergeUI& w) {
    save("SkillBookMergeUI click btn_merge");
    w.onMerge();
  });
  button("right_panel.source_panel.btn_ret", [](SkillBookMergeUI& w) {
    save("SkillBookMergeUI click btn_ret");
    w.backFromSources();
  });

  events_.emplace_back(core::EventType::UserItemUpdate,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         if (auto w = self<SkillBookMergeUI>(weak)) w->refreshLeft();
                       }));
  events_.emplace_back(core::EventType::UserItemMerge,
                       core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
                         auto w = self<SkillBookMergeUI>(weak);
                         if (!w) return;
                         const auto id = v.at(0).intOr(0);
                         // Clamping comes before the narrowing cast. An id of 4294967300 becomes
                         // 4294967295, where a bare cast would wrap it to 4 and could match
                         // another recipe.
                         w->onMergeResult(static_cast<std::uint32_t>(std::clamp<std::int64_t>(id, 0, 4294967295)));
                       }));
}

void SkillBookMergeUI::delayInit() {
  display::UIFactory::getTitleTriangle(field("left_panel.bg"));
  display::UIFactory::getTitleTriangle(field("right_panel.bg"));
}

// The first refresh and the event registration wait for the next frame. A show that comes while
// one is still pending replaces it, so the event list is added once.
void SkillBookMergeUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (nextFrame_) core::timerMgr().killTimer(nextFrame_);
  nextFrame_ = core::timerMgr().runNextFrameCall([weak] {
    auto w = self<SkillBookMergeUI>(weak);
    if (!w) return;
    // Cleared first, so that neither onShow nor onClose tries to kill a timer that has already
    // fired.
    w->nextFrame_ = 0;
    showNode(w->field("right_panel.merge_panel"), true);
    showNode(w->field("right_panel.source_panel"), false);
    w->refreshLeft();
    core::eventMgr().addList(w->events_);
  });
}

// Timers go first: a pending next-frame call would otherwise register the events after the close,
// and a pending chain step would still send a merge.
void SkillBookMergeUI::onClose() {
  if (nextFrame_) nextFrame_ = core::timerMgr().killTimer(nextFrame_);
  if (chainTimer_) chainTimer_ = core::timerMgr().killTimer(chainTimer_);
  // Forgetting the target ends the chain here. A merge already sent is still answered, but nothing
  // continues from it.
  recurseMergeTarget.reset();
  if (subWin) {
    auto embedded = subWin;
    // The member is emptied before the panel's own onClose runs, so code reached from there no
    // longer sees an embedded panel.
    subWin.reset();
    embedded->guarded("onClose", [&] { embedded->onClose(); });
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
      pop->removeWindow(embedded, true, true);
      embedded->removeFromParent();
      // It was never opened, so the manager would keep it as a live instance inside this
      // closed window; the next sources window must be a fresh one.
      if (!pop->isOpen(AlteractData::kWindow) && pop->getWindow(AlteractData::kWindow) == embedded)
        pop->releaseWindow(AlteractData::kWindow);
    }
  }
  core::eventMgr().removeList(events_);
}

void SkillBookMergeUI::dispose() {
  if (tableView) tableView->closeTableview();
  tableView.reset();
  merge_panel_child_to_clear.clear();
}

// --- the left panel ---------------------------------------------------------------------

void SkillBookMergeUI::refreshLeft() {
  auto left = field("left_panel");
  setText(part(left, "own_num"), fmt::format("{}", ItemData::getItemCount(target_id)));
  const auto [need, reached] = SoldierData::checkSoldierBookDressLv(soldier_guid);
  if (!level_rich_text) {
    level_rich_text = engine::Node::create();
    level_rich_text->setPosition(r::levelTextAt(need));
    if (left) left->addChild(level_rich_text, 2);
  }
  // The node is made once and kept; without clearing it, each item update would draw a new text
  // over the old one.
  level_rich_text->removeAllChildren();
  ui::RichTextUtil::DisposeRichText(r::levelText(need, reached), level_rich_text);
  // The use is worked out from two facts, whether a copy is held and whether a recipe exists.
  // onMainButton switches on the stored value, so the picture and the action agree.
  btn_usage = r::buttonUsage(ItemData::getItemCount(target_id) > 0, recipeFor(target_id).has_value());
  setImage(part(left, "btn.btn_text"), kFolder + r::buttonImage(btn_usage));
  refreshCounts();
}

// Rewrites only the numbers of the shown recipe, leaving the icons alone, so it is cheap enough
// for every item update. It does nothing until the merge path has been opened.
void SkillBookMergeUI::refreshCounts() {
  if (!right_panel_show || show_stack.empty()) return;
  const auto recipe = recipeFor(show_stack.back());
  if (!recipe) return;
  auto panel = field("right_panel.merge_panel");
  std::size_t place = 0;
  for (const auto& m : recipe->materials) {
    if (m.cate == c::kCoinMoney) {
      setText(part(panel, "money_cost"), fmt::format("{}", m.amount));
    } else if (m.cate == c::kCoinItem && place < 3) {
      ++place;
      setText(part(panel, fmt::format("material_{}_num", place)), r::countText(heldCount(m.id), m.amount));
    }
  }
}

void SkillBookMergeUI::onMainButton() {
  switch (btn_usage) {
    case r::kUsageEquip: equipSkill(); break;
    case r::kUsageGet: getSkill(); break;
    case r::kUsageMerge: openMergePath(); break;
    default: break;
  }
}

void SkillBookMergeUI::equipSkill() {
  // No guid means no copy of the book is in the bag, so there is nothing to wear.
  const auto guid = ItemData::getItemGuid(c::kBagFuncCommon, target_id);
  if (!guid) return;
  if (!SoldierData::checkSoldierBookDressLv(soldier_guid).second) {
    manager::floatingTips().showError("该英雄等级不足");
    return;
  }
  save(fmt::format("[SkillBookMergeUI] click [equipSkill guid:{} soldier_guid:{} guid:{}]", *guid, soldier_guid, *guid));
  // Copied by value because the refusal callback may run after this window is gone and must still
  // name the hero it was sent for.
  const std::uint32_t hero = soldier_guid;
  core::command().run("item equipskill",
                      {core::Value(std::int64_t{c::kBagFuncCommon}),
                       core::Value(std::int64_t{*guid}), core::Value(std::int64_t{hero})});
  // Its answer closes this window (even a refusal's answer); its place on the ledger keeps
  // its refusal its own. Refused or unanswered, the hero's "book being worn" mark ends, even
  // with this window gone: the slot is drawn again from the record.
  waitFor("PQItemEquipSkill", "PRItemEquipSkill",
          {"kErrSoldierGuidNotExist", "kErrItemGuidNotExist", "kErrSoldierEquipHave",
           "kErrSoldierTeamLevel"},
          [hero](WaitedRequests::Id) {
            core::eventMgr().dispatch(core::EventType::SoldierEatBookQ,
                                      r::eatBookMark(hero, false));
          });
  // Raises the mark that the callback above lowers. Both use the same hero id, so the pair must be
  // changed together.
  core::eventMgr().dispatch(core::EventType::SoldierEatBookQ, r::eatBookMark(hero, true));
}

void SkillBookMergeUI::getSkill() {
  auto left = field("left_panel");
  // The left panel moves before the sources panel is placed, because that position is computed
  // from the left panel's x and width.
  if (left) left->setPositionX(0);
  auto& link = alteractData();
  link.item_id = target_id;
  link.cate = c::kCoinItem;
  // Cleared so that a type left by an earlier request does not stay with this one.
  link.item_type.reset();
  if (subWin) {
    // Embedded once already: the panel is one instance, so it only lists again.
    subWin->guarded("onShow", [&] { subWin->onShow(); });
    return;
  }
  auto* pop = core::Services::current().find<manager::PopMgr>();
  // If the sources window is already open on its own, it is left there and not pulled into this
  // window.
  if (!pop || pop->isOpen(AlteractData::kWindow)) return;
  auto w = std::dynamic_pointer_cast<AlteractyTipsUI>(pop->getOrCreateWin(AlteractData::kWindow));
  if (!w) return;
  subWin = w;
  w->setMainUI(kName);
  // Placed 6 units right of the left panel: with the panel at 0 and 360 wide, x is 366.
  w->setPosition({(left ? left->getPositionX() + widthOf(left) : 0) + 6, 0});
  addChild(w, 3);
  // The panel is a plain child here and the manager does not open it, so its shown flag and onShow
  // are handled by hand. onClose undoes this by hand too.
  w->_isShow = true;
  w->guarded("onShow", [&] { w->onShow(); });
}

// --- the merge path ---------------------------------------------------------------------

void SkillBookMergeUI::placeRight() {
  auto left = field("left_panel");
  auto right = field("right_panel");
  if (left) left->setPositionX(0);
  if (right) {
    right->setPosition({(left ? widthOf(left) : 0) + 6, 0});
    right->setVisible(true);
  }
}

// Starts the path afresh with the book as its only entry. Entry 0 stays the book from here on,
// which is what lets other methods return to it with resize(1).
void SkillBookMergeUI::openMergePath() {
  placeRight();
  // Must be set before drawMerge, whose last step, refreshCounts, returns at once while this is
  // false.
  right_panel_show = true;
  show_stack = {target_id};
  showNode(field("right_panel.merge_panel"), true);
  showNode(field("right_panel.source_panel"), false);
  drawMerge();
}

void SkillBookMergeUI::drawMerge() {
  // Icons and arrows are rebuilt on each draw, and those of the last draw are recorded here.
  // Anything added without going through `add` would survive and pile up.
  for (auto& n : merge_panel_child_to_clear) n->removeFromParent();
  merge_panel_child_to_clear.clear();
  if (show_stack.empty()) return;
  auto panel = field("right_panel.merge_panel");
  auto head = part(panel, "head_panel");
  if (!panel || !head) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto add = [&](const engine::NodePtr& parent, const engine::NodePtr& n, int z = 2) {
    parent->addChild(n, z);
    merge_panel_child_to_clear.push_back(n);
  };

  const auto trail = r::mergeTrail(show_stack.size());
  for (const auto& t : trail.icons) {
    auto icon = SkillBookItem::create(show_stack[t.entry], 0.55);
    icon->setPosition({t.x, 43});
    add(head, icon);
    // Copied out of the loop variable because the handler outlives the local trail. It is an index
    // into show_stack, the one cutPath expects.
    const std::size_t entry = t.entry;
    display::UIMgr::addTouchEnded(SkillBookItem::iconOf(icon), [weak, entry](const display::TouchArgs&) {
      if (auto w = self<SkillBookMergeUI>(weak)) {
        save("SkillBookMergeUI click merge_icon");
        w->cutPath(entry);
        w->drawMerge();
      }
    });
    auto arrow = engine::Sprite::create(kFolder + "arrow.png");
    arrow->setPosition({t.x + r::kTrailArrowGap, 43});
    add(head, arrow);
  }
  if (auto bg = part(head, "curbg")) bg->setPositionX(trail.currentX);
  auto current = SkillBookItem::create(show_stack.back(), 0.6);
  current->setPosition({trail.currentX, 42});
  add(head, current);
  auto large = SkillBookItem::create(show_stack.back(), 0.75);
  large->setPosition({192, 323});
  add(panel, large);

  const auto recipe = recipeFor(show_stack.back());
  std::vector<r::Material> items;
  if (recipe) {
    for (const auto& m : recipe->materials) {
      if (m.cate == c::kCoinItem) items.push_back(m);
    }
  }
  // The panel has three count labels, so a longer list is logged and cut to three before positions
  // are asked for.
  if (items.size() > 3) {
    core::logMgr().error("ItemMerge: recipe", recipe->id, "lists more than three item materials; the rest are not shown");
    items.resize(3);
  }
  const auto xs = r::materialXs(items.size());
  // Runs over all three labels and not just the items, so that labels left from a longer recipe
  // are hidden. Two items show labels 1 and 2 and hide 3.
  for (std::size_t i = 0; i < 3; ++i) {
    auto count = part(panel, fmt::format("material_{}_num", i + 1));
    showNode(count, i < items.size());
    if (i >= items.size()) continue;
    auto icon = SkillBookItem::create(items[i].id, 1);
    icon->setPosition({xs[i], 215});
    add(panel, icon);
    if (count) count->setPositionX(xs[i]);
    const std::uint32_t id = items[i].id;
    auto tapped = SkillBookItem::iconOf(icon);
    // The handler lives on the icon: it holds the icon weakly.
    std::weak_ptr<engine::Node> weakIcon = tapped;
    display::UIMgr::addTouchEnded(tapped, [weak, id, weakIcon](const display::TouchArgs&) {
      save("SkillBookMergeUI click material_icon");
      popThen(weakIcon.lock(), [weak, id] {
        if (auto w = self<SkillBookMergeUI>(weak)) w->tapMaterial(id);
      });
    });
  }
  // refreshCounts returns early when there is no recipe, so the cost of the item shown before
  // would stay on screen without this.
  if (!recipe) setText(part(panel, "money_cost"), "");
  refreshCounts();
}

// A material with its own recipe becomes the new top of the path. One without is not pushed; the
// source panel opens for it and the path stays as it was.
void SkillBookMergeUI::tapMaterial(std::uint32_t itemId) {
  if (!recipeFor(itemId)) {
    showSources(itemId);
    return;
  }
  show_stack.push_back(itemId);
  drawMerge();
}

// Keeps the path up to and including `entry`. With A, B, C on it, entry 0 leaves A; entry 2 or
// anything beyond changes nothing.
void SkillBookMergeUI::cutPath(std::size_t entry) {
  if (entry + 1 < show_stack.size()) show_stack.resize(entry + 1);
}

// mergeButton decides and this method carries it out. The recursive check is made only at the book
// itself, so a chain cannot start from a material further down the path.
void SkillBookMergeUI::onMerge() {
  if (show_stack.empty()) return;
  const std::uint32_t current = show_stack.back();
  const auto recipe = recipeFor(current);
  const bool atBook = show_stack.size() == 1;
  const auto decision = r::mergeButton(recipe, recipe && ItemData::checkMerge(current), atBook,
                                       atBook && ItemData::bookMergeRecursionCheck(current), recipeFor, heldCount);
  switch (decision.choice) {
    // This case and the next dereference the recipe, so mergeButton may choose them only when it
    // was given one.
    case r::MergeChoice::kMerge: sendMerge(recipe->id, 1); break;
    case r::MergeChoice::kStartChain:
      // The book's own recipe id marks the end of the chain: onMergeResult keeps planning until an
      // answer carries this id.
      recurseMergeTarget = recipe->id;
      chainStep(current, 1);
      break;
    case r::MergeChoice::kWalk:
      show_stack.push_back(decision.walkTo);
      drawMerge();
      break;
    case r::MergeChoice::kShort: manager::floatingTips().showError("材料不足"); break;
    case r::MergeChoice::kNothing: break;
  }
}

// Plans one merge of the chain from what is held now, pushes the items passed on the way down and
// sends the merge after a delay. The next step is planned only after the answer, because the
// counts have changed by then.
void SkillBookMergeUI::chainStep(std::uint32_t itemId, std::int64_t count) {
  const auto plan = r::chainStep(itemId, count, recipeFor, heldCount);
  for (auto id : plan.pushed) show_stack.push_back(id);
  // With no recipe to merge the chain has no next step. The path walked so far is drawn, so the
  // player sees the item where it stopped.
  if (!plan.recipeId) {
    if (plan.pushed.size() > static_cast<std::size_t>(r::kMaxChainDepth))
      core::logMgr().error("ItemMerge: the recipes under item", itemId, "go round in a circle; the chain stops");
    drawMerge();
    return;
  }
  const std::uint32_t recipeId = *plan.recipeId;
  const std::int64_t n = plan.count;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // At most one chain step may be pending; a second timer would send a second merge.
  if (chainTimer_) core::timerMgr().killTimer(chainTimer_);
  chainTimer_ = core::timerMgr().callLater(
      [weak, recipeId, n] {
        auto w = self<SkillBookMergeUI>(weak);
        if (!w) return;
        w->chainTimer_ = 0;
        w->drawMerge();
        // The request id is kept so that the refusal callback can tell the chain's merge from a
        // single one. onMerge drops the id of a single merge.
        w->chainMerge_ = w->sendMerge(recipeId, n);
      },
      kChainDelay);
}

WaitedRequests::Id SkillBookMergeUI::sendMerge(std::uint32_t recipeId, std::int64_t count) {
  core::command().run("item merge", {core::Value(std::int64_t{recipeId}), core::Value(count)});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // A chain's merge refused or unanswered stops the chain at the book, which used to wait
  // for an answer that never came.
  return waitFor("PQItemMerge", "PRItemMerge", {"kErrItemDataNotExist", "kErrCoinLack"}, [weak](WaitedRequests::Id own) {
    auto w = self<SkillBookMergeUI>(weak);
    // Only the chain's current request may stop the chain. An id of 0, a single merge or an older
    // request that times out late leaves the path alone.
    if (!w || !own || w->chainMerge_ != own) return;
    w->chainMerge_ = 0;
    w->recurseMergeTarget.reset();
    if (!w->show_stack.empty()) w->show_stack.resize(1);
    w->drawMerge();
  });
}

// Puts a request on the ledger and joins refusal, timeout and failed wearing into the one
// `stopped` callback. Returns 0 when there is no ledger, and then `stopped` is not called.
WaitedRequests::Id SkillBookMergeUI::waitFor(const char* kind, const char* reply, std::vector<std::string> refusals,
                                             std::function<void(WaitedRequests::Id)> stopped) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return 0;
  WaitedRequests::Request r;
  r.feature = "skill book";
  r.kind = kind;
  r.replies = {reply};
  r.refusals = std::move(refusals);
  r.timeout = kAnswerWait;
  // Three handlers need the same callback, so they share one copy through this pointer.
  auto stop = std::make_shared<std::function<void(WaitedRequests::Id)>>(std::move(stopped));
  // `reply` is captured as a bare pointer and read when the refusal arrives, so callers must pass
  // a string that lives that long, such as a literal.
  r.onRefused = [stop, reply](WaitedRequests::Id own, const std::string& key) {
    core::logMgr().debug(std::string(reply) + " refused:", key);
    if (*stop) (*stop)(own);
  };
  r.onTimeout = [stop](WaitedRequests::Id own) {
    if (*stop) (*stop)(own);
  };
  // A wearing answered with a failed result and no key ends as its refusal does.
  r.onReply = [stop](WaitedRequests::Id own, const trans::AnyMessage& m) {
    // For a merge answer the cast gives null and nothing happens here; its result arrives through
    // the UserItemMerge event instead.
    const auto* worn = m.as<trans::PRItemEquipSkill>();
    if (worn && worn->result != 0 && *stop) (*stop)(own);
  };
  return ledger->wait(std::move(r));
}

void SkillBookMergeUI::onMergeResult(std::uint32_t recipeId) {
  // The answered request is no longer the current one, so a later stop for its id is ignored.
  chainMerge_ = 0;
  if (!recurseMergeTarget) {
    ports::effectsPort().showSuccess("合成成功");
    return;
  }
  // Back to the book before planning again, since chainStep pushes the way down from there;
  // otherwise each round would append the path once more. If the book's recipe is 10 and a
  // material's is 7, answer 7 leads to another chainStep, while answer 10 ends the chain.
  if (!show_stack.empty()) show_stack.resize(1);
  if (recipeId == *recurseMergeTarget) {
    recurseMergeTarget.reset();
    ports::effectsPort().showSuccess("合成成功");
    drawMerge();
    return;
  }
  chainStep(target_id, 1);
}

// --- the source panel -------------------------------------------------------------------

void SkillBookMergeUI::showSources(std::uint32_t itemId) {
  auto panel = field("right_panel.source_panel");
  if (!panel) return;
  // The icons and arrows of the last call carry the tags 1 to source_panel_child_tag, so they can
  // be removed without touching the table or the layout's own nodes.
  for (int tag = 1; tag <= source_panel_child_tag; ++tag) {
    while (auto n = panel->getChildByTag(tag)) n->removeFromParent();
  }
  source_panel_child_tag = 0;
  sourceItem = itemId;
  *copy_list = AlteractData::getalterDatalist(c::kCoinItem, itemId, std::nullopt);

  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (!tableView) {
    // Shared by both table callbacks: the first records each row object it creates, the second
    // searches the records for the one that owns the view being filled.
    auto rows = std::make_shared<std::vector<std::shared_ptr<AlteractyTipsItem>>>();
    tableView = ui::TableView::create(
        ui::TableData::of(copy_list),
        [rows]() -> engine::NodePtr {
          auto e = AlteractyTipsItem::create();
          touchable(e->node, false);
          rows->push_back(e);
          return e->node;
        },
        [rows](const ui::TableData& data, engine::Node& view, int row, int, int) {
          ui::setTableCellIndex(view, row);
          const auto* list = data.as<std::shared_ptr<std::vector<AlteractData::RowPtr>>>();
          // Table rows count from 1, so row 1 reads list entry 0. Rows outside the list are left
          // unfilled.
          if (!list || !*list || row < 1 || static_cast<std::size_t>(row) > (*list)->size()) return;
          for (const auto& e : *rows) {
            if (e->node.get() == &view) e->updateData((**list)[static_cast<std::size_t>(row) - 1]);
          }
        },
        {5, 85}, {360, 210}, {338, 93}, panel, nullptr);
    if (tableView) {
      tableView->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::kTopDown);
      tableView->touchCell = [weak](engine::Node&, std::size_t item, int) {
        // The table counts cells from 1 and tapSource from 0. A cell number of 0 would wrap to the
        // largest index, which the bounds check there rejects.
        if (auto w = self<SkillBookMergeUI>(weak)) w->tapSource(item - 1);
      };
    }
  } else {
    // Later calls reuse the one table. Data and length are replaced before the reload, so that the
    // rows are drawn from the new list.
    tableView->data = ui::TableData::of(copy_list);
    tableView->dataLen = copy_list->size();
    tableView->reloadData();
  }
  if (tableView) tableView->setTouchEnabled(true);

  const auto trail = r::sourceTrail(show_stack.size());
  auto tagged = [&](const engine::NodePtr& n) {
    // The increment comes first, so tags start at 1 and the counter always equals the last tag
    // given, as the clearing loop needs.
    n->setTag(++source_panel_child_tag);
    panel->addChild(n, 2);
  };
  for (std::size_t i = 0; i < show_stack.size(); ++i) {
    auto icon = SkillBookItem::create(show_stack[i], 0.58);
    icon->setPosition({trail.iconXs[i], 410});
    tagged(icon);
    display::UIMgr::addTouchEnded(SkillBookItem::iconOf(icon), [weak, i](const display::TouchArgs&) {
      auto w = self<SkillBookMergeUI>(weak);
      if (!w) return;
      save("SkillBookMergeUI click source_panel");
      // The path is cut before the merge panel is redrawn, so tapping the second icon of A, B, C
      // comes back showing B.
      w->cutPath(i);
      w->backFromSources();
      w->drawMerge();
    });
    auto arrow = engine::Sprite::create(kFolder + "arrow2.png");
    arrow->setPosition({trail.iconXs[i] + r::kSourceArrowGap, 410});
    tagged(arrow);
  }
  if (auto bg = part(panel, "target_bg")) bg->setPositionX(trail.targetX);
  auto icon = SkillBookItem::create(itemId, 0.75);
  icon->setPosition({trail.iconX, 406});
  tagged(icon);

  showNode(field("right_panel.merge_panel"), false);
  showNode(panel, true);
}

// Only swaps the panels and turns the hidden table's touch off; showSources turns it on again. The
// merge panel still shows the last draw, so a caller that changed the path must call drawMerge as
// well.
void SkillBookMergeUI::backFromSources() {
  showNode(field("right_panel.source_panel"), false);
  if (tableView) tableView->setTouchEnabled(false);
  showNode(field("right_panel.merge_panel"), true);
}

void SkillBookMergeUI::tapSource(std::size_t index) {
  if (index >= copy_list->size() || !(*copy_list)[index]) return;
  // The row pointer is copied because the jump runs a frame later, when copy_list may already hold
  // another item's sources.
  const auto row = (*copy_list)[index];
  if (!AlteractData::cheakOpen(*row).open) {
    manager::floatingTips().showError(AlteractData::getLinkDesc(*row));
    return;
  }
  // The jump starts once the table's touch handler has returned. It needs nothing from this window
  // but the row, so it goes ahead even if the window closes in between.
  core::timerMgr().runNextFrameCall([row] { alteractData().goToFinsh(*row, kName); });
}

void registerSkillBookMergeUI() {
  ui::createUIClass<SkillBookMergeUI>(SkillBookMergeUI::kName, SkillBookMergeUI::kFolder + "SkillBookMergeUI.ExportJson",
                                      ui::kPopSmallToBig);
}

}  // namespace game

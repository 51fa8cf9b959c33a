/*
 * Shows what a draw gave and offers the next one. updateData() reads the predicted rewards from
 * cardData(), fills the tiles or borrows a hero model, and starts reveal(), which chains popups
 * and pop-in animations through callbacks until finish() shows the buttons and drops the
 * prediction. isRunAction marks a reveal in progress and keeps a second one from starting over it.
 * Separately, a timer refreshes the armour-type line and a card event refreshes the cost line. The
 * callbacks hold the window weakly, so one that fires after the window is gone does nothing.
 */
#include "game/soldier/view/CardGet.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/QualityData.h"
#include "game/player/TeamData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Widget.h"
#include "server/AltarDraw.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "ui/ports/CoinData.h"
#include "ui/ScaleButton.h"
#include "utils/DateTools.h"
#include "utils/Helpers.h"

namespace game {

using namespace soldier_view;
namespace c = trans::consts;

namespace {

// Draws the hero model above the single tile, which sits in the same panel without a z-order of
// its own.
constexpr int kModelZ = 20;

// Can be null when no sound service is registered, so callers test it before playing.
manager::SoundMgr* sounds() { return core::Services::current().find<manager::SoundMgr>(); }

void shown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}

// Gives null once the window is destroyed or when the node is of another type; every deferred
// callback that uses the window has to check for that.
template <class Self>
std::shared_ptr<Self> lockAs(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<Self>(weak.lock());
}

// Table cells are optional doubles. Missing, negative, NaN or too large values (2^32 and up)
// become 0, which keeps the cast defined; a fraction is cut, so 3.7 gives 3.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace

void CardGet::ctor() {
  bg_ = field("bg");
  title_ = field("title");
  moreLay_ = field("moreLay");
  spLay_ = field("spLay");
  again_ = field("again");
  engine::NodePtr btnAgain = field("again.btnAgain");
  needIcon_ = field("again.needIcon");
  count_ = field("again.count");
  typeTips_ = field("type_tips");
  typeTime_ = field("type_time");
  engine::NodePtr btnGet = field("btnGet");
  // Tiles show sheet frames of their own sheet and the hero quality frames.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/SoldierUI/SoldierUI0.plist");

  setImage(bg_, kLocal + "get_item.jpg");
  setImage(field("again.btnAgain.img"), kLocal + fmt::format("cardgetitems_{}.png", 1));
  if (title_) title_->setPositionX(getContentSize().width / 2);

  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (btnAgain) {
    againBtn = ui::createScaleButton(btnAgain);
    ui::addTouchEnded(againBtn, [weak](const display::TouchArgs&) {
      if (!weak.lock()) return;
      CardData& cards = cardData();
      // Taken as a copy, so the type, count and cost that are logged and passed on cannot change
      // during the draw call.
      const CardDefine::QInfo q = cards.define.qInfo;
      manager::actionMgr().save("UI", fmt::format("CardGet click againBtn {}__{}", q.type, q.times));
      if (q.type == c::kAltarLotteryByGold) {
        // CardUI passes the single cost and the ten-draw cost in these two places. Here need is
        // already the cost for q.times, so it fills both and the count decides nothing about the
        // price.
        cards.dimQ(q.times, q.need, q.need);
      } else if (q.type == c::kAltarLotteryByType) {
        cards.typeQ(1);
      } else {
        cards.norQ(q.times, q.need, q.need);
      }
    });
  }
  if (btnGet) {
    okBtn = ui::createScaleButton(btnGet);
    ui::addTouchEnded(okBtn, [weak](const display::TouchArgs&) {
      auto self = lockAs<CardGet>(weak);
      if (!self) return;
      manager::actionMgr().save("UI", "CardGet click okBtn");
      if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindow(self);
    });
  }
  // Both stay hidden until finish(), so a new draw cannot be started from here in the middle of a
  // reveal.
  shown(again_, false);
  shown(okBtn, false);
}

void CardGet::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  events_.emplace_back(core::EventType::UserCardUpdate,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         if (auto self = lockAs<CardGet>(weak)) self->updateBottomInfo();
                       }));
  core::eventMgr().addList(events_);
  // The work is put off by one frame, in which the window may be closed or destroyed; the callback
  // therefore checks both before it touches the nodes. If it gives up here, the type timer is
  // never started either.
  core::timerMgr().runNextFrame([weak] {
    auto self = lockAs<CardGet>(weak);
    if (!self || !self->isShow()) return;
    // onShow can run again on the same window, and without this flag each showing would stack
    // another set of effects on the nodes.
    if (!self->effectsAdded_) {
      self->effectsAdded_ = true;
      display::ArmatureSprite::addArmatureEx(kCardEffects, "xck-tx-01", kName, self->bg_, 0, 680);
      display::ArmatureSprite::addArmatureEx(kCardEffects, "xck-tx-02", kName, self->title_, 0, 65);
      display::ArmatureSprite::addArmatureEx(kShareEffects, "ljkg-tx-01", kName, self->againBtn, 82, 28);
    }
    self->updateData();
    self->timer_ = core::timerMgr().startTimer(
        [weak](double) {
          if (auto s = lockAs<CardGet>(weak)) s->updateTypeLine();
        },
        kTick);
  });
}

void CardGet::onClose() {
  core::eventMgr().removeList(events_);
  events_.clear();
  releaseModel();
  // Closing in mid-reveal means finish() may not run. Left set, the flag would make the next
  // updateData() return before reveal().
  isRunAction = false;
  if (timer_) timer_ = core::timerMgr().killTimer(timer_);
}

// --- tiles -------------------------------------------------------------------------------

void CardGet::makeTiles() {
  // updateData() calls this for every draw, but the nodes are added to the panels only the first
  // time.
  if (tilesMade) return;
  tilesMade = true;
  for (int k = 1; k <= 10; ++k) {
    Tile& tile = itemList[k - 1];
    makeTile(tile, k);
    if (!tile.node) continue;
    // Two rows of five around the panel's centre. Tile 7 gives row 1 and col 1, so it sits at x =
    // centre - 190 and y = centre - 100; tile 1 sits at centre - 380 and centre + 100.
    const int row = (k - 1) / 5, col = (k - 1) % 5;
    const engine::Size area = moreLay_ ? moreLay_->getContentSize() : engine::Size{};
    tile.node->setPosition({area.width / 2 + (col - 2) * kTilePitchX, area.height / 2 + (0.5 - row) * kTilePitchY});
    if (moreLay_) moreLay_->addChild(tile.node);
  }
  // The lone tile gets an index outside 1 to 10, so it cannot be confused with a tile of the grid.
  makeTile(oneItem, kSingleIndex);
  if (oneItem.node) {
    const engine::Size area = spLay_ ? spLay_->getContentSize() : engine::Size{};
    oneItem.node->setPosition({area.width / 2, area.height / 2});
    if (spLay_) spLay_->addChild(oneItem.node);
  }
}

void CardGet::makeTile(Tile& tile, int index) {
  tile.index = index;
  tile.node = ui::getLayout(kTileLayout);
  if (!tile.node) return;
  tile.bg = ui::fieldPath(*tile.node, "bg");
  tile.icon = ui::fieldPath(*tile.node, "icon");
  tile.effect = ui::fieldPath(*tile.node, "effect");
  tile.count = ui::fieldPath(*tile.node, "count");
  // fillTile() shifts the icon for hero faces; the layout's own position is kept so that
  // resetTile() can put it back.
  if (tile.icon) tile.iconHome = tile.icon->getPosition();
  const engine::Size s = tile.node->getContentSize();
  tile.name = engine::ui::Text::create();
  tile.name->setFontSize(20);
  tile.name->setPosition({s.width / 2, -14});
  tile.node->addChild(tile.name);
  tile.namesp = engine::ui::Text::create();
  tile.namesp->setFontSize(18);
  tile.namesp->enableOutline({0, 0, 0, 255}, 1);
  tile.namesp->setPosition({s.width / 2, -38});
  tile.node->addChild(tile.namesp);
  // A touch on an item's icon shows its tip (never for glyphs or heroes).
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(tile.icon)) {
    w->setTouchEnabled(true);
    // Lets the touch carry on to whatever lies beneath the icon as well.
    w->setSwallowTouches(false);
    // A raw pointer is enough because the tiles are members of the window and never move. The
    // handler must test the weak pointer first, since that is what proves the tile still exists.
    Tile* at = &tile;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    w->addTouchEventListener([weak, at](engine::ui::Widget* sender, engine::ui::TouchEventType type) {
      if (type != engine::ui::TouchEventType::kBegan || !weak.lock() || !at->item) return;
      auto* tips = core::Services::current().find<manager::TipsMgr>();
      if (!tips) return;
      core::Value data = core::Value::object();
      data["cate"] = core::Value(std::int64_t{c::kCoinItem});
      data["objid"] = core::Value(std::int64_t{*at->item});
      // The tip is asked for a single piece, whatever count the tile shows.
      data["val"] = core::Value(std::int64_t{1});
      tips->showTips(sender->getTouchBeganPosition(), manager::TipsMgr::TYPE_COIN, data);
    });
  }
}

void CardGet::resetTile(Tile& tile) {
  // Drops effects left on these nodes by the last draw. The root node is left out on purpose: the
  // name texts are its children and are made only once.
  for (const auto& n : {tile.bg, tile.icon, tile.effect}) {
    if (n) n->removeAllChildren();
  }
  setImage(tile.bg, "empty.png", true);
  setImage(tile.icon, "empty.png", true);
  setText(tile.name, "");
  setText(tile.namesp, "");
  setText(tile.count, "");
  tile.soldier_id = 0;
  tile.playSoldier = false;
  tile.is_rare = 0;
  tile.is_rect = 0;
  tile.replaceReward.reset();
  tile.item.reset();
  tile.glyph.reset();
  // Undoes both changes a face can make to the icon: the hero face moves it and the glyph face
  // hides it.
  if (tile.icon) {
    tile.icon->setPosition(tile.iconHome);
    tile.icon->setVisible(true);
  }
}

void CardGet::fillTile(Tile& tile, const trans::S3UInt32& reward, std::uint32_t altarId) {
  // With no altar row for the id, the tile stays as blank as resetTile() left it.
  auto row = server::findAltar(altarId);
  if (!row) return;
  tile.is_rare = whole(row->is_rare);
  const trans::S3UInt32 given = server::altar::toReward(row->reward);
  bool heroFace = false;
  if (given.cate == c::kCoinSoldier) {
    tile.soldier_id = given.objid;
    tile.playSoldier = true;
    // The table row promises a hero but the reward is something else, so the hero was exchanged.
    // The popup still presents the hero first, with the replacement passed along, and the tile
    // then shows the replacement through the item or glyph face.
    if (reward.cate != c::kCoinSoldier) {
      tile.replaceReward = reward;
      tile.is_rect = 1;
    } else {
      heroFace = true;
    }
  }
  if (heroFace) {
    // A newly won hero is always framed and coloured as quality 1, without asking its data.
    setImage(tile.bg, SoldierData::getQualityFrameName(1), true);
    if (auto hero = server::findSoldier(tile.soldier_id)) {
      setImage(tile.icon, SoldierData::getAvatarUrl(*hero));
      setText(tile.name, hero->name.value_or(""));
      setColour(tile.name, QualityData::getColor(1));
    }
    if (tile.icon) tile.icon->setPosition(tile.iconHome + TeamData::AVATAR_OFFSET);
    setText(tile.namesp, "(新英雄)");
  } else if (reward.cate == c::kCoinGlyph) {
    glyphFace(tile, reward);
  } else {
    itemFace(tile, reward);
  }
  // This has to come after the faces, because itemFace() can still set is_rect for a soul stone
  // and that picks the effect.
  if (tile.is_rare != 0 && tile.effect) {
    const char* effect = tile.is_rect == 1 ? "xck-tx-03" : "xck-tx-04";
    const engine::Size s = tile.effect->getContentSize();
    display::ArmatureSprite::addArmatureEx(kCardEffects, effect, kName, tile.effect, s.width / 2, s.height / 2);
  }
}

void CardGet::itemFace(Tile& tile, const trans::S3UInt32& reward) {
  auto item = server::findItem(reward.objid);
  if (!item) return;
  // splitName() separates an optional part from the name; the part goes on the second line in
  // brackets.
  auto [name, part] = core::splitName(item->name.value_or(""));
  if (auto url = ItemData::getItemUrl(reward.objid)) setImage(tile.icon, *url);
  // Arms the touch tip. Glyph and hero faces leave it unset, so a touch on them does nothing.
  tile.item = reward.objid;
  setText(tile.name, name);
  setColour(tile.name, QualityData::getColor(ItemData::getQuality(item.get(), nullptr)));
  if (part) setText(tile.namesp, "(" + *part + ")");
  if (reward.val > 1) setText(tile.count, std::to_string(reward.val));
  if (whole(item->type) == c::kItemTypeSoulStone) tile.is_rect = 1;
}

void CardGet::glyphFace(Tile& tile, const trans::S3UInt32& reward) {
  auto glyph = server::findTempleGlyph(reward.objid);
  if (!glyph) return;
  tile.glyph = reward.objid;
  core::Value r = core::Value::object();
  r["cate"] = core::Value(std::int64_t{reward.cate});
  r["objid"] = core::Value(std::int64_t{reward.objid});
  r["val"] = core::Value(std::int64_t{reward.val});
  const engine::Size s = tile.bg ? tile.bg->getContentSize() : engine::Size{};
  // The tile's own icon is hidden and setGlyphItem() gets the centre of the background to place
  // the glyph; resetTile() shows the icon again for the next draw.
  if (tile.icon) tile.icon->setVisible(false);
  ui::coinData().setGlyphItem(r, kName, tile.node, "icon", "bg", {s.width / 2, s.height / 2}, true);
  setText(tile.name, glyph->name.value_or(""));
  setColour(tile.name, QualityData::getColor(static_cast<int>(whole(glyph->quality))));
  setText(tile.namesp, "(神符)");
  if (reward.val > 1) setText(tile.count, std::to_string(reward.val));
}

// --- the hero model -----------------------------------------------------------------------

void CardGet::prepareModel() {
  auto row = server::findSoldier(oneSoldier_id);
  // One model at most is held. updateData() calls releaseModel() first, so a model still present
  // here means there is nothing to do.
  if (!row || styleView) return;
  auto& models = soldier_ports::modelPort();
  // The model is borrowed from the model port and has to go back through releaseModel().
  styleView = models.useModel(row->animation_name.value_or(""));
  if (!styleView) return;
  styleView->setPosition({568, 270});
  if (spLay_) {
    spLay_->addChild(styleView, kModelZ);
  } else {
    addChild(styleView, kModelZ);
  }
  models.playOne(styleView, "physical1");
}

void CardGet::releaseModel() {
  if (!styleView) return;
  // The model is detached before it is handed back, so the port never receives a node that still
  // hangs in this window. Clearing the pointer makes a second call harmless, as when onClose()
  // follows an earlier release.
  styleView->removeFromParent();
  soldier_ports::modelPort().recoverModel(styleView);
  styleView = nullptr;
}

// --- filling and revealing ----------------------------------------------------------------

void CardGet::updateData() {
  makeTiles();
  const auto& v = cardData().virRewardData;
  // finish() resets the prediction, so a later call without a new draw ends here and leaves the
  // shown result alone.
  if (!v || v->reward_list.empty()) return;
  releaseModel();
  for (Tile& tile : itemList) resetTile(tile);
  resetTile(oneItem);
  updateBottomInfo();

  int what = kNone;
  if (v->reward_list.size() == 1) {
    const trans::S3UInt32 reward = v->reward_list.front();
    const std::uint32_t id = v->id_list.empty() ? 0 : v->id_list.front();
    // An unknown altar id keeps what at kNone, and no single reward is shown.
    if (server::findAltar(id)) {
      if (reward.cate == c::kCoinSoldier) {
        what = kOneHero;
        oneSoldier_id = reward.objid;
        prepareModel();
      } else {
        what = kOneItem;
        fillTile(oneItem, reward, id);
      }
    }
  } else {
    what = kTen;
    // Stops at the shorter of ten tiles and the reward list; a reward without a matching id is
    // looked up with id 0.
    for (std::size_t k = 0; k < itemList.size() && k < v->reward_list.size(); ++k) {
      fillTile(itemList[k], v->reward_list[k], k < v->id_list.size() ? v->id_list[k] : 0);
    }
  }
  // A running reveal keeps its kind and its step; only the tile contents and the cost line were
  // renewed above.
  if (isRunAction) return;
  kind = what;
  // A reveal of nothing shows only the title and leaves the next draw free to reveal.
  isRunAction = what != kNone;
  reveal(what);
}

void CardGet::reveal(int what) {
  mIndex = 1;
  // Everything is hidden first so that nothing from the previous draw shows before its turn.
  // styleView is null unless a single hero was drawn.
  for (const auto& n : {title_, moreLay_, oneItem.node, okBtn, again_, styleView}) shown(n, false);
  popIn(title_);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto done = [weak] {
    if (auto self = lockAs<CardGet>(weak)) self->finish();
  };
  if (what == kOneItem) {
    // The single tile holds an exchanged hero: the hero popup runs first, and the item pops in
    // only when that popup calls back.
    if (oneItem.replaceReward) {
      SoldierData::soldierGetUI(
          [weak, done] {
            if (auto self = lockAs<CardGet>(weak)) popIn(self->oneItem.node, done);
          },
          oneItem.soldier_id, oneItem.replaceReward);
    } else {
      if (auto* s = sounds()) s->playUI("card_item");
      popIn(oneItem.node, done);
    }
  } else if (what == kOneHero) {
    SoldierData::soldierGetUI(
        [weak, done] {
          if (auto self = lockAs<CardGet>(weak)) popIn(self->styleView, done);
        },
        oneSoldier_id);
  } else if (what == kTen) {
    shown(moreLay_, true);
    // The panel is made visible while its tiles are hidden, so that each one can pop in by itself.
    for (const Tile& tile : itemList) shown(tile.node, false);
    revealTile();
  }
}

void CardGet::revealTile() {
  // mIndex counts from 1; after the tenth tile it becomes 11 and the chain ends.
  if (mIndex > static_cast<int>(itemList.size())) return finish();
  Tile& tile = itemList[static_cast<std::size_t>(mIndex - 1)];
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (tile.playSoldier) {
    const int at = mIndex;
    SoldierData::soldierGetUI(
        [weak, at] {
          auto self = lockAs<CardGet>(weak);
          // A popup callback left over from an earlier step or reveal no longer matches mIndex and
          // is dropped, so it cannot advance the chain.
          if (!self || self->mIndex != at) return;
          // Clearing the flag lets the same tile take the other branch. For a hero on tile 3, the
          // popup runs, the second pass pops tile 3 in, and only then does mIndex become 4.
          self->itemList[static_cast<std::size_t>(at - 1)].playSoldier = false;
          self->revealTile();
        },
        tile.soldier_id, tile.replaceReward);
    return;
  }
  if (auto* s = sounds()) s->playUI("card_item");
  popIn(tile.node, [weak] {
    auto self = lockAs<CardGet>(weak);
    if (!self) return;
    ++self->mIndex;
    self->revealTile();
  });
}

void CardGet::finish() {
  shown(okBtn, true);
  shown(again_, true);
  // From here on the next draw may reveal again. Dropping the prediction keeps a repeated
  // updateData() from replaying this one.
  isRunAction = false;
  cardData().virRewardData.reset();
}

// --- the cost line and the armour-type line ------------------------------------------------

void CardGet::updateBottomInfo() {
  CardData& cards = cardData();
  const CardDefine::QInfo q = cards.define.qInfo;
  // Type 0 means no draw has been recorded, so there is no cost to show.
  if (q.type == 0) return;
  setImage(field("again.btnAgain.img"), kLocal + fmt::format("cardgetitems_{}.png", q.times));
  std::uint32_t amount = q.need;
  std::string suffix;
  std::optional<trans::S3UInt32> ticket;
  if (q.type == c::kAltarLotteryByGold) {
    setImage(needIcon_, "diamond.png", true);
    ticket = CardData::ticketOf(q.type);
  } else if (q.type == c::kAltarLotteryByType) {
    setImage(needIcon_, "diamond.png", true);
    // The price of the next armour-type draw can differ from the one just paid, so it replaces
    // need; a price with cate 0 is ignored.
    if (auto price = cards.nextTypePrice(); price && price->cate != 0) amount = price->val;
  } else {
    setImage(needIcon_, "coin.png", true);
    ticket = CardData::ticketOf(q.type);
  }
  // Tickets count for single draws only, and only when enough are held. With a ticket cost of 1
  // and 3 held, the line shows the ticket icon and "1（剩余3）" in place of the coin cost.
  if (q.times == 1 && ticket && server::findItem(ticket->objid)) {
    const std::int64_t held = ItemData::getItemCount(ticket->objid);
    if (held >= ticket->val) {
      if (auto url = ItemData::getItemUrl(ticket->objid)) setImage(needIcon_, *url);
      amount = ticket->val;
      suffix = fmt::format("（剩余{}）", held);
    }
  }
  setText(count_, std::to_string(amount) + suffix);
}

void CardGet::updateTypeLine() {
  ++typeTicks_;
  CardData& cards = cardData();
  if (cards.define.qInfo.type != c::kAltarLotteryByType) {
    shown(typeTips_, false);
    shown(typeTime_, false);
    return;
  }
  shown(typeTips_, true);
  shown(typeTime_, true);
  const trans::SAltarInfo* info = cards.getInfo();
  if (!info) return;
  const auto period = cards.getTypeTime();
  if (!period) {
    // The activity is over: nothing to count down to.
    setText(field("type_time.txt_time"), "");
    return;
  }
  const auto [end, start, row] = *period;
  const std::int64_t left = end - gameData().getServerTime();
  setText(field("type_time.txt_time"), fmt::format("{} 内购买", core::DateTools::toFullString(left)));
  if (auto offer = CardData::findAltarType(info->t_type)) {
    setText(field("type_tips.txt"), fmt::format("今日已购 {}/{} 次", info->t_count, whole(offer->limit)));
    setImage(field("type_tips.type"), fmt::format("cardgetitems_typetips{}.png", info->t_type), true);
    setImage(field("type_time.item"), fmt::format("cardgetitems_type{}.png", info->t_type), true);
  }
  if (auto prob = cards.nextTypeProb()) {
    // The table value is divided by 100 and rounded down: 1250 shows as "/12".
    setText(field("type_time.number"), "/" + std::to_string(static_cast<std::int64_t>(std::floor(*prob / 100))));
  }
  // The altar window rate-limits the same request; here the period turned while the screen
  // is open, so ask at most every 2 s.
  if (row != info->t_type) {
    // Two seconds are 40 ticks of 0.05 s; the small margin keeps floating-point rounding from
    // pushing the request back by a tick. The first mismatch asks at once.
    if (!lastInfoAsk_ || (typeTicks_ - *lastInfoAsk_) * kTick >= 2 - 1e-9) {
      lastInfoAsk_ = typeTicks_;
      core::command().run("altar info");
    }
  }
}

ui::WindowClassPtr registerCardGet() {
  return ui::createUIClass<CardGet>(CardGet::kName, CardGet::kLayout, ui::kPopSmallToBig);
}

}  // namespace game

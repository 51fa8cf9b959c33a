/*
 * Runs the altar screen with its three cards: normal, diamond and armour type. A timer builds the
 * fronts over the first ticks and afterwards refreshes free draws, tickets, countdowns and red
 * points from the altar info. Backs with the draw buttons are built on first use, and toBack() and
 * toFront() flip the cards while shrinking or restoring the others. updateData() paints the money
 * prices, and the tick refresh then lays a free or ticket face over them. The state turned is
 * shared by all windows of the class, so opening and closing both reset it.
 */
#include "game/soldier/view/CardUI.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/VarData.h"
#include "game/soldier/CardData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Widget.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "ui/FieldOf.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"
#include "utils/DateTools.h"

namespace game {

using namespace soldier_view;
namespace c = trans::consts;

namespace {

// The picture names for one armour type: its dial tile at rest, the same tile while on offer, the
// label on the front card and the name on the back card.
struct TypePictures {
  const char* tile;
  const char* tileOffered;
  const char* frontLabel;
  const char* backName;
};
// By armour type 1 cloth, 2 leather, 3 mail, 4 plate.
constexpr TypePictures kTypePictures[4] = {
    {"cardui_buj1.png", "cardui_buj2.png", "cardui_buj3.png", "cardui_buj4.png"},
    {"cardui_pj1.png", "cardui_pj2.png", "cardui_pj3.png", "cardui_pj4.png"},
    {"cardui_sj.png", "cardui_sj2.png", "cardui_sj3.png", "cardui_sj4.png"},
    {"cardui_bj1.png", "cardui_bj2.png", "cardui_bj3.png", "cardui_bj4.png"},
};
// Types 1 to 3 use entries 0 to 2; anything else, including 0, falls to the plate entry, so the
// index stays in range.
const TypePictures& picturesOf(std::uint32_t t) { return kTypePictures[t >= 1 && t <= 3 ? t - 1 : 3]; }

// The dial's tiles: cloth left, leather bottom, mail right, plate top.
constexpr engine::Vec2 kTileAround[4] = {{-120, 0}, {0, -120}, {120, 0}, {0, 120}};
// The dial hand's start by the offered type (plate and anything else +90).
double dialOffset(std::uint32_t t) {
  switch (t) {
    case 1: return 0;
    case 2: return -90;
    case 3: return -180;
    default: return 90;
  }
}

template <class Self>
std::shared_ptr<Self> lockAs(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<Self>(weak.lock());
}

// Turns an optional table number into an unsigned count: missing, negative, NaN or 2^32 and above
// give 0, and fractions are cut.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0;
}

std::optional<double> globalNumber(std::string_view name) {
  auto row = server::findGlobal(name);
  // An empty result lets callers tell an unset value from a zero; onFront() then applies no level
  // limit, while price() falls back to 0.
  if (!row || !row->data) return std::nullopt;
  return server::cellNumber(*row->data);
}
std::uint32_t price(std::string_view name) {
  const double v = globalNumber(name).value_or(0);
  return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0;
}

engine::NodePtr part(const engine::NodePtr& n, std::string_view path) {
  // A null parent gives a null part, which is what lets the refresh methods run before the backs
  // have been built.
  return n ? ui::fieldPath(*n, path) : nullptr;
}
void shown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void save(const std::string& text) { manager::actionMgr().save("UI", text); }

// A touch-down on a plain widget.
void onTouchDown(const engine::NodePtr& n, std::function<void()> fn) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  // A node that is missing or is no touchable widget simply gets no handler.
  if (!w) return;
  w->setTouchEnabled(true);
  w->addTouchEventListener([fn = std::move(fn)](engine::ui::Widget*, engine::ui::TouchEventType type) {
    if (type == engine::ui::TouchEventType::kBegan) fn();
  });
}

void redPoint(const engine::NodePtr& n, bool on) {
  if (!n) return;
  const engine::Size s = n->getContentSize();
  // Puts the point 8 units in from the top right corner of the node.
  ui::setButtonPoint(n, on, engine::Vec2{s.width - 8, s.height - 8});
}

// The single button's three faces.
void freeFace(const engine::NodePtr& one) {
  // The faces share one button, so whichever is painted has to hide the others, or two prices
  // would overlap.
  shown(part(one, "useFree"), true);
  setText(part(one, "useFree"), "免费抽取");
  shown(part(one, "useItem"), false);
  shown(part(one, "useMoney"), false);
}
void moneyFace(const engine::NodePtr& one, std::uint32_t need) {
  shown(part(one, "useMoney"), true);
  setText(part(one, "useMoney.need"), fmt::format("X{}", need));
  shown(part(one, "useItem"), false);
  shown(part(one, "useFree"), false);
  setText(part(one, "useFree"), "");
}
void ticketFace(const engine::NodePtr& one, const trans::S3UInt32& ticket, bool hideFree) {
  shown(part(one, "useItem"), true);
  if (auto url = ItemData::getItemUrl(ticket.objid)) setImage(part(one, "useItem.icon"), *url);
  setText(part(one, "useItem.need"), fmt::format("X{}", ticket.val));
  setText(part(one, "useItem.left"), std::to_string(ItemData::getItemCount(ticket.objid)));
  shown(part(one, "useMoney"), false);
  // With hideFree false the free label keeps the visibility it had before; the normal card uses
  // that and the diamond card hides it.
  if (hideFree) shown(part(one, "useFree"), false);
}

std::int64_t now() { return gameData().getServerTime(); }

}  // namespace

engine::NodePtr& CardUI::front(int altar) {
  // Returned by reference, so the build methods store the new card through it. Any value other
  // than kNor or kDim means the type card.
  return altar == kNor ? norFront : altar == kDim ? dimFront : typeFront;
}
engine::NodePtr& CardUI::back(int altar) {
  return altar == kNor ? norBack : altar == kDim ? dimBack : typeBack;
}

void CardUI::ctor() {
  isUpRoleTopView = true;
  turned = kNone;  // a window torn down without its close must not leave its turn behind
  bg_ = field("bg");
  setImage(bg_, kLocal + "main_bg.jpg");
  // The red points are frames of the common sheet.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  CardDefine& define = cardData().define;
  // buildFront() and buildBack() place the cards from this centre, so it has to be set before the
  // first tick.
  define.size = getContentSize();
  define.center = {define.size.width / 2, define.size.height / 2};
}

void CardUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The cards are not built here: onTick() does it step by step, which spreads the loading over
  // several ticks.
  buildTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto self = lockAs<CardUI>(weak)) self->onTick();
      },
      kTick);
  playAmbient();
  ambientTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto self = lockAs<CardUI>(weak)) self->playAmbient();
      },
      kAmbientPeriod);
  // The refreshes in onTick() do nothing until the answer to this request has given cardData() its
  // altar info.
  core::command().run("altar info");
}

void CardUI::playAmbient() {
  auto* sounds = core::Services::current().find<manager::SoundMgr>();
  if (!sounds) return;
  // The last run is stopped before the sound starts again, so that two copies never overlap.
  if (ambientId_) sounds->stopEffect(*ambientId_);
  ambientId_ = sounds->playEffect("sound/Ambiences/Ambiences_jitan.mp3");
}

void CardUI::onTick() {
  // Ticks 1, 2 and 4 each build one front, tick 3 adds the background effect, tick 5 starts
  // listening for data changes and tick 6 rests. From tick 7 on, every tick refreshes the cards.
  ++ticks;
  switch (ticks) {
    case 1: return buildFront(kNor);
    case 2: return buildFront(kDim);
    case 3:
      display::ArmatureSprite::addArmatureEx("image/armature/ui/cardui/", "ckdg-tx-01", kName, bg_, 0, 680);
      return;
    case 4: return buildFront(kType);
    case 5: {
      std::weak_ptr<engine::Node> weak = weak_from_this();
      auto refresh = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
        if (auto self = lockAs<CardUI>(weak)) self->updateData();
      });
      // One handler serves both events, as either can change the prices or the count towards the
      // tenth draw.
      events_.emplace_back(core::EventType::UserCardUpdate, refresh);
      events_.emplace_back(core::EventType::UserVarUpdate, refresh);
      core::eventMgr().addList(events_);
      updateData();
      return;
    }
    case 6: return;
    default: break;
  }
  // This check is the precondition of refreshNorFront() and refreshTypeCard(), which dereference
  // the info without testing it.
  if (!cardData().getInfo()) return;
  refreshNorFront();
  refreshDimFront();
  refreshTypeCard();
  checkGoldPoints();
}

// --- fronts --------------------------------------------------------------------------------

void CardUI::buildFront(int altar) {
  // Indexed by the altar number, so place 0 is a filler. buildBack() uses the same scheme.
  static const char* const kLayouts[] = {"", "norFront.ExportJson", "dimFront.ExportJson", "typeFront.ExportJson"};
  static const char* const kBackgrounds[] = {"", "selectNor.png", "selectDim.png", "cardui_typebg.png"};
  engine::NodePtr card = ui::getLayout(kFolder + kLayouts[altar]);
  if (!card) return;
  front(altar) = card;
  const CardDefine& define = cardData().define;
  card->setAnchorPoint({0.5, 0.5});
  // Altar 2 stands in the centre, with 1 one spacing to the left and 3 one spacing to the right.
  card->setPosition({define.center.x + (altar - 2) * kCardSpacing, define.center.y});
  addChild(card, 2);
  setImage(part(card, "bg"), kLocal + kBackgrounds[altar]);
  setText(part(card, "txtLay.cd"), "");
  setText(part(card, "txtLay.cd2"), "");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto tapped = [weak, altar] {
    if (auto self = lockAs<CardUI>(weak)) self->onFront(altar);
  };
  engine::NodePtr go;
  if (engine::NodePtr btn = part(card, "btnGo")) {
    go = ui::createScaleButton(btn);
    ui::addTouchEnded(go, [tapped](const display::TouchArgs&) { tapped(); });
  }
  // The card's background does the same as its button. On the type card this means a tap can
  // arrive even while the button is disabled, and onFront() makes its own checks.
  onTouchDown(part(card, "bg"), tapped);
  if (altar == kNor) norFrontGo = go;
  if (altar == kDim) dimFrontGo = go;
  if (altar == kNor || altar == kDim) ui::setFieldOf(*this, altar == kNor ? "norFrontGo" : "dimFrontGo", go);
  if (altar == kType) {
    typeFrontGo = go;
    const engine::Size s = card->getContentSize();
    for (std::uint32_t t = 1; t <= 4; ++t) {
      engine::NodePtr tile = ui::getLayout(kFolder + "equipType.ExportJson");
      // A tile whose layout fails to load stays null in typeList, which part() accepts later.
      if (!tile) continue;
      tile->setAnchorPoint({0.5, 0.5});
      // The dial's centre lies 40 units above the card's centre; cloth, for instance, goes 120 to
      // the left of it.
      tile->setPosition(engine::Vec2{s.width / 2, s.height / 2 + 40} + kTileAround[t - 1]);
      card->addChild(tile, 1);
      setImage(part(tile, "icon"), fmt::format("image/icon/equiptype/{}.png", t));
      typeList[t - 1] = tile;
    }
  }
}

void CardUI::onFront(int altar) {
  if (altar == kNor) {
    save("CardUI click norFrontGo ");
    return toBack(kNor);
  }
  if (altar == kDim) {
    save("CardUI click dimFrontGo ");
    return toBack(kDim);
  }
  save("CardUI click typeFrontGo ");
  // An unknown team level counts as 0 and so fails any positive limit. Without the table entry
  // there is no limit.
  if (auto lv = globalNumber("altar_type_lottery_open_lv"); lv && *lv > gameData().teamLevel().value_or(0)) {
    return manager::floatingTips().showError("等级不足");
  }
  if (!soldier_ports::activityPort().checkIsInActivity("type_altar")) {
    return manager::floatingTips().showError("此活动未开放");
  }
  toBack(kType);
}

void CardUI::refreshNorFront() {
  CardData& cards = cardData();
  const trans::SAltarInfo& info = *cards.getInfo();
  setText(part(norFront, "txtLay.cd"), fmt::format("今日免费次数：{}/5", info.free_count));
  setText(part(norFront, "txtLay.cd2"), "");
  const engine::NodePtr one = norOneBtn;
  bool red = false;
  // A free draw needs both a remaining count and an elapsed cooldown; with only the count left,
  // the countdown is shown instead.
  if (info.free_count > 0 && cards.getNorCdLTime() <= 0) {
    setText(part(norFront, "txtLay.cd2"), "当前可抽取");
    freeFace(one);
    red = true;
  } else {
    if (info.free_count > 0) {
      setText(part(norFront, "txtLay.cd2"), CardData::secondToString(cards.getNorCdLTime()) + "后可抽取");
    }
    // With neither a free draw nor a ticket the button is left alone and keeps the money face that
    // updateData() painted. The ticket is dereferenced only after this check has passed.
    if (cards.checkItemFreeForNor()) {
      ticketFace(one, *CardData::ticketOf(c::kAltarLotteryByMoney), false);
      red = true;
    }
  }
  // The point goes on the front's button and on the single-draw button, so it shows on whichever
  // side is up; redPoint() skips a back that is not built yet.
  redPoint(norFrontGo, red);
  redPoint(norOneBtn, red);
}

void CardUI::refreshDimFront() {
  CardData& cards = cardData();
  const engine::NodePtr one = dimOneBtn;
  bool red = false;
  // There is no counter for this altar's free draw: a cooldown still running means 0, and an
  // elapsed one means 1.
  const std::int64_t left = cards.getDimCdLTime();
  if (left > 0) {
    setText(part(dimFront, "txtLay.cd"), fmt::format("免费次数： {}", 0));
    setText(part(dimFront, "txtLay.cd2"), CardData::secondToString(left) + "后可获得1次免费");
    if (cards.checkItemFreeForDim()) {
      ticketFace(one, *CardData::ticketOf(c::kAltarLotteryByGold), true);
      red = true;
    }
  } else {
    freeFace(one);
    setText(part(dimFront, "txtLay.cd"), fmt::format("免费次数： {}", 1));
    setText(part(dimFront, "txtLay.cd2"), "");
    red = true;
  }
  // A closed altar shows no red point, even when a free draw or a ticket is at hand.
  if (!cards.isDimOpen()) red = false;
  redPoint(dimFrontGo, red);
  redPoint(dimOneBtn, red);
}

void CardUI::refreshTypeCard() {
  CardData& cards = cardData();
  const trans::SAltarInfo& info = *cards.getInfo();
  auto& activity = soldier_ports::activityPort();
  const bool running = activity.checkIsInActivity("type_altar");
  const auto period = cards.getTypeTime();
  const std::int64_t t = now();
  const std::string clock =
      period ? core::DateTools::toFullString(std::get<0>(*period) - t) + " 内购买" : std::string();

  // Counted in build ticks: the server clock has whole seconds only.
  if (running && period && std::get<2>(*period) != info.t_type) {
    if (!lastTypeInfoAsk || (ticks - *lastTypeInfoAsk) * kTick > kInfoRetry + 1e-9) {
      lastTypeInfoAsk = ticks;
      core::command().run("altar info");
    }
  }
  if (typeFront) {
    // All tiles go back to the resting look first, so the tile offered before loses its highlight
    // when the type changes.
    for (std::uint32_t k = 1; k <= 4; ++k) {
      setImage(part(typeList[k - 1], "bg"), "cardui_typebg2.png", true);
      setImage(part(typeList[k - 1], "txt"), picturesOf(k).tile, true);
    }
    // Type 0 highlights cloth. The later uses of info.t_type do not share this fallback:
    // picturesOf() and dialOffset() treat 0 as plate.
    const std::uint32_t offered = info.t_type == 0 ? 1 : info.t_type;
    if (offered >= 1 && offered <= 4) {
      setImage(part(typeList[offered - 1], "bg"), "cardui_typebg1.png", true);
      setImage(part(typeList[offered - 1], "txt"), picturesOf(offered).tileOffered, true);
    }
    setImage(part(typeFront, "label2.type"), picturesOf(offered).frontLabel, true);
    setText(part(typeFront, "txtLay.cd"), "");
    engine::NodePtr go = part(typeFront, "btnGo");
    auto goWidget = std::dynamic_pointer_cast<engine::ui::Widget>(go);
    if (!running) {
      if (goWidget) goWidget->setTouchEnabled(false);
      setImage(go, "cardui_typebg3.png", true);
      setImage(part(typeFront, "btnGo.Image_2"), "cardui_typebg4.png", true);
      shown(part(typeFront, "yuan.mask.line"), false);
      // Takes back the highlight set just above, since nothing is on offer while the activity is
      // not running.
      for (std::uint32_t k = 1; k <= 4; ++k) {
        setImage(part(typeList[k - 1], "bg"), "cardui_typebg2.png", true);
        setImage(part(typeList[k - 1], "txt"), picturesOf(k).tile, true);
      }
      setText(part(typeFront, "txtLay.cd2"), "");
    } else {
      setText(part(typeFront, "txtLay.cd2"), clock);
      if (goWidget) goWidget->setTouchEnabled(true);
      setImage(go, "btn_orange_new.png", true);
      setImage(part(typeFront, "btnGo.Image_2"), "cardui_btnIn.png", true);
      shown(part(typeFront, "yuan.mask.line"), true);
    }
    // Without an activity entry, neither the dial nor the back card is refreshed.
    if (!activity.findActionInfo("type_altar")) return;
    if (period) {
      const auto [end, start, row] = *period;
      const double span = static_cast<double>(end - start);
      // The hand sweeps a quarter turn over the period: 21600 s into 86400 s gives 22.5 degrees.
      // An empty or reversed period gives 0 and avoids a division by zero.
      const double turn = span > 0 ? 90.0 * static_cast<double>(t - start) / span : 0;
      // The line is a part of the mask, so the two rotations add up. Leather at half time stands
      // at -90 + 45 = -45 degrees.
      if (auto mask = part(typeFront, "yuan.mask")) mask->setRotation(dialOffset(info.t_type));
      if (auto line = part(typeFront, "yuan.mask.line")) line->setRotation(turn);
    }
  } else if (!activity.findActionInfo("type_altar")) {
    return;
  }
  if (!typeBack) return;
  setText(part(typeBack, "limit"), running ? clock : "");
  setImage(part(typeBack, "typeName"), picturesOf(info.t_type).backName, true);
  if (auto prob = cards.nextTypeProb()) {
    // Divided by 100 and rounded down, so 1250 shows as "/12".
    setText(part(typeBack, "count"), "/" + std::to_string(static_cast<std::int64_t>(std::floor(*prob / 100))));
  }
  // This altar has neither free draws nor tickets, so the money face is the only one shown here. A
  // price with cate 0 leaves the icon and the amount unchanged.
  if (auto p = cards.nextTypePrice()) {
    shown(part(typeOneBtn, "useMoney"), true);
    shown(part(typeOneBtn, "useItem"), false);
    shown(part(typeOneBtn, "useFree"), false);
    setText(part(typeOneBtn, "useFree"), "");
    if (p->cate != 0) {
      if (auto url = coinData().getCoinUrl(p->cate, p->objid)) setImage(part(typeOneBtn, "useMoney.icon"), *url);
      setText(part(typeOneBtn, "useMoney.need"), std::to_string(p->val));
    }
  }
  if (auto offer = CardData::findAltarType(info.t_type)) {
    setText(part(typeBack, "time"), fmt::format("已购 {}/{}", info.t_count, whole(offer->limit)));
  }
}

void CardUI::checkGoldPoints() {
  const bool listed = soldier_ports::activityPort().findActionInfo("altar_gold_num_activity").has_value();
  // Two one-way flags: the show event goes out when the activity is first listed, and the hide
  // event once after it has gone. Without them every tick would send an event again.
  if (!goldPointShow) {
    if (listed) {
      goldPointShow = true;
      core::eventMgr().dispatch(core::EventType::ShowGoldPoints);
    }
  } else if (!hidePointShow && !listed) {
    hidePointShow = true;
    core::eventMgr().dispatch(core::EventType::HideGoldPoints);
  }
}

// --- backs ---------------------------------------------------------------------------------

void CardUI::buildBack(int altar) {
  // Each back is made once, on the first turn, and reused afterwards.
  if (back(altar)) return;
  static const char* const kLayouts[] = {"", "norBack.ExportJson", "dimBack.ExportJson", "typeBack.ExportJson"};
  static const char* const kBackgrounds[] = {"", "carduio_normalb.png", "carduio_dimb.png", "cardui_typebg.png"};
  engine::NodePtr card = ui::getLayout(kFolder + kLayouts[altar]);
  if (!card) return;
  back(altar) = card;
  card->setAnchorPoint({0.5, 0.5});
  const engine::NodePtr& f = front(altar);
  const CardDefine& define = cardData().define;
  // The back lies exactly on its front so that the flip looks like one card; without a front, the
  // same spacing formula gives the place.
  card->setPosition(f ? f->getPosition() : engine::Vec2{define.center.x + (altar - 2) * kCardSpacing, define.center.y});
  // turnToBack() makes it visible halfway through the flip.
  card->setVisible(false);
  addChild(card, 2);
  setImage(part(card, "bg"), kLocal + kBackgrounds[altar]);
  const engine::Size s = card->getContentSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();

  auto drawButton = [&](const std::string& file, std::uint32_t times, engine::Vec2 at) -> engine::NodePtr {
    engine::NodePtr b = ui::getLayout(kFolder + file);
    if (!b) return nullptr;
    b->setAnchorPoint({0.5, 0.5});
    b->setPosition(at);
    card->addChild(b, 5);
    engine::NodePtr button = ui::createScaleButton(b);
    // The handler outlives this call, so altar and times are captured by value and the window
    // weakly, unlike the by-reference captures of drawButton, which is used only inside
    // buildBack().
    ui::addTouchEnded(button, [weak, altar, times](const display::TouchArgs&) {
      if (!lockAs<CardUI>(weak)) return;
      CardData& cards = cardData();
      if (altar == kNor) {
        save("CardUI click norQ ");
        // The costs are read from the table at the tap, not when the button is made. Both are
        // passed together with the count.
        cards.norQ(times, price("altar_lottery_money_onece_cost"), price("altar_lottery_money_ten_cost"));
      } else if (altar == kDim) {
        save("CardUI click dimQ ");
        cards.dimQ(times, price("altar_lottery_gold_onece_cost"), price("altar_lottery_gold_ten_cost"));
      } else {
        save("CardUI click typeQ ");
        cards.typeQ(1);
      }
    });
    return button;
  };
  auto turnBack = [weak](const char* crumb) {
    return [weak, crumb] {
      if (auto self = lockAs<CardUI>(weak)) {
        save(crumb);
        self->toFront();
      }
    };
  };
  const std::uint32_t cate = altar == kDim ? c::kCoinGold : c::kCoinMoney;
  if (altar == kType) {
    typeOneBtn = drawButton("one.ExportJson", 1, {s.width / 2, s.height * 0.2});
    onTouchDown(part(card, "bg"), turnBack("CardUI click typeBack to front"));
  } else {
    engine::NodePtr one = drawButton("one.ExportJson", 1, {s.width / 2, s.height * 0.32});
    engine::NodePtr ten = drawButton("ten.ExportJson", 10, {s.width / 2, s.height * 0.14});
    if (auto url = coinData().getCoinUrl(cate, 0)) {
      setImage(part(one, "useMoney.icon"), *url);
      setImage(part(ten, "icon"), *url);
    }
    if (altar == kNor) {
      norOneBtn = one;
      norTenBtn = ten;
      ui::setFieldOf(*this, "norOneBtn", one);  // the tutorial's names
      onTouchDown(part(card, "bg"), turnBack("CardUI click norBack "));
    } else {
      dimOneBtn = one;
      dimTenBtn = ten;
      ui::setFieldOf(*this, "dimOneBtn", one);
      // The whole diamond back panel turns it back, not only its picture.
      onTouchDown(card, turnBack("CardUI click dimBack"));
    }
  }
  counterLabel(altar);
  // Paints the prices on the new back at once, as the next data event may be a long time off.
  updateData();
}

void CardUI::counterLabel(int altar) {
  if (altar == kType || !back(altar)) return;
  const bool coin = altar == kNor;
  // The remainder is the place within the current ten draws. After 23 draws it is 3 and the label
  // shows 6: draws 24 to 29 come before the thirtieth.
  const std::uint32_t r = VarData::getVar(coin ? "altar_lottery_money_count" : "altar_lottery_gold_count") % 10;
  const engine::NodePtr& b = back(altar);
  if (r == 9) {  // the next single draw is a tenth
    setImage(part(b, "txt"), coin ? "cardui_nor_txt3.png" : "cardui_dim_txt3.png", true);
    shown(part(b, "count"), false);
  } else {
    setImage(part(b, "txt"), coin ? "cardui_nor_txt2.png" : "cardui_dim_txt2.png", true);
    shown(part(b, "count"), true);
    setText(part(b, "count"), std::to_string(9 - r));
  }
}

void CardUI::updateData() {
  // Only backs that exist are painted. The single button always returns to the money face here,
  // and the next tick's refresh puts a free or ticket face back where one applies.
  if (norBack) {
    moneyFace(norOneBtn, price("altar_lottery_money_onece_cost"));
    setText(part(norTenBtn, "need"), fmt::format("X{}", price("altar_lottery_money_ten_cost")));
    counterLabel(kNor);
  }
  if (dimBack) {
    moneyFace(dimOneBtn, price("altar_lottery_gold_onece_cost"));
    setText(part(dimTenBtn, "need"), fmt::format("X{}", price("altar_lottery_gold_ten_cost")));
    counterLabel(kDim);
  }
}

// --- flips -------------------------------------------------------------------------------

void CardUI::resize(int altar, bool toSmall) {
  const engine::NodePtr& f = front(altar);
  // The flag is set as the animation starts, so a tap in mid-scale already sees the new state.
  small[static_cast<std::size_t>(altar)] = toSmall;
  if (!f) return;
  f->runAction(engine::ScaleTo::create(kResize, toSmall ? 0.5 : 1));
}

void CardUI::turnToBack(int altar, std::function<void()> after) {
  engine::NodePtr f = front(altar), b = back(altar);
  // With one side missing there is nothing to flip, but the callback still runs so that a chain of
  // turns does not stall.
  if (!f || !b) {
    if (after) after();
    return;
  }
  shown(part(f, "txtLay"), false);
  // The front swings from 0 to -105 degrees and is hidden, then the back goes from 75 to 0. The
  // swap is smooth because -105 and 75 are half a turn apart and so show the same plane.
  f->runAction(engine::Sequence::create(
      engine::OrbitCamera::create(kFlip, 1, 0, 0, -105, 0, 0), engine::CallFunc::create([f, b, after] {
        f->setVisible(false);
        b->setVisible(true);
        b->runAction(engine::Sequence::create(engine::OrbitCamera::create(kFlip, 1, 0, 75, -75, 0, 0),
                                              engine::CallFunc::create([after] {
                                                if (after) after();
                                              })));
      })));
}

void CardUI::turnToFront(int altar, std::function<void()> after) {
  engine::NodePtr f = front(altar), b = back(altar);
  if (!f || !b) {
    if (after) after();
    return;
  }
  // Mirrors turnToBack(): the back swings to 105 degrees and the front comes in from -75.
  b->runAction(engine::Sequence::create(
      engine::OrbitCamera::create(kFlip, 1, 0, 0, 105, 0, 0), engine::CallFunc::create([f, b, after] {
        b->setVisible(false);
        f->setVisible(true);
        f->runAction(engine::Sequence::create(engine::OrbitCamera::create(kFlip, 1, 0, -75, 75, 0, 0),
                                              engine::CallFunc::create([f, after] {
                                                // turnToBack() hid the text block before its flip;
                                                // it returns only when the front lies flat again.
                                                shown(part(f, "txtLay"), true);
                                                if (after) after();
                                              })));
      })));
}

void CardUI::toBack(int altar) {
  // The altar number indexes the layout tables and the small flags, so anything outside the three
  // cards is turned away here.
  if (altar < kNor || altar > kType) return;
  if (auto* sounds = core::Services::current().find<manager::SoundMgr>()) sounds->playEffect("sound/ui/card.mp3");
  // The back must exist before the flip, or turnToBack() would skip the animation.
  buildBack(altar);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto next = [weak, altar] {
    auto self = lockAs<CardUI>(weak);
    if (!self) return;
    // A shrunken card means another one had been turned. The tap then only brings all the cards
    // back to full size, and a second tap is needed to flip this one.
    if (self->small[static_cast<std::size_t>(altar)]) {
      for (int k = kNor; k <= kType; ++k) self->resize(k, false);
      return;
    }
    // Marked only after the window has been found alive, so a destroyed window cannot leave a turn
    // recorded in the shared state.
    turned = altar;
    for (int k = kNor; k <= kType; ++k) {
      if (k != altar) self->resize(k, true);
    }
    self->turnToBack(altar, {});
  };
  if (turned != kNone) {
    const int j = turned;
    // Cleared before the flip starts, so a toFront() during the animation finds nothing to turn.
    // The new card's turn begins when the old one has finished.
    turned = kNone;
    return turnToFront(j, next);
  }
  next();
}

void CardUI::toFront() {
  if (turned == kNone) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  turnToFront(turned, [weak] {
    auto self = lockAs<CardUI>(weak);
    if (!self) return;
    for (int k = kNor; k <= kType; ++k) {
      if (self->small[static_cast<std::size_t>(k)]) self->resize(k, false);
    }
    // Cleared only when the flip has ended; until then the card still counts as turned.
    turned = kNone;
  });
}

// --- closing -------------------------------------------------------------------------------

void CardUI::onClose() {
  // Sent on every close, whether or not checkGoldPoints() had shown the points.
  core::eventMgr().dispatch(core::EventType::HideGoldPoints);
  turned = kNone;
  if (ambientTimer_) ambientTimer_ = core::timerMgr().killTimer(ambientTimer_);
  if (auto* sounds = core::Services::current().find<manager::SoundMgr>(); sounds && ambientId_) {
    sounds->stopEffect(*ambientId_);
  }
  ambientId_.reset();
  // Only tick 5 fills this list, so it is still empty when the window closes earlier than that.
  core::eventMgr().removeList(events_);
  events_.clear();
  if (buildTimer_) buildTimer_ = core::timerMgr().killTimer(buildTimer_);
  soldier_ports::modelPort().releaseUnFormationModel();
  cardData().releaseLock();
}

void CardUI::dispose() {
  // Covers a window disposed of without onClose(), where the build timer would otherwise go on
  // ticking.
  if (buildTimer_) buildTimer_ = core::timerMgr().killTimer(buildTimer_);
}

ui::WindowClassPtr registerCardUI() {
  auto cls = ui::createUIClass<CardUI>(CardUI::kName, CardUI::kLayout, ui::kPopSmallToBig);
  cls->traits.holdsBack = {manager::Gut, manager::GetToTem, manager::Com};
  return cls;
}

}  // namespace game

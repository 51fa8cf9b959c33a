/*
 * Opens and runs the weekly pack window, and builds the smaller pack panel that shares its offer
 * code. The show command waits for the week reply, fills the model and only then shows the window,
 * which draws from that model. A level button or an arrow ends in select, which stores the level
 * in the window and the model; the frame, strip, arrows and offer are redrawn by the changeSelect
 * handler. Window and panel hear purchase events only between onShow and onClose.
 */
#include "game/vip/view/VipActivityUI.h"
#include "game/vip/view/VipPayUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/view/TeamCommon.h"
#include "game/session/WaitedRequests.h"
#include "game/vip/VipActivityData.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/Widget.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"

namespace game {

namespace {

constexpr const char* kSelectFrame = "va_select_box.png";
constexpr const char* kBlueBtn = "va_blue_btn.png";
constexpr const char* kVipWord = "va_txt_vip.png";
constexpr const char* kBlueDigits = "image/ui/VipActivityUI/va_blue_num.png";
constexpr const char* kBigDigits = "image/ui/VipActivityUI/va_big_num.png";
constexpr int kBlueDigitWidth = 16, kBlueDigitHeight = 22;
// kGap and VipBtn::kWidth must add up to vip::kButtonStep (6 + 106 = 112), and kMarginLeft must
// equal vip::kStripMargin: the inner width is worked out from the values here, the button places
// and scroll percentages from those in vip.
constexpr double kMarginLeft = 6, kMarginRight = 11, kGap = 6;
constexpr double kScrollTime = 0.5;
constexpr engine::Vec2 kPointAt{100, 49};

// Gives callbacks a way back to the window without owning it; a strong pointer kept in the
// window's own buttons or handlers would form a cycle and keep it alive. The result is null once
// the window is gone, so callers test it. A shared_ptr must already own the window when this runs,
// or the weak pointer stays empty.
template <class Self>
auto weakSelf(Self* self) {
  std::weak_ptr<engine::Node> weak = self->weak_from_this();
  return [weak] { return std::dynamic_pointer_cast<Self>(weak.lock()); };
}

using ui::setUsable;

// Null when the services are gone or hold no event manager, as can happen during teardown; callers
// must test it.
core::EventMgr* events() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<core::EventMgr>() : nullptr;
}

// The command "show VipActivity": asks for the week, stores it and then opens the window.
// Each run waits on the session's ledger for its own week reply, with its own time-out
// (then nothing opens: the player stays where the command was run).
struct VipWindows {
  static constexpr double kWeekWait = 10;  // seconds

  VipWindows() {
    registerVipWindows();
    core::command().bind(VipActivityUI::kShowCommand, [](const core::Command::Args&) {
      open();
      return core::Value();
    });
  }
  ~VipWindows() {
    // The root or its command table may already be gone at shutdown, so both are looked up without
    // insisting on them.
    core::Services* root = core::Services::currentOrNull();
    if (auto* cmd = root ? root->find<core::Command>() : nullptr) cmd->unbind(VipActivityUI::kShowCommand);
  }
  VipWindows(const VipWindows&) = delete;
  VipWindows& operator=(const VipWindows&) = delete;

  // The request goes out before the ledger is looked up, so without a ledger the week is still
  // asked for but no window opens.
  static void open() {
    core::command().run(VipActivityData::kGoodsList);
    auto* ledger = findWaitedRequests();
    if (!ledger) return;
    WaitedRequests::Request r;
    r.feature = "vip packs";
    r.replies = {"PRVipTimeLimitShopWeek"};
    r.timeout = kWeekWait;
    r.onReply = [](WaitedRequests::Id, const trans::AnyMessage& m) {
      const auto* week = m.as<trans::PRVipTimeLimitShopWeek>();
      if (!week) return;
      // The model is filled before "ui show" because the window reads it while being built and
      // shown.
      auto& model = vipActivityData();
      model.setTimeWeek(std::int64_t{week->now_week});
      model.setNextRefreshTime(std::int64_t{week->next_refresh_time});
      core::command().run("ui show", {std::string(VipActivityUI::kName), std::int64_t{manager::MODEL}});
    };
    ledger->wait(std::move(r));
  }
};

}  // namespace

// --- level button ---------------------------------------------------------------------

std::shared_ptr<VipBtn> VipBtn::create(int level) {
  auto b = engine::ui::makeWidget<VipBtn>();
  b->lev = level;
  b->setContentSize({kWidth, kHeight});
  b->setTouchEnabled(true);
  b->setSwallowTouches(false);  // the strip still scrolls under it
  b->setName("btn_vip_" + std::to_string(level));
  auto bg = engine::ui::ImageView::create(kBlueBtn, engine::ui::TextureResType::kPlist);
  bg->setPosition(kWidth / 2, kHeight / 2);
  b->addChild(bg);
  auto word = engine::ui::ImageView::create(kVipWord, engine::ui::TextureResType::kPlist);
  auto digits = engine::ui::TextAtlas::create(std::to_string(level), kBlueDigits, kBlueDigitWidth, kBlueDigitHeight, "0");
  // The word and the digits centred together.
  const double wordW = word->getContentSize().width, digitsW = digits->getContentSize().width;
  // The anchors below sit on the left edge, so left is where the pair begins. With a word 40 wide
  // and the single digit's 16, left is (106 - 40 - 16) / 2 = 25 and the digit starts at 65.
  const double left = (kWidth - wordW - digitsW) / 2;
  word->setAnchorPoint({0, 0.5});
  word->setPosition(left, kHeight / 2);
  digits->setAnchorPoint({0, 0.5});
  digits->setPosition(left + wordW, kHeight / 2);
  b->addChild(word, 1);
  b->addChild(digits, 1);
  return b;
}

void VipBtn::setPoint(bool on) { ui::setButtonPoint(shared_from_this(), on, kPointAt); }

// --- pack window ----------------------------------------------------------------------

void VipActivityUI::ctor() {
  auto& model = vipActivityData();
  offer.build([this](std::string_view path) {
    // These three fields lie under bg1 in this layout, while the offer asks for them by their bare
    // names; the panel's layout needs no such prefix.
    return path == "btn_buy" || path == "txt_limit_buy" || path == "txt_countdown" ? field("bg1." + std::string(path))
                                                                                  : field(path);
  });
  strip = field("vip_bg.con_vip");
  left_arrow = field("left_arrow");
  right_arrow = field("right_arrow");
  txt_vip = field("txt_vip");

  // 1. One button per level in one row.
  const int topLevel = VipActivityData::globals().maxLevel;
  auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(strip);
  const double height = strip ? strip->getContentSize().height : VipBtn::kHeight;
  // There are topLevel + 1 buttons but only topLevel gaps: a top level of 10 gives 6 + 11 + 11 *
  // 106 + 10 * 6 = 1243. The inner container is never made narrower than the visible strip, even
  // when few levels exist.
  const double width = kMarginLeft + kMarginRight + (topLevel + 1) * VipBtn::kWidth + topLevel * kGap;
  if (scroll) scroll->setInnerContainerSize({std::max(width, scroll->getContentSize().width), height});
  auto self = weakSelf(this);
  for (int level = 0; level <= topLevel; ++level) {
    auto b = VipBtn::create(level);
    b->setAnchorPoint({0, 0.5});
    b->setPosition(kMarginLeft + level * vip::kButtonStep, height / 2);
    b->setPoint(model.isCanBuyPackage(level));
    b->addTouchEventListener([level](engine::ui::Widget* w, engine::ui::TouchEventType type) {
      if (type != engine::ui::TouchEventType::kEnded || !w) return;
      // The test uses where the touch began, not where it ended. The choice then travels as an
      // event, so the listener needs the level alone and no pointer to the window.
      if (!vip::inTouchBand(w->getTouchBeganPosition().x)) return;
      core::eventMgr().dispatch(core::EventType::showSelectBox, core::Value(level));
    });
    if (scroll) {
      scroll->addChild(b);
    } else if (strip) {
      strip->addChild(b);
    }
    // Buttons are stored in level order, even without a strip, so the index in btn_list is the
    // level. select, setArrows and moveSelectBox rely on this.
    btn_list.push_back(b);
  }

  // 2. The first buyable level, the strip scrolled to it.
  model.getFirstNotTake();
  // The window is not listening yet, so no selection event can reach it here; the level is copied
  // and the strip, frame and arrows are set by direct calls. A time of 0 makes the strip jump
  // instead of glide.
  cur_selected = model.getCurSelected();
  scrollFor(0, cur_selected, 0);

  // 3. The frame, the mark (made with the offer), the buttons and the arrows.
  selected_box = engine::ui::ImageView::create(kSelectFrame, engine::ui::TextureResType::kPlist);
  selected_box->setName("selected_box");
  // Needs both the frame and the finished button list, so it comes after the loop.
  moveSelectBox();
  if (offer.btn_buy) {
    TeamCommon::createButton(offer.btn_buy, [self] {
      if (auto w = self()) w->offer.onBuy(w->cur_selected, kName);
    });
  }
  TeamCommon::createButton(left_arrow, [self] {
    // No bounds test is needed here, since select ignores a level outside the strip.
    if (auto w = self()) w->select(w->cur_selected - 1);
  });
  TeamCommon::createButton(right_arrow, [self] {
    if (auto w = self()) w->select(w->cur_selected + 1);
  });
  TeamCommon::createButton(field("btn_close"), [] { core::command().run("ui hide", {std::string(kName)}); });
  setArrows();

  // Wraps a plain function as an event handler that holds the window only for the length of the
  // call and does nothing once it is gone. The functions must capture nothing, because they are
  // passed as function pointers.
  auto on = [self](void (*fn)(VipActivityUI&, const core::Value&)) {
    return core::EventMgr::handler([self, fn](const core::Value& v, const core::EventName&) {
      if (auto w = self()) fn(*w, v);
    });
  };
  // Built once and kept, so that unlisten can hand the event manager the same handlers that listen
  // gave it.
  event_list = {
      {core::EventType::showSelectBox, on([](VipActivityUI& w, const core::Value& v) {
         if (v.isNumber()) w.select(static_cast<int>(v.asInt()));
       })},
      {core::EventType::changeSelect, on([](VipActivityUI& w, const core::Value& v) {
         w.setArrows();
         if (w.cur_selected < 0 || static_cast<std::size_t>(w.cur_selected) >= w.btn_list.size()) return;
         w.moveSelectBox();
         // The event's prev and curr decide only the scrolling; the frame, arrows and offer follow
         // cur_selected.
         w.scrollFor(static_cast<int>(v.get("prev").intOr(0)), static_cast<int>(v.get("curr").intOr(0)), kScrollTime);
         w.updateData();
       })},
      {core::EventType::VipBuyPackage, on([](VipActivityUI& w, const core::Value&) {
         if (w.cur_selected >= 0 && static_cast<std::size_t>(w.cur_selected) < w.btn_list.size()) {
           // Only the selected level's red point is worked out again; the other buttons keep
           // theirs.
           w.btn_list[static_cast<std::size_t>(w.cur_selected)]->setPoint(
               vipActivityData().isCanBuyPackage(w.cur_selected));
         }
         w.offer.setBuyBtn(w.cur_selected);
         w.offer.updateRefreshTime();
       })},
  };
}

void VipActivityUI::onShow() {
  updateData();
  offer.updateRefreshTime();
  listen();
}

void VipActivityUI::onClose() {
  // The window may close after the model has been taken down, so the model is looked up before its
  // selection is put back to 0.
  if (core::Services::currentOrNull() && core::Services::current().find<VipActivityData>()) {
    vipActivityData().setCurSelected(0);
  }
  offer.stopCountdown();
  unlisten();
}

void VipActivityUI::dispose() {
  // Repeats the clean-up of onClose, so a window disposed of without being closed leaves no
  // handlers or countdown behind.
  unlisten();
  offer.stopCountdown();
  selected_box.reset();
  offer.img_buy.reset();
}

void VipActivityUI::listen() {
  if (auto* ev = events()) {
    // Taken off first, so that showing the window twice in a row does not register the handlers
    // twice.
    unlisten();
    ev->addList(event_list);
  }
}

void VipActivityUI::unlisten() {
  if (auto* ev = events()) ev->removeList(event_list);
}

void VipActivityUI::updateData() {
  offer.updateData(cur_selected);
  if (auto t = std::dynamic_pointer_cast<engine::ui::TextAtlas>(txt_vip)) t->setString(std::to_string(cur_selected));
}

void VipActivityUI::select(int level) {
  // With no buttons this is -1 and every level is refused; with 11 buttons, levels 0 to 10 pass.
  const int topLevel = static_cast<int>(btn_list.size()) - 1;
  if (level < 0 || level > topLevel) return;
  // Set before the model is told, because the changeSelect handler draws from cur_selected and
  // would otherwise show the old level.
  cur_selected = level;
  vipActivityData().setCurSelected(level);
}

void VipActivityUI::setArrows() {
  const int topLevel = static_cast<int>(btn_list.size()) - 1;
  // At level 0 the left arrow is off, at the top level the right one; with a single button both
  // are.
  setUsable(left_arrow, cur_selected > 0);
  setUsable(right_arrow, cur_selected < topLevel);
}

void VipActivityUI::moveSelectBox() {
  if (!selected_box || cur_selected < 0 || static_cast<std::size_t>(cur_selected) >= btn_list.size()) return;
  const auto& b = btn_list[static_cast<std::size_t>(cur_selected)];
  // A node can have one parent, so the frame leaves its old button before joining the new one; the
  // selected_box member keeps it alive in between. As the button's child it scrolls along with the
  // strip.
  selected_box->removeFromParent();
  selected_box->setPosition(VipBtn::kWidth / 2, VipBtn::kHeight / 2);
  b->addChild(selected_box, 5);
}

void VipActivityUI::scrollFor(int prev, int next, double time) {
  auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(strip);
  if (!scroll) return;
  const vip::StripMove m = VipActivityData::isMove(prev, next);
  if (!m.scroll) return;
  // With a top level of 10 and an inner width of 1243, moving up from 3 to 5 gives index 4 and (4
  // * 112 - 6) / (1243 - 450), about 55.7 percent; moving down from 6 to 5 gives index 3, about
  // 41.6.
  scroll->scrollToPercentHorizontal(vip::stripPercent(m.index, scroll->getInnerContainerSize().width), time, true);
}

// --- pack panel -----------------------------------------------------------------------

std::unique_ptr<VipBuyUI> VipBuyUI::create() {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<VipBuyUI> p(new VipBuyUI());
  p->node = ui::createUILayout(kName, kLayout, std::string(kOwner))->newInstance();
  // The event handlers below hold this bare pointer, so the destructor has to remove them from the
  // event manager.
  VipBuyUI* raw = p.get();
  // Asked at once; the panel is first shown before the reply and uses it next time.
  core::command().run(VipActivityData::kGoodsList);
  p->onWeek_ = core::EventMgr::handler([raw](const core::Value& v, const core::EventName&) {
    // Answers one week event only: it takes itself off the event manager before storing the
    // values.
    core::eventMgr().removeListener(core::EventType::VipTimeWeek, raw->onWeek_);
    auto& model = vipActivityData();
    // A field that is no number is passed on as absent, not as 0.
    model.setTimeWeek(v.get("now_week").isNumber() ? std::optional(v.get("now_week").asInt()) : std::nullopt);
    model.setNextRefreshTime(v.get("next_refresh_time").isNumber() ? std::optional(v.get("next_refresh_time").asInt())
                                                                  : std::nullopt);
  });
  core::eventMgr().addListener(core::EventType::VipTimeWeek, p->onWeek_);
  engine::NodePtr root = p->node;
  p->offer.build([root](std::string_view path) { return root ? ui::fieldPath(*root, path) : nullptr; });
  if (p->offer.btn_buy) {
    // The level is read when the button is pressed, so a later setLevel counts.
    TeamCommon::createButton(p->offer.btn_buy, [raw] { raw->offer.onBuy(raw->cur_selected, ""); });
  }
  // Only prepared here; onShow registers it.
  p->event_list = {{core::EventType::VipBuyPackage,
                    core::EventMgr::handler([raw](const core::Value&, const core::EventName&) {
                      raw->offer.setBuyBtn(raw->cur_selected);
                      raw->offer.updateRefreshTime();
                    })}};
  return p;
}

VipBuyUI::~VipBuyUI() {
  if (auto* ev = events()) {
    // onWeek_ is still registered if no week event has come since the panel was made.
    ev->removeListener(core::EventType::VipTimeWeek, onWeek_);
    ev->removeList(event_list);
  }
}

void VipBuyUI::onShow() {
  updateData();
  offer.updateRefreshTime();
  if (auto* ev = events()) {
    ev->removeList(event_list);
    ev->addList(event_list);
  }
}

void VipBuyUI::onClose() {
  // onWeek_ stays registered, so a week that arrives after closing still reaches the model.
  if (auto* ev = events()) ev->removeList(event_list);
  offer.stopCountdown();
}

void registerVipWindows() {
  ui::createUIClass<VipActivityUI>(VipActivityUI::kName, VipActivityUI::kLayout, ui::kPopSmallToBig);
  registerVipPayWindow();
}

// Constructing VipWindows registers the window classes and binds the command; its destructor
// unbinds the command again.
void registerVipViews(core::Services& root) { root.emplace<VipWindows>(); }

}  // namespace game

/*
 * Shows one armour type per page in two tabs: its eight holes with their runes, or its two suit
 * bonuses. ctor() builds the lasting nodes once and has to run before anything is drawn; onShow()
 * subscribes to the temple event and draws, and onClose() undoes both. Paging and tab changes go
 * through toPage(), which sets curPage and cur_select and then calls refresh(), where selectIndex
 * picks the tab to draw. drawRunePage() leaves data_list and len behind for the press handlers, so
 * a tap or a long press acts on what was last drawn.
 */
#include "game/temple/view/TempleRuneAttr.h"

#include "core/EventType.h"
#include "display/LabelBatch.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/temple/view/TempleRuneChoosers.h"
#include "game/temple/view/TempleViewParts.h"
#include "game/temple/view/TempleViewRules.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BattleTables.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"

namespace game {

using namespace temple_parts;
namespace tv = temple_view;

namespace {

// kOn marks the active suit row and the highlighted figures, kOff the other suit rows; kGreen
// colours the names of empty and locked holes, kOrange the hints and attribute names.
constexpr engine::Color3B kOn{180, 254, 21}, kOff{255, 237, 168}, kGreen{138, 255, 0}, kOrange{255, 174, 1};

// The label is also recorded in `list`, which is how the next redraw finds and removes it. With a
// null parent it stays unattached, for the caller to hand to a scroll view.
std::shared_ptr<display::LabelBatch> line(std::vector<engine::NodePtr>& list, const engine::NodePtr& parent, int count,
                                          engine::Color3B colour) {
  auto b = display::LabelBatch::create(count, 18, colour);
  if (parent) parent->addChild(b);
  list.push_back(b);
  return b;
}
// Looks up the row's first odds pair only, at that pair's own level unless `level` replaces it. A
// null row or one without odds gives null, which the callers test for.
server::OddPtr oddOf(const server::TempleSuitAttrPtr& row, std::optional<double> level = std::nullopt) {
  if (!row || row->odds.empty()) return nullptr;
  return server::findOdd(row->odds.front().first, level.value_or(row->odds.front().second));
}
// Reads the armour type from the status's objid: 1 to 4 pass through, while 0, 5 or a missing odd
// or status give 0.
std::uint32_t oddArmour(const server::OddPtr& odd) {
  const double v = odd && odd->status ? odd->status->objid : 0;
  return v > 0 && v < 5 ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace

// Handlers hold this weak pointer because they are stored on the window's own child nodes; a
// shared one would form a cycle and keep the window alive. It relies on shared_from_this(), so a
// shared_ptr must already own the window when it is called.
std::weak_ptr<TempleRuneAttr> TempleRuneAttr::self() {
  return std::dynamic_pointer_cast<TempleRuneAttr>(shared_from_this());
}

void TempleRuneAttr::ctor() {
  auto& frames = engine::director().getSpriteFrameCache();
  if (!frames.getSpriteFrameByName("tip_red.png")) frames.removeSpriteFramesFromFile("image/ui/Common/Common0.plist");
  frames.addSpriteFrames("image/ui/Common/Common0.plist");
  frames.addSpriteFrames(TempleUI::kSheet);
  rPanel = field("rPanel");
  sPanel = field("sPanel");
  field("bg_1");
  for (const char* p : {"rPanel.bg_2", "rPanel.icon", "rPanel.title", "rPanel.ScrollView", "sPanel.bg_3", "sPanel.icon",
                        "sPanel.title", "sPanel.txt_1", "sPanel.con_1.title", "sPanel.con_2.title", "sPanel.damage",
                        "sPanel.hurt", "sPanel.type_1", "sPanel.type_2", "sPanel.sc_1", "sPanel.sc_2", "btn_1.icon",
                        "btn_1.txt", "btn_2.icon", "btn_2.txt"})
    field(p);
  auto weak = self();
  for (const char* b : {"btn_1", "btn_2"})
    if (auto t = fieldAs<engine::ui::ImageView>(b)) tabs.push_back(t);
  // The tab menu is set up only when both buttons were found, since the two text names are paired
  // with them by position.
  if (tabs.size() == 2) {
    display::SubMenuOptions options;
    options.normalImage = "RuneAttr/sub_menu_btn_2.png";
    options.selectedImage = "RuneAttr/sub_menu_btn_1.png";
    options.keepPositions = true;
    display::UIFactory::initSubMenu(
        tabs, {"txt_rune_attr_", "txt_suit_attr_"},
        [weak](int i) {
          // Index 1 selects the rune tab in refresh(), any other value the suit tab. The current
          // page is kept, so changing tab stays on the same armour type.
          auto w = weak.lock();
          if (!w) return false;
          w->selectIndex = i;
          w->toPage(w->curPage);
          return false;
        },
        options);
  }
  if (auto b = ui::createScaleButton(field("btn_prev"))) {
    ui::addTouchEnded(b, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->toPage(tv::stepPage(w->curPage, -1));
    });
  }
  if (auto b = ui::createScaleButton(field("btn_next"))) {
    ui::addTouchEnded(b, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->toPage(tv::stepPage(w->curPage, 1));
    });
  }
  // The eight hole items, two to a line.
  std::vector<engine::NodePtr> nodes;
  // These eight nodes are made once and reused for every type; drawRunePage() only changes what
  // they show. The handlers capture k counted from 1, while the rune lookups count holes from 0.
  for (int k = 1; k <= static_cast<int>(TempleData::kHoleMax); ++k) {
    Item& it = items[static_cast<std::size_t>(k - 1)];
    it.node = box(250, 86);
    it.node->setAnchorPoint({0, 0});
    it.node->setName("item_" + std::to_string(k));
    it.bg = image(it.node, "img_item_bg_1.png", false, 125, 43);
    it.box = image(it.node, "box_rune_0.png", false, 45, 43);
    it.name = display::UIFactory::getText(std::string(), it.node, 160, 70, {20});
    it.lock = image(it.node, "img_rune_locked.png", false, 45, 43, false);
    it.selected = image(it.node, "selected.png", false, 45, 43, false);
    it.add = image(it.node, "img_rune_add.png", false, 45, 43, false);
    display::UIMgr::addTouchBegin(it.node, [weak, k](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->onPress(k);
    });
    display::UIMgr::addTouchMoved(it.node, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->press.moved();
    });
    display::UIMgr::addTouchCancel(it.node, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->press.cancel(*w);
    });
    display::UIMgr::addTouchEnded(it.node, [weak, k](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->onTap(k);
    });
    nodes.push_back(it.node);
  }
  if (auto sv = fieldAs<engine::ui::ScrollView>("rPanel.ScrollView")) ui::initScrollviewWith(sv, nodes, 2, 0, 0, 0, 0);
  dotRow = engine::Node::create();
  if (auto bg = field("rPanel.bg_2")) {
    const engine::Size s = bg->getContentSize();
    dotRow->setPosition({s.width / 2, -14});
    bg->addChild(dotRow);
  }
  // Four labels, one for each piece of text that drawSuitPage() sets and colours separately.
  expLine = display::LabelBatch::create(4, 18);
  if (sPanel) sPanel->addChild(expLine);
}

void TempleRuneAttr::onShow() {
  auto weak = self();
  // The event calls refresh() rather than toPage(), so new data redraws the contents without
  // changing the page or rebuilding the dots.
  events_.emplace_back(core::EventType::TempleInfo,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         if (auto w = weak.lock()) w->refresh();
                       }));
  core::eventMgr().addList(events_);
  toPage(curPage);
}

void TempleRuneAttr::onClose() {
  // The same list that was added must be passed for removal, and clearing it afterwards keeps a
  // later onShow() from registering the old handlers again.
  core::eventMgr().removeList(events_);
  events_.clear();
  // Icons still on the holes go back before the pool is cleared, and each pointer is dropped so
  // that no icon is given back twice.
  for (auto& it : items) {
    if (it.icon) pool.give(it.icon);
    it.icon = nullptr;
  }
  pool.clear();
}

// `page` counts from 1 and indexes the type order directly, so page 3 reads entry 2; it must stay
// within that order.
void TempleRuneAttr::toPage(int page) {
  curPage = page;
  cur_select = TempleData::kTypeOrder[static_cast<std::size_t>(page - 1)];
  if (dotRow) {
    dotRow->removeAllChildren();
    dots.clear();
    auto weak = self();
    for (int p = 1; p <= 4; ++p) {
      // Subtracting 2.5 centres four dots on the row's origin: x is -36, -12, 12 and 36.
      auto dot = image(dotRow, p == curPage ? "temple_res_31.png" : "temple_res_30.png", false, (p - 2.5) * 24, 0);
      dot->setTouchEnabled(true);
      display::UIMgr::addTouchBegin(dot, [weak, p](const display::TouchArgs&) {
        auto w = weak.lock();
        if (w && p != w->curPage) w->toPage(p);
      });
      dots.push_back(dot);
    }
  }
  refresh();
}

void TempleRuneAttr::refresh() {
  // These labels hang on several parents, so they are tracked in one list and removed together;
  // otherwise each redraw would pile new text on the old.
  for (auto& t : texts) t->removeFromParent();
  texts.clear();
  if (selectIndex == 1) {
    drawRunePage();
  } else {
    drawSuitPage();
  }
}

void TempleRuneAttr::drawRunePage() {
  auto& model = templeData();
  data_list = model.getEmbedListByType(cur_select);
  // With no known hole count len becomes 0, so no hole is drawn or tapped as open.
  len = TempleData::getBoxLenById(cur_select).value_or(0);
  setShown(rPanel, true);
  setShown(sPanel, false);
  // The summed attributes, a centred block of up to nine lines.
  const server::PairList sums = model.getGlyphAttrByType(cur_select);
  const std::size_t shown = std::min<std::size_t>(sums.size(), 9);
  // The start height rises 11 per line while lines step down 22, which keeps the block's middle at
  // 121: one line sits at 121, nine run from 209 to 33.
  double y = 110 + static_cast<double>(shown) * 11;
  for (std::size_t i = 0; i < shown; ++i) {
    auto e = server::findEffect(sums[i].first);
    addText(texts, rPanel, (e ? e->desc.value_or("") : std::string()) + ":", 80, y, 18, {255, 237, 168}, false);
    addText(texts, rPanel, "+" + core::numberText(sums[i].second), 160, y, 18, {255, 240, 0}, false);
    y -= 22;
  }
  const std::string suffix = TempleData::getRuneTypeIcon(cur_select);
  setFile(field("rPanel.icon"), "b" + suffix);
  setFrame(field("rPanel.title"), "RuneAttr/txt" + suffix);
  for (std::uint32_t k = 1; k <= TempleData::kHoleMax; ++k) {
    Item& it = items[k - 1];
    // The previous type's icon is returned first, since the hole may now hold another rune or
    // none.
    if (it.icon) pool.give(it.icon);
    it.icon = nullptr;
    for (const auto& n : {it.selected, it.add, it.lock}) setShown(n, false);
    // Touch is switched back on for every hole because the locked case below turns it off, and the
    // same node may be open on the next page.
    it.node->setTouchEnabled(true);
    // `spare` sets the red point and also picks the hint on an empty open hole: tap to equip when
    // true, buy in the shop when false.
    const bool spare = model.checkIsEmpty(cur_select, k - 1);
    ui::setButtonPoint(it.node, spare);
    const auto* r = tv::runeInHole(data_list, k - 1);
    auto hint = [&](const std::string& text) {
      auto t = addText(texts, it.node, text, 160, 30, 16, kOrange);
      if (auto tx = std::dynamic_pointer_cast<engine::ui::Text>(t)) tx->setTextAreaSize({156, 50});
    };
    // The order of the cases matters: open with a rune, open and empty, can be opened, locked.
    // With len 3 and a rune in hole 1 only, hole 1 takes the first, holes 2 and 3 the second, and
    // hole 4 onward depends on holeReachable().
    if (k <= len && r) {
      auto row = server::findTempleGlyph(r->id);
      const int q = TempleData::qualityOf(*r);
      setText(it.name, row ? row->name.value_or("") : std::string());
      setColour(it.name, engine::Color3B::white());
      it.icon = pool.take(row, winName, it.node, 45, 43, *r);
      setRuneLevelText(it.icon, "Lv" + std::to_string(r->level));
      setFile(it.box, "box_rune_" + std::to_string(q) + ".png");
      setFile(it.bg, "img_item_bg_" + std::to_string(q) + ".png");
      double ay = 48;
      for (const AttrLine& l : attrLines(*r)) {
        addText(texts, it.node, l.name + ":", 120, ay, 16, kOrange);
        addText(texts, it.node, l.value, 200, ay, 16, engine::Color3B::white());
        ay -= 18;
      }
    } else if (k <= len) {
      setText(it.name, "可装备");
      setColour(it.name, kGreen);
      setFile(it.bg, "img_item_bg_2.png");
      hint(spare ? "点击格子可装备神符" : "可至商店购买神符");
      setFile(it.box, "box_rune_1.png");
      setShown(it.add, true);
    } else if (holeReachable(k)) {
      setFile(it.box, "box_rune_0.png");
      setFrame(it.lock, "Rune/txt_unlock.png");
      setShown(it.lock, true);
      setText(it.name, "可解锁");
      setColour(it.name, engine::Color3B::white());
      hint("需要消耗钻石或者拓展卷轴");
      setFile(it.bg, "img_item_bg_2.png");
    } else {
      setFile(it.box, "box_rune_0.png");
      setFile(it.lock, "img_rune_locked.png");
      setShown(it.lock, true);
      setText(it.name, "未解锁");
      setColour(it.name, kGreen);
      setFile(it.bg, "img_item_bg_1.png");
      hint("需要战级达" + std::to_string(holeLevel(k)) + "级");
      // Without touch a locked hole starts neither a tip nor a tap.
      it.node->setTouchEnabled(false);
    }
  }
}

void TempleRuneAttr::drawSuitPage() {
  auto& model = templeData();
  setShown(rPanel, false);
  setShown(sPanel, true);
  const std::string suffix = TempleData::getRuneTypeIcon(cur_select);
  setFile(field("sPanel.icon"), "b" + suffix);
  setFrame(field("sPanel.title"), "RuneAttr/txt" + suffix);
  const double E = model.getTotalEmbedExp(cur_select);
  const auto embedded = model.getEmbedListByType(cur_select);
  if (auto b = std::dynamic_pointer_cast<display::LabelBatch>(expLine)) {
    b->setString("当前镶嵌了", std::to_string(embedded.size()), "个神符，总经验", core::numberText(E));
    b->setFontColor(1, {225, 160, 77});
    b->setFontColor(2, kOn);
    b->setFontColor(3, {225, 160, 77});
    b->setFontColor(4, kOn);
  }
  // Quality suits.
  const auto Q = TempleData::getSuitAttrByType(cur_select, false);
  const auto A = model.getCurAttrByType(cur_select, false);
  // With no active quality suit the first row stands in, so the texts can still name an armour
  // type. It is null only when there is neither an active suit nor any row.
  const server::TempleSuitAttrPtr B = A ? A : (Q.empty() ? nullptr : Q.front());
  // Level 1 overrides the row's own level, as only the armour type is wanted from this odd.
  const server::OddPtr C = oddOf(B, 1.0);
  const std::string armourC = TempleData::getTypeName(oddArmour(C));
  setText(field("sPanel.txt_1"), "克制" + armourC + "英雄");
  auto typeFrames = [this](std::uint32_t armour) {
    const auto img = TempleData::getTypeTxtImg(armour);
    for (const char* n : {"sPanel.type_1", "sPanel.type_2"}) {
      if (img) setFrame(field(n), "RuneAttr/" + *img);
    }
  };
  if (A) {
    const server::OddPtr D = oddOf(A);
    setText(field("sPanel.con_1.title"), D ? D->description.value_or("") : std::string());
    // The status value is divided by 100 for display, so 500 reads "5/".
    setText(field("sPanel.damage"), core::numberText((D && D->status ? D->status->val : 0) / 100) + "/");
    typeFrames(oddArmour(D));
  } else {
    setText(field("sPanel.con_1.title"), "攻击" + armourC + "伤害提升0%");
    setText(field("sPanel.damage"), "0/");
    typeFrames(oddArmour(C));
  }
  // suitRows holds the rows of both lists, so it is emptied once here, before either list is
  // rebuilt.
  for (auto& r : suitRows) r->removeFromParent();
  suitRows.clear();
  std::vector<engine::NodePtr> qRows;
  const bool qBeyond = B && !Q.empty() && B->id - Q.front()->id > 4;
  for (std::size_t i : tv::listedSuitRows(Q.size(), qBeyond)) {
    const auto& row = Q[i];
    const server::OddPtr odd = oddOf(row);
    const int q = static_cast<int>(row->cond_quality.value_or(0));
    auto b = line(suitRows, nullptr, 1, A && A->id == row->id ? kOn : kOff);
    b->setString(tv::percentText(odd && odd->status ? odd->status->val : 0) + "  (镶嵌" +
                 std::to_string(model.getQualityNum(cur_select, q)) + "/" +
                 core::numberText(row->cond_count.value_or(0)) + TempleData::getColorName(q) + "或以上神符)");
    qRows.push_back(b);
  }
  if (auto sv = fieldAs<engine::ui::ScrollView>("sPanel.sc_1")) ui::initScrollviewWith(sv, qRows, 1, 0, 0, 0, 0);
  // Experience suits.
  const auto X = TempleData::getSuitAttrByType(cur_select, true);
  const auto A2 = model.getCurAttrByType(cur_select, true);
  if (A2) {
    const server::OddPtr D2 = oddOf(A2);
    setText(field("sPanel.con_2.title"), D2 ? D2->description.value_or("") : std::string());
    setText(field("sPanel.hurt"), core::numberText((D2 && D2->status ? D2->status->val : 0) / 100) + "/");
  } else {
    // The armour name comes from the quality suit's odd above, and is reused for the experience
    // suit's 0% title.
    setText(field("sPanel.con_2.title"), "被" + armourC + "攻击伤害减少0%");
    setText(field("sPanel.hurt"), "0/");
  }
  std::vector<engine::NodePtr> xRows;
  // The size test guards X[4]. The comparison is strict: if the fifth row needs 1000, a total of
  // 1000 gives false and 1001 true.
  const bool xBeyond = X.size() > 4 && E > X[4]->cond_exp.value_or(0);
  for (std::size_t i : tv::listedSuitRows(X.size(), xBeyond)) {
    const auto& row = X[i];
    const server::OddPtr odd = oddOf(row);
    const double cond = row->cond_exp.value_or(0);
    const std::string pct = tv::percentText(odd && odd->status ? odd->status->val : 0);
    auto b = line(suitRows, nullptr, 3, A2 && A2->id == row->id ? kOn : kOff);
    // A row whose requirement equals the total counts as reached. Rows not reached are set in two
    // pieces so that only the progress part, such as total 300 of 500, turns red.
    if (cond <= E) {
      b->setString(pct + "   (神符总经验达" + TempleData::GetNum(cond) + ")");
    } else {
      b->setString(pct, "   (神符经验达到" + core::numberText(E) + "/" + TempleData::GetNum(cond) + "后激活)");
      b->setFontColor(2, {255, 0, 0});
    }
    xRows.push_back(b);
  }
  if (auto sv = fieldAs<engine::ui::ScrollView>("sPanel.sc_2")) ui::initScrollviewWith(sv, xRows, 1, 0, 0, 0, 0);
}

void TempleRuneAttr::onPress(int k) {
  trail("[TempleRuneAttr] click [item]" + std::to_string(k));
  auto weak = self();
  // The tip is scheduled on the window, not on the hole's node, so cancel() and end() are given
  // the window as well. The rune is looked up when the tip fires, from the data_list of that
  // moment; an empty hole or a closed window returns false, and the release still counts as a tap.
  press.begin(*this, k, [weak](int target) {
    auto w = weak.lock();
    const auto* r = w ? tv::runeInHole(w->data_list, static_cast<std::uint32_t>(target - 1)) : nullptr;
    if (!r) return false;
    showRuneTips(*r);
    return true;
  });
}

void TempleRuneAttr::onTap(int k) {
  // This comes first so that the press is finished on every release, and a release after a shown
  // tip opens nothing.
  if (press.end(*this)) return;
  index = k;
  const auto hole = static_cast<std::uint32_t>(k);
  if (hole <= len) {
    if (const auto* r = tv::runeInHole(data_list, hole - 1)) {
      // `r` points into data_list, which a redraw replaces; the copy stays valid whatever opening
      // the window sets off.
      const trans::STempleGlyph rune = *r;
      openWindow(ExchangeRuneBag::kName);
      // The window has to be open before it can be fetched by name and given its rune, type and
      // hole, the hole counted from 1.
      if (auto w = std::dynamic_pointer_cast<ExchangeRuneBag>(manager::popMgr().getWindow(ExchangeRuneBag::kName)))
        w->setData(rune, cur_select, hole);
      return;
    }
    openWindow(EquipRuneBag::kName);
    if (auto w = std::dynamic_pointer_cast<EquipRuneBag>(manager::popMgr().getWindow(EquipRuneBag::kName)))
      w->setData(cur_select, hole);
    return;
  }
  // Here a prompt without an affordable cost sends nothing and says nothing.
  if (holeReachable(hole)) askOpenHole(cur_select, len, {});
}

void registerTempleRuneAttr() {
  ui::createUIClass<TempleRuneAttr>(TempleRuneAttr::kName, TempleRuneAttr::kLayout, ui::kPopSmallToBig);
}

}  // namespace game

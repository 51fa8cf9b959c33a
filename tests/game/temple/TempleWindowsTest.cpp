// The temple window and its rune screens driven headless: opening, the score rise, the
// rune tab's gate, the hole strip's looks and taps, the open-hole prompt, the choosers'
// same-attribute check, the bag's embed, the upgrade page's feeding and the attribute
// window's pages, each checked by what goes to the server and what the player sees.
#include <gtest/gtest.h>

#include <algorithm>

#include "../player/RulesFixture.h"
#include "game/player/ports/Neighbours.h"
#include "game/temple/TempleData.h"
#include "game/temple/TempleNames.h"
#include "game/temple/view/TempleRune.h"
#include "game/temple/view/TempleRuneAttr.h"
#include "game/temple/view/TempleRuneChoosers.h"
#include "game/temple/view/TempleUI.h"
#include "game/temple/view/TempleUpgradeModule.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "support/ReplacePort.h"

namespace {

using game::TempleUI;

struct Greens final : game::ports::EffectsPort {
  void showSuccess(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
std::string imageOf(const engine::NodePtr& n) {
  auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
  return i ? i->getImageSource().name : std::string("?");
}
bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }

trans::STempleGlyph rune(std::uint32_t guid, std::uint32_t id, std::uint32_t type = 0, std::uint32_t index = 0,
                         std::uint32_t level = 1) {
  trans::STempleGlyph g;
  g.guid = guid;
  g.id = id;
  g.level = level;
  g.embed_type = type;
  g.embed_index = index;
  return g;
}

class TempleWindowsTest : public player_test::RulesFixture {
 protected:
  TempleWindowsTest() {
    auto& files = core::use<core::FileUtils>();
    files.addSearchPath(GC_FIXTURES "/xls-totem", true);
    files.addSearchPath(GC_FIXTURES "/xls-totemwin", true);
    files.addSearchPath(GC_FIXTURES "/xls-templewin", true);  // rune icons that exist
    greens = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Greens>());
    for (const char* name : {"soldier", "formation", "totem", "temple"}) game::registerFeature(t.root, name);
  }
  void login(trans::STempleInfo temple, std::uint32_t level = 30, std::uint32_t gold = 100) {
    auto u = account();
    u.simple.team_level = level;
    u.coin.money = 100000;
    u.coin.gold = gold;
    u.temple = std::move(temple);
    loginWith(u);
  }
  // Plate with two open holes, the purple plate rune in the first; cloth with three, the
  // green cloth rune in the third, two more cloth runes and an experience rune free.
  static trans::STempleInfo record() {
    trans::STempleInfo r;
    r.hole_plate = 2;
    r.hole_cloth = 3;
    r.glyph_list = {rune(1, 401, 4, 0), rune(2, 101, 1, 2), rune(3, 102), rune(4, 103), rune(5, 900)};
    return r;
  }
  std::shared_ptr<TempleUI> open() {
    show(TempleUI::kName);
    return window<TempleUI>(TempleUI::kName);
  }
  std::shared_ptr<game::TempleRune> runeTab(const std::shared_ptr<TempleUI>& w) {
    tapOn(w->btnList[1]);
    frames(3);
    return w->rune;
  }
  template <class W>
  std::shared_ptr<W> chooser(const char* name) {
    show(name);
    return window<W>(name);
  }
  static std::size_t cellOf(const game::RuneGridWindow& w, std::uint32_t guid) {
    for (std::size_t i = 0; i < w.userItem_list.size(); ++i)
      if (w.userItem_list[i].guid == guid) return i;
    ADD_FAILURE() << "no cell of " << guid;
    return 0;
  }
  bool toldError(const std::string& text) const {
    return std::find(tips->errors.begin(), tips->errors.end(), text) != tips->errors.end();
  }
  bool toldGreen(const std::string& text) const {
    return std::find(greens->texts.begin(), greens->texts.end(), text) != greens->texts.end();
  }

  Greens* greens = nullptr;
};

TEST_F(TempleWindowsTest, OpensWithItsControlsAndAsksForTheRecord) {
  login(record());
  link->clearSent();
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_TRUE(link->last<trans::PQTempleInfo>());
  for (const auto& r : game::temple_names::kReachedByName) {
    if (!r.operation && r.name.find('.') == std::string_view::npos) {
      EXPECT_NE(w->field(r.name), nullptr) << r.name;
    }
  }
  EXPECT_EQ(w->selectIndex, 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleWindowsTest, TheFirstScoreRiseIsRecordedSilentlyAndALaterOneShown) {
  auto rec = record();
  rec.score_current[1] = {1, 30};
  login(rec);
  auto w = open();
  EXPECT_EQ(game::templeData().getCurScore(), 30);
  EXPECT_EQ(textOf(w->score_txt), "30");
  EXPECT_TRUE(greens->texts.empty());
  trans::PRTempleInfo r;
  r.info = rec;
  r.info.score_current[1] = {2, 50};
  link->deliver(r);
  frames(1);
  EXPECT_TRUE(toldGreen("神殿积分 +20"));
  EXPECT_EQ(textOf(w->score_txt), "50");
}

TEST_F(TempleWindowsTest, TheRuneTabWaitsForItsLevelAndTheCollectionTabLeavesTheUpgradePage) {
  login(record(), 15);
  auto w = open();
  tapOn(w->btnList[1]);
  EXPECT_TRUE(toldError("神符功能20级开放!"));
  EXPECT_EQ(w->selectIndex, 1);
  EXPECT_EQ(w->rune, nullptr);
  pop->removeAllWindow();

  login(record(), 30);
  w = open();
  auto tab = runeTab(w);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(w->selectIndex, 2);
  EXPECT_EQ(tab->getParent(), w->panel);
  link->clearSent();
  tapOn(tab->upgrade_btn);
  EXPECT_TRUE(w->isUpgrade);
  ASSERT_NE(w->upgrade, nullptr);
  EXPECT_EQ(w->upgrade->getParent(), w->panel);
  EXPECT_TRUE(link->last<trans::PQTempleInfo>());
  tapOn(w->btnList[0]);
  EXPECT_FALSE(w->isUpgrade);
  EXPECT_EQ(w->upgrade->getParent(), nullptr);
  tapOn(w->btnList[1]);
  frames(2);
  EXPECT_EQ(w->rune->getParent(), w->panel);
  EXPECT_EQ(w->upgrade->getParent(), nullptr);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleWindowsTest, TheStripDrawsOpenFilledAndLockedHolesAndThePips) {
  login(record());
  auto tab = runeTab(open());
  ASSERT_NE(tab, nullptr);
  const auto& b = *tab->boxes;
  EXPECT_EQ(b.cur_select, 4u);
  EXPECT_EQ(b.len, 2u);
  ASSERT_NE(b.holes[0].icon, nullptr);
  EXPECT_EQ(game::runeLevelText(b.holes[0].icon), "Lv1");
  EXPECT_EQ(imageOf(b.holes[0].bg), "image/ui/TempleUI/box_rune_4.png");
  EXPECT_TRUE(shown(b.holes[1].add));
  EXPECT_EQ(imageOf(b.holes[2].lock), "Rune/txt_unlock.png");  // hole 3: level 20
  EXPECT_EQ(imageOf(b.holes[3].lock), "image/ui/TempleUI/img_rune_locked.png");  // hole 4: level 40
  for (std::size_t k = 2; k < 8; ++k) EXPECT_TRUE(shown(b.holes[k].lock)) << k;
  const auto& plate = tab->rows[0];
  EXPECT_EQ(imageOf(ui::fieldPath(*plate, "pt_1")), "Rune/pt_rune_4.png");
  EXPECT_EQ(imageOf(ui::fieldPath(*plate, "pt_2")), "Rune/pt_rune_1.png");
  EXPECT_EQ(imageOf(ui::fieldPath(*plate, "pt_3")), "Rune/pt_rune_0.png");
  EXPECT_TRUE(shown(ui::fieldPath(*plate, "select_bg")));
  EXPECT_FALSE(shown(ui::fieldPath(*tab->rows[3], "select_bg")));
  // Switching types reuses the pooled icon rather than building another.
  const auto icon = b.holes[0].icon;
  tab->selectType(1);
  frames(3);
  tab->selectType(4);
  frames(3);
  EXPECT_EQ(tab->boxes->holes[0].icon, icon);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleWindowsTest, ALockedHoleOffersTheNextHoleAndPaysWithWhatIsThere) {
  login(record());
  auto tab = runeTab(open());
  auto& b = *tab->boxes;
  tapOn(b.holes[3].node);  // level 40: too far, names the first row above the team level
  EXPECT_TRUE(toldError("需要战队达到40级"));
  EXPECT_EQ(boxes->size(), 0u);
  link->clearSent();
  tapOn(b.holes[2].node);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_NE(boxes->current().find("剩余拓展卷轴：0"), std::string::npos) << boxes->current();
  boxes->answer(true);
  auto q = link->last<trans::PQTempleOpenHole>();
  ASSERT_TRUE(q);  // no scroll, the coins suffice
  EXPECT_EQ(q->hole_type, 4u);
  EXPECT_EQ(q->is_use_item, 0u);
  pop->removeAllWindow();

  login(record(), 30, 0);  // no diamonds either
  tab = runeTab(open());
  link->clearSent();
  tapOn(tab->boxes->holes[2].node);
  boxes->answer(true);
  EXPECT_TRUE(toldError("物品不足"));
  EXPECT_FALSE(link->last<trans::PQTempleOpenHole>());
}

TEST_F(TempleWindowsTest, AFilledHoleOpensTheExchangeAndAnEmptyOneTheEquipChooser) {
  login(record());
  auto tab = runeTab(open());
  tapOn(tab->boxes->holes[0].node);
  frames(30);
  auto ex = window<game::ExchangeRuneBag>(game::ExchangeRuneBag::kName);
  ASSERT_NE(ex, nullptr);
  ASSERT_TRUE(ex->equip_data);
  EXPECT_EQ(ex->equip_data->guid, 1u);
  EXPECT_EQ(ex->index, 1u);
  EXPECT_TRUE(ex->missedFields().empty()) << ex->missedFields().front();
  pop->removeWindow(ex, true, true);
  frames(2);
  tapOn(tab->boxes->holes[1].node);
  frames(30);
  auto eq = window<game::EquipRuneBag>(game::EquipRuneBag::kName);
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->cur_select, 4u);
  EXPECT_EQ(eq->index, 2u);
  EXPECT_TRUE(eq->missedFields().empty()) << eq->missedFields().front();
}

TEST_F(TempleWindowsTest, TheEquipChooserAsksBeforeReplacingARuneOfTheSameMainAttribute) {
  login(record());
  auto w = chooser<game::EquipRuneBag>(game::EquipRuneBag::kName);
  ASSERT_NE(w, nullptr);
  w->setData(1, 1);
  link->clearSent();
  tapOn(w->submit_btn);
  EXPECT_TRUE(toldError("请选择需要装备的神符"));
  // The blue cloth rune has the main attribute of the rune in hole 3.
  tapOn(w->cells[cellOf(*w, 4)].node);
  ASSERT_TRUE(w->data);
  EXPECT_TRUE(shown(w->cells[cellOf(*w, 4)].highlight));
  tapOn(w->submit_btn);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_NE(boxes->current().find("布甲绿符"), std::string::npos);
  EXPECT_NE(boxes->current().find("布甲蓝符"), std::string::npos);
  EXPECT_FALSE(link->last<trans::PQTempleEmbedGlyph>());
  boxes->answer(true);
  auto q = link->last<trans::PQTempleEmbedGlyph>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->hole_type, 1u);
  EXPECT_EQ(q->hole_index, 2u);  // the hole of the rune it replaces
  EXPECT_EQ(q->glyph_guid, 4u);
  EXPECT_TRUE(toldGreen("成功替换"));
  frames(2);
  EXPECT_EQ(window<game::EquipRuneBag>(game::EquipRuneBag::kName), nullptr);
}

TEST_F(TempleWindowsTest, ChoosersEmbedIntoTheirOwnHoleOtherwise) {
  login(record());
  auto w = chooser<game::EquipRuneBag>(game::EquipRuneBag::kName);
  w->setData(1, 1);
  link->clearSent();
  tapOn(w->cells[cellOf(*w, 3)].node);  // the orange cloth rune: another attribute
  tapOn(w->submit_btn);
  EXPECT_EQ(boxes->size(), 0u);
  auto q = link->last<trans::PQTempleEmbedGlyph>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->hole_index, 0u);
  EXPECT_EQ(q->glyph_guid, 3u);
  frames(2);

  auto ex = chooser<game::ExchangeRuneBag>(game::ExchangeRuneBag::kName);
  ex->setData(rune(2, 101, 1, 2), 1, 3);
  link->clearSent();
  tapOn(ex->cells[cellOf(*ex, 4)].node);  // same attribute as the rune it replaces: no prompt
  tapOn(ex->submit_btn);
  EXPECT_EQ(boxes->size(), 0u);
  q = link->last<trans::PQTempleEmbedGlyph>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->hole_index, 2u);
  EXPECT_EQ(q->glyph_guid, 4u);
}

TEST_F(TempleWindowsTest, TheBagEmbedsAFreeRuneIntoTheFirstEmptyHole) {
  login(record());
  auto w = chooser<game::TempleRuneBagUI>(game::TempleRuneBagUI::kName);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  w->setData(game::TempleData::OPEN_BAG, 1, 0);
  frames(10);
  EXPECT_EQ(game::templeData().getCurSelected(), 1u);
  EXPECT_EQ(w->index, 0);
  ASSERT_EQ(w->userItem_list.size(), 3u);
  EXPECT_EQ(w->userItem_list[0].guid, 2u);  // embedded first
  EXPECT_TRUE(shown(w->cells[0].label));
  EXPECT_EQ(w->cells.size(), 20u);  // four lines of five
  EXPECT_EQ(textOf(w->tips_txt), "布甲系尚有空余神符格，点击神符即可装备");
  link->clearSent();
  tapOn(w->cells[0].node);  // an embedded rune finds itself
  EXPECT_TRUE(toldError("不能镶嵌同一类型神符"));
  EXPECT_FALSE(link->last<trans::PQTempleEmbedGlyph>());
  tapOn(w->cells[cellOf(*w, 3)].node);
  auto q = link->last<trans::PQTempleEmbedGlyph>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->hole_type, 1u);
  EXPECT_EQ(q->hole_index, 0u);
  EXPECT_EQ(q->glyph_guid, 3u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleWindowsTest, TheUpgradePageFeedsTheRuneInTheChosenHole) {
  auto rec = record();
  rec.glyph_list[1].embed_index = 0;  // the green cloth rune in hole 1
  login(rec);
  auto w = open();
  auto tab = runeTab(w);
  tab->selectType(1);
  frames(3);
  tapOn(tab->upgrade_btn);
  frames(4);
  auto up = w->upgrade;
  ASSERT_NE(up, nullptr);
  ASSERT_TRUE(up->data);
  EXPECT_EQ(up->data->guid, 2u);
  EXPECT_EQ(textOf(up->lvup_txt), "4");  // 20 experience at 6 a diamond
  // Bag runes of cloth and of every type: orange, blue, the experience rune.
  ASSERT_EQ(up->userItem_list.size(), 3u);
  EXPECT_EQ(up->cells.size(), 12u);
  link->clearSent();
  tapOn(up->cells[2].node);  // the white experience rune
  auto q = link->last<trans::PQTempleGlyphTrain>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->main_guid, 2u);
  EXPECT_EQ(q->eated_guid, 5u);
  EXPECT_TRUE(toldGreen("神符经验 +50"));
  frames(40);  // the flight
  link->clearSent();
  tapOn(up->cells[1].node);  // the blue one is of higher quality: asked first
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>());
  boxes->answer(true);
  q = link->last<trans::PQTempleGlyphTrain>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->eated_guid, 4u);
  // The page steps through the types from its own position.
  tapOn(up->btn_next);
  frames(3);
  EXPECT_EQ(game::templeData().getCurType(), 3u);
  EXPECT_EQ(up->curPage, 2);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleWindowsTest, AHeldRuneTogglesItsLockAndIsNotFed) {
  auto rec = record();
  rec.glyph_list[1].embed_index = 0;
  login(rec);
  auto w = open();
  auto tab = runeTab(w);
  tab->selectType(1);
  frames(3);
  tapOn(tab->upgrade_btn);
  frames(4);
  auto up = w->upgrade;
  ASSERT_NE(up, nullptr);
  link->clearSent();
  const auto& cell = up->cells[2].node;
  const engine::Vec2 at = cell->convertToWorldSpace({37, 37});
  engine::director().injectTouchBegan(0, at);
  seconds(2.5);  // past the tips and the lock time
  engine::director().injectTouchEnded(0, at);
  frames(1);
  auto q = link->last<trans::PQTempleLockGlyph>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->glyph_guid, 5u);
  EXPECT_EQ(q->is_lock, 1u);
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>());  // the tips swallowed the feed
  // A locked rune is not fed; the one-key feed and the diamond level-up still go.
  auto locked = rec;
  locked.glyph_list[4].is_locked = 1;
  trans::PRTempleInfo r;
  r.info = locked;
  link->deliver(r);
  frames(4);
  link->clearSent();
  tapOn(up->cells[2].node);
  EXPECT_TRUE(toldError("神符已锁定，不能被吞噬"));
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>());
  tapOn(up->swallow_btn);
  auto k = link->last<trans::PQTempleGlyphOneKeyTrain>();
  ASSERT_TRUE(k);
  EXPECT_EQ(k->main_guid, 2u);
  EXPECT_EQ(k->quality, 2u);  // green at first
  tapOn(up->onekey_lvup);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ(boxes->current(), "是否消耗4钻石升级神符？");
  boxes->answer(true);
  EXPECT_TRUE(link->last<trans::PQTempleGlyphOneKeyLevelUp>());
}

// The upgrade page with the cloth rune 2 as the main rune and the experience rune 5 in
// the grid's third cell.
struct TempleUpgradePressTest : TempleWindowsTest {
  std::shared_ptr<game::TempleUpgradeModule> page(std::uint32_t mainLevel = 1) {
    auto rec = record();
    rec.glyph_list[1].embed_index = 0;
    rec.glyph_list[1].level = mainLevel;
    login(rec);
    auto w = open();
    auto tab = runeTab(w);
    tab->selectType(1);
    frames(3);
    tapOn(tab->upgrade_btn);
    frames(4);
    link->clearSent();
    return w->upgrade;
  }
  engine::Vec2 centre(const engine::NodePtr& n) { return n->convertToWorldSpace({37, 37}); }
};

TEST_F(TempleUpgradePressTest, ACancelledPressLeavesNothingBehindForTheNextTap) {
  auto up = page();
  ASSERT_NE(up, nullptr);
  const auto at = centre(up->cells[2].node);
  engine::director().injectTouchBegan(0, at);
  seconds(1.0);  // the tips showed
  engine::director().injectTouchCancelled(0, at);
  frames(1);
  EXPECT_FALSE(up->press.tipShown);
  tapOn(up->cells[2].node);
  EXPECT_TRUE(link->last<trans::PQTempleGlyphTrain>()) << "the tap after a cancelled press feeds";
}

TEST_F(TempleUpgradePressTest, TheLockPressIsTimedFinelyAndALockToggleFeedsNothing) {
  auto up = page();
  ASSERT_NE(up, nullptr);
  ASSERT_EQ(up->sec, 2.0);
  const auto at = centre(up->cells[2].node);
  // Presses of 1.2 s at every tenth of a second: some span two whole server seconds.
  for (int phase = 0; phase < 10; ++phase) {
    engine::director().injectTouchBegan(0, at);
    seconds(1.2);
    engine::director().injectTouchEnded(0, at);
    frames(1);
    seconds(0.1);
  }
  EXPECT_FALSE(link->last<trans::PQTempleLockGlyph>()) << "no press lasted the lock time";

  // A press that moves a little (no tips) and lasts the lock time toggles the lock only.
  link->clearSent();
  engine::director().injectTouchBegan(0, at);
  frames(1);
  engine::director().injectTouchMoved(0, {at.x + 3, at.y});
  seconds(2.5);
  engine::director().injectTouchEnded(0, {at.x + 3, at.y});
  frames(1);
  ASSERT_TRUE(link->last<trans::PQTempleLockGlyph>());
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>()) << "the rune just locked is not fed";
}

// A tap on the greyed level-up button of a full rune lands on the window's background, not
// on the mask that closes the window: the next tap on the bag still reaches its cell.
TEST_F(TempleUpgradePressTest, ATapOnTheGreyedLevelUpLeavesTheNextTapToTheBag) {
  auto up = page(3);
  ASSERT_NE(up, nullptr);
  tapOn(up->onekey_lvup);
  EXPECT_EQ(boxes->size(), 0u);
  tapOn(up->cells[2].node);
  EXPECT_TRUE(toldError(game::TempleUpgradeModule::kFull)) << ::testing::PrintToString(tips->errors);
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>());
}

TEST_F(TempleUpgradePressTest, ARuneWithoutANextLevelRowIsFull) {
  auto up = page(3);  // rune 101 has no level-4 row, below the team's cap of 20
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(textOf(up->lvup_txt), "0");
  // A tap on a bag rune says the main rune is full and feeds nothing; nor does the
  // one-key feed, nor the diamond level-up.
  tapOn(up->cells[2].node);
  EXPECT_TRUE(toldError(game::TempleUpgradeModule::kFull)) << ::testing::PrintToString(tips->errors);
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>());
  tapOn(up->swallow_btn);
  EXPECT_FALSE(link->last<trans::PQTempleGlyphOneKeyTrain>());
  tapOn(up->onekey_lvup);
  EXPECT_EQ(boxes->size(), 0u) << "no level-up for nothing";
}

TEST_F(TempleWindowsTest, AnEatenRuneEmptiesItsCellUntilTheNextRefill) {
  auto rec = record();
  rec.glyph_list[1].embed_index = 0;
  login(rec);
  auto w = open();
  auto tab = runeTab(w);
  tab->selectType(1);
  frames(3);
  tapOn(tab->upgrade_btn);
  frames(4);
  auto up = w->upgrade;
  game::templeData().DelGlyphByGuid(5);
  frames(1);
  EXPECT_TRUE(up->cells[2].emptied);
  EXPECT_EQ(up->cells[2].icon, nullptr);
  link->clearSent();
  tapOn(up->cells[2].node);
  EXPECT_FALSE(link->last<trans::PQTempleGlyphTrain>());
  EXPECT_TRUE(tips->errors.empty());
}

TEST_F(TempleWindowsTest, TheAttributeWindowShowsEachHoleAndTurnsPages) {
  login(record());
  auto w = chooser<game::TempleRuneAttr>(game::TempleRuneAttr::kName);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_EQ(w->cur_select, 4u);
  EXPECT_EQ(textOf(w->items[1].name), "可装备");
  EXPECT_EQ(textOf(w->items[2].name), "可解锁");
  EXPECT_EQ(textOf(w->items[3].name), "未解锁");
  EXPECT_FALSE(w->items[3].node->isTouchEnabled());
  tapOn(w->field("btn_prev"));
  EXPECT_EQ(w->curPage, 4);
  EXPECT_EQ(w->cur_select, 1u);
  tapOn(w->field("btn_next"));
  EXPECT_EQ(w->curPage, 1);
  // The suit page of cloth: no suit in force yet, so both bonuses read 0%.
  w->toPage(4);
  tapOn(w->tabs[1]);
  EXPECT_EQ(w->selectIndex, 2);
  EXPECT_TRUE(shown(w->sPanel));
  EXPECT_FALSE(shown(w->rPanel));
  EXPECT_EQ(textOf(w->field("sPanel.damage")), "0/");
  EXPECT_EQ(textOf(w->field("sPanel.hurt")), "0/");
  EXPECT_NE(textOf(w->field("sPanel.con_1.title")).find("伤害提升0%"), std::string::npos);
  EXPECT_NE(textOf(w->field("sPanel.con_2.title")).find("攻击伤害减少0%"), std::string::npos);
  EXPECT_EQ(w->suitRows.size(), 4u);  // two quality rows and two experience rows
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleWindowsTest, TheTutorialsTabCallSelectsTheTabAFifthOfASecondLater) {
  login(record());
  auto w = open();
  w->setAchieveSelect(2);
  frames(6);
  EXPECT_EQ(w->selectIndex, 1);
  frames(12);
  EXPECT_EQ(w->selectIndex, 2);
  ASSERT_NE(w->rune, nullptr);
  EXPECT_NE(w->getGroupName(0), nullptr);  // the collection list lives as long as the window
}

}  // namespace

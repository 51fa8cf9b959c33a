// The tip windows: the shared panel's layout and close button, each renderer's header
// and markup from small design tables, the rules popup, and the default skill, totem
// and temple texts the tips are built from.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "WindowWorld.h"
#include "display/FontStyle.h"
#include "manager/ActionMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "manager/ports/SkillTips.h"
#include "manager/ports/TotemTempleTips.h"
#include "manager/ports/WindowMgrPorts.h"
#include "manager/tips/CommonRuleUI.h"
#include "manager/tips/TipsBase.h"
#include "manager/tips/TipsRenderers.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BattleTables.h"
#include "server/tables/TotemTables.h"

namespace {

using core::Value;
using manager::SceneMgr;
using manager::TipsMgr;
using manager::tips::CommonRuleUI;
using manager::tips::TipsBase;
using window_test::WindowWorld;

using Layers = window_test::SceneLayers;

using window_test::SilentUplink;

// Builds expected markup for one coloured run through the display kit, so the tests do not spell
// out the tag. The casts are needed because braces reject narrowing from int; values must stay
// within 0 to 255, since 256 would wrap to 0.
std::string style(const std::string& text, int r, int g, int b, int size) {
  return display::FontStyle::getRichText(
      text,
      {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)},
      size);
}
// Expected font tags come from the same port function the tips can use, so a test names a font and
// not its tag text.
std::string font(const char* name) {
  return manager::ports::fontTag(name);
}

// The texts of each row of a row container, top to bottom.
std::vector<std::string> rowTexts(const engine::NodePtr& container) {
  std::vector<std::string> out;
  for (const auto& c : container->getChildren()) {
    auto row = std::dynamic_pointer_cast<engine::RichTextRow>(c);
    // Children that are not text rows are skipped. A row without text still adds an empty string,
    // which is how the tests see a trailing break.
    if (!row) continue;
    std::string s;
    // The runs of a row are joined, so a change of colour or font inside the row is not visible in
    // the result; tests that care read the markup or the elements.
    for (const auto& e : row->getElements()) s += e.text;
    out.push_back(s);
  }
  return out;
}

// Collects the header labels in the order they were added, not by their place on screen. Sprites
// such as stars and type icons are passed over and are checked separately.
std::vector<std::string> headerTexts(const TipsBase& tips) {
  std::vector<std::string> out;
  for (const auto& c : tips.otherCon->getChildren()) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(c)) out.push_back(t->getString());
  }
  return out;
}

// Adds to the window world what tips need: layers, an action trail, the tips manager and the
// design tables. Members are initialised in declaration order and some depend on earlier ones, so
// moving one can break the setup.
struct TipsWorld : WindowWorld {
  // The lambda runs during member initialisation, so the layers port is installed and knows its
  // scene before the tips manager below is built.
  Layers& layers = [this]() -> Layers& {
    auto& l = t.root.install<manager::WindowLayersPort>(std::make_unique<Layers>());
    l.scene = scene;
    return l;
  }();
  // Declared ahead of the trail because the trail's constructor takes it.
  SilentUplink uplink;
  manager::ActionMgr& trail = t.root.emplace<manager::ActionMgr>(uplink);
  TipsMgr& tips = t.root.emplace<TipsMgr>();
  server::StaticDataMgr& store = [this]() -> server::StaticDataMgr& {
    // The fixture folder has to be searchable before the table manager exists, so both steps share
    // one initialiser.
    files.addSearchPath(GC_FIXTURES "/tips", true);
    return t.root.emplace<server::StaticDataMgr>();
  }();

  // Number of probe panels made so far; it keeps their class names apart.
  int panels = 0;

  TipsWorld() {
    // The frame names all point at the same 40 by 40 area of one image. The tests depend on the
    // names being found and on known sizes, not on the pictures.
    for (const char* frame : {"tips_bg2.png", "close.png", "start_bright.png", "grid_rule.png"}) {
      director.getSpriteFrameCache().addSpriteFrame(
          engine::SpriteFrame::create(director.getTextureCache().addImage("ui/frames.png"),
                                      {{0, 0}, {40, 40}}),
          frame);
    }
    // Connects tip types with their renderer classes. Without this step renderOf would find no
    // class and open would return null.
    manager::tips::registerTipWindows();
  }

  // Opens a tip through the manager and lets it show.
  std::shared_ptr<TipsBase> open(int type, Value data, Value extra = {}) {
    tips.showTips({0, 0}, type, std::move(data), std::move(extra));
    // Thirty frames give the window time to be created and to finish its opening before it is
    // looked up.
    frames(30);
    ui::WindowClassPtr cls = tips.renderOf(type);
    // Null when the type has no renderer or when its window is not open under the class name, so
    // callers assert on the result before using it.
    return cls ? std::dynamic_pointer_cast<TipsBase>(pop.getWindow(cls->name)) : nullptr;
  }
  // A panel of a renderer class, not opened; each under a fresh class name.
  template <class T>
  std::shared_ptr<T> panel(Value data, Value extra = {}) {
    // The type name and a running number make each class name unique, so two panels of one
    // renderer in the same test do not share a window class.
    auto cls = ui::createUIClassEx<T>(
        std::string("Probe") + typeid(T).name() + std::to_string(++panels), ui::kPopSmallToBig);
    auto w = std::dynamic_pointer_cast<T>(cls->newInstance());
    // Setting the data renders and lays out the panel straight away, so markup and sizes can be
    // read without running a frame.
    w->setData(data, extra);
    return w;
  }
};

// --- the shared panel -------------------------------------------------------------------

TEST(TipsBaseTest, PanelGrowsByRowsAndHeaderWithCloseInTheCorner) {
  TipsWorld w;
  auto plain = TipsBase::create();
  plain->addTextBr("甲", {255, 255, 255}, 18);
  plain->updateView();  // clear wipes what was added before render
  EXPECT_TRUE(plain->richStrs.empty());
  EXPECT_EQ(plain->getContentSize().height, 50);

  auto text = w.panel<manager::tips::TipsString>(Value("一[br]二"));
  // The row height depends on font metrics, so it is measured and the other numbers are expressed
  // through it. The check above zero keeps the sums from passing with no rows at all.
  const double r = text->richCon->getContentSize().height;
  ASSERT_GT(r, 0);
  EXPECT_EQ(text->getContentSize().width, 370);
  EXPECT_EQ(text->getContentSize().height, 50 + r);  // no header
  EXPECT_EQ(text->bg->getContentSize().height, 50 + r);
  // The container stands at the top of the rows, 25 above the lower edge plus their height, and
  // the rows hang down from it. Its 25 on each side leaves 370 - 50 = 320 for text.
  EXPECT_EQ(text->richCon->getPosition(), (engine::Vec2{25, 25 + r}));
  // The button is 30 in from the right edge and 30 down from the top: 370 - 30 = 340. Its height
  // therefore has to be computed again whenever the rows change.
  EXPECT_EQ(text->base_close->getPosition(), (engine::Vec2{340, 50 + r - 30}));
  EXPECT_EQ(text->base_close->getLocalZOrder(), TipsBase::kCloseZ);

  // A rune tip has a header as well, which adds its own height to the sum and sits directly on top
  // of the rows, at 25 + rr.
  auto rune = w.panel<manager::tips::TipsRune>(Value::opaque(server::findTempleGlyph(3001)));
  const double rr = rune->richCon->getContentSize().height;
  const double h = rune->otherCon->getContentSize().height;
  ASSERT_GT(h, 10);
  EXPECT_EQ(rune->getContentSize().height, 50 + rr + h);
  EXPECT_EQ(rune->otherCon->getPosition(), (engine::Vec2{25, 25 + rr}));
  // Rows are 320 wide: none wider.
  for (const auto& c : rune->richCon->getChildren()) EXPECT_LE(c->getContentSize().width, 320);
}

TEST(TipsBaseTest, HelpersBuildStyledMarkupAndHeaderNodes) {
  TipsWorld w;
  // The argument is the panel width, as the size check further down confirms.
  auto tips = TipsBase::create(300);
  EXPECT_EQ(TipsBase::getStyleString("字", {1, 2, 3}, 20), "[style=1,2,3,20]字");
  tips->addText("甲", {1, 2, 3}, 20);
  tips->addTextBr("乙", {4, 5, 6}, 18);
  // Two breaks in a row are expected in the markup: one closes the text added before, the other
  // comes from this call.
  tips->addBr();
  tips->addRich("[font=TIP_C]丙");
  EXPECT_EQ(tips->markup(), "[style=1,2,3,20]甲[style=4,5,6,18]乙[br][br][font=TIP_C]丙");
  auto a = engine::Node::create();
  auto b = engine::Node::create();
  b->setPosition(7, 8);
  tips->addNode(a, 3, 4, 2);
  tips->addNode(b, 9);  // one coordinate only: left where it was
  EXPECT_EQ(a->getPosition(), (engine::Vec2{3, 4}));
  EXPECT_EQ(a->getLocalZOrder(), 2);
  EXPECT_EQ(b->getPosition(), (engine::Vec2{7, 8}));
  tips->setOtherSize(100, 40);
  // Height is 50 + 40 = 90: the queued markup adds nothing because layout counts rows already
  // built and builds none itself. The width stays the panel's 300, not the header's 100.
  tips->layout();
  EXPECT_EQ(tips->getContentSize(), (engine::Size{300, 90}));
  // Clearing empties both halves, header nodes and queued markup, so a panel can be rendered again
  // without leftovers.
  tips->clear();
  EXPECT_TRUE(tips->otherCon->getChildren().empty());
  EXPECT_TRUE(tips->markup().empty());
}

// A renderer that fails on its data is logged; the panel keeps what it drew and is laid out.
class FailingTips : public TipsBase {
 public:
  void render() override {
    // Queued before the throw, so the test can tell that earlier output survives the failure.
    addTextBr("前", {255, 255, 255}, 18);
    throw std::runtime_error("bad tip data");
  }
};

TEST(TipsBaseTest, FailingRenderIsLoggedAndThePanelStillLaidOut) {
  TipsWorld w;
  // The exception must not leave setData: its message goes to the error log, and the rows queued
  // so far are still built and measured.
  auto tip = w.panel<FailingTips>(Value(1));
  EXPECT_TRUE(window_test::mentions(w.errors(), "bad tip data"));
  EXPECT_EQ(rowTexts(tip->richCon).front(), "前");
  EXPECT_EQ(tip->getContentSize().height, 50 + tip->richCon->getContentSize().height);
}

TEST(TipsBaseTest, OpenedTipIsCentredAndItsCloseButtonLeavesABreadcrumb) {
  TipsWorld w;
  auto tip = w.open(TipsMgr::TYPE_STRING, Value("你好"));
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(w.pop.getIsShow("TipsString"));
  // Centred on the screen by its final size, not the empty size it opened with.
  const engine::Size v = engine::director().getVisibleSize();
  // The size is read after the opening frames, when the rows are in place. Position is the lower
  // left corner, hence half the screen minus half the panel on each axis.
  const engine::Size s = tip->getContentSize();
  EXPECT_DOUBLE_EQ(tip->getPosition().x, v.width / 2 - s.width / 2);
  EXPECT_DOUBLE_EQ(tip->getPosition().y, v.height / 2 - s.height / 2);

  const engine::Size cs = tip->base_close->getContentSize();
  // The tap goes through the director at the button's centre in world coordinates, so hit testing
  // and the click handler are covered, not just the handler.
  w.director.injectTap(tip->base_close->convertToWorldSpace({cs.width / 2, cs.height / 2}));
  w.frames(60);
  // The queue is copied into a temporary list for the search. The click leaves its entry in the
  // trail as well as closing the window.
  EXPECT_TRUE(window_test::contains({w.trail.data().queue.begin(), w.trail.data().queue.end()},
                                    "UI: TipsBase click btn_close"));
  EXPECT_FALSE(w.pop.getIsShow("TipsString"));
}

// --- renderers --------------------------------------------------------------------------

TEST(TipsStringTest, EveryBreakStartsAYellowRow) {
  TipsWorld w;
  auto two = w.panel<manager::tips::TipsString>(Value("上[br]下"));
  EXPECT_EQ(two->markup(),
            style("上", 255, 218, 0, 18) + "[br]" + style("下", 255, 218, 0, 18) + "[br]");
  // Two yellow rows; the closing break leaves an empty row after them.
  EXPECT_EQ(rowTexts(two->richCon), (std::vector<std::string>{"上", "下", ""}));
  // The closing empty row is left out because it has no text run whose colour could be checked.
  for (std::size_t i = 0; i < 2; ++i) {
    auto row = std::dynamic_pointer_cast<engine::RichTextRow>(two->richCon->getChildren()[i]);
    EXPECT_EQ(row->getElements()[0].color, (engine::Color3B{255, 218, 0}));
    EXPECT_EQ(row->getElements()[0].fontSize, 18);
  }
  // Splitting at the break gives two pieces, the text and an empty one. Each piece is styled and
  // gets its own break, so two queued strings become three rows.
  auto trailing = w.panel<manager::tips::TipsString>(Value("上[br]"));
  EXPECT_EQ(trailing->richStrs.size(), 2u);
  EXPECT_EQ(rowTexts(trailing->richCon), (std::vector<std::string>{"上", "", ""}));
  EXPECT_EQ(trailing->markup(),
            style("上", 255, 218, 0, 18) + "[br]" + style("", 255, 218, 0, 18) + "[br]");

  // A number is not text: nothing is queued, and the error names the renderer that refused it.
  auto bad = w.panel<manager::tips::TipsString>(Value(12));
  EXPECT_TRUE(bad->richStrs.empty());
  EXPECT_TRUE(window_test::mentions(w.errors(), "TipsString"));
}

TEST(TipsSkillTest, SkillAndEffectTextsWithAndWithoutCue) {
  TipsWorld w;
  // Four fonts in turn: the skill's name, its description, then an added effect's name and its
  // text. Every section ends with a break.
  const std::string skillText = font("TIP_T") + "砸地[br]" + font("TIP_C") + "砸地一" + "[br]" +
                                font("TIP_S") + "眩晕[br]" + font("TIP_C") + "无法行动" +
                                "[br]";  // 601 again is skipped; 602 has no row
  auto skill = server::findSkill(9001, 1);
  auto alone = w.panel<manager::tips::TipsSkill>(Value::opaque(skill));
  EXPECT_EQ(alone->markup(), skillText);
  // The cue is appended as it stands, so any break before it has to be part of the cue text.
  auto cued = w.panel<manager::tips::TipsSkill>(Value::opaque(skill),
                                                Value::object({{"cue", "[br]冷却3回合"}}));
  EXPECT_EQ(cued->markup(), skillText + "[br]冷却3回合");

  // Unlike the skill tip, the last effect text has no break after it, so the cue continues on the
  // same row.
  auto passive = w.panel<manager::tips::TipsOdd>(Value::opaque(server::findOdd(700, 1)),
                                                 Value::object({{"cue", "!"}}));
  EXPECT_EQ(passive->markup(), font("TIP_T") + "坚韧[br]" + font("TIP_C") + "被动护甲[br]" +
                                   font("TIP_S") + "眩晕[br]" + font("TIP_C") + "无法行动!");
  auto bare = w.panel<manager::tips::TipsOdd>(Value::opaque(server::findOdd(701, 1)));
  // No added effect: its empty pair still opens the section's row.
  EXPECT_EQ(bare->markup(), font("TIP_T") + "孤立[br]" + font("TIP_C") + "没有附加[br]");

  // Data of the wrong kind draws nothing and logs the renderer's name, as with the string tip.
  auto wrong = w.panel<manager::tips::TipsSkill>(Value("not a row"));
  EXPECT_TRUE(wrong->richStrs.empty());
  EXPECT_TRUE(window_test::mentions(w.errors(), "TipsSkill"));
}

// One ability line as the totem tip writes it: a yellow label at size 20, white text at size 18
// and a break.
std::string ability(const std::string& label, const std::string& text) {
  return style(label, 255, 218, 0, 20) + style(text, 255, 255, 255, 18) + "[br]";
}

TEST(TipsTotemTest, DesignRowShowsInitialStarsAndAbilitiesWithoutGlyphs) {
  TipsWorld w;
  // A glyph bound to totem 0 is a trap: a design row has no guid of its own, and a missing guid
  // must not be matched with 0. The expected markup has no glyph line.
  Value glyphs = Value::array({Value::object(
      {{"guid", 1}, {"id", 4001}, {"totem_guid", 0}, {"attr_list", Value::array({})}})});
  auto tip = w.open(TipsMgr::TYPE_TOTEM, Value::opaque(server::findTotem(80101)), glyphs);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(headerTexts(*tip), (std::vector<std::string>{"石像", "土系"}));
  int stars = 0;
  for (const auto& c : tip->otherCon->getChildren()) {
    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c)) {
      ++stars;
      EXPECT_EQ(s->getScale(), 0.5);
      // The first star stands at 15 and each next one 30 further, so the second is at 45. This
      // relies on the children being in drawing order.
      EXPECT_EQ(s->getPosition(), (engine::Vec2{15.0 + 30 * (stars - 1), 20}));
    }
  }
  EXPECT_EQ(stars, 2);  // init_lv
  EXPECT_EQ(tip->otherCon->getContentSize(), (engine::Size{320, 60}));
  // Skill at the star level 2; speed, formation and wake at init_attr_lv 1.
  EXPECT_EQ(tip->markup(), ability("{主动技能：}", "砸地二") +
                               ability("{速度加成：}", "增加同列英雄10速度") +
                               ability("{阵法加成：}", "前排防御一") +
                               ability("{觉醒几率：}", "图腾发动时有15%几率觉醒板甲英雄"));
}

TEST(TipsTotemTest, PlayerTotemUsesItsLevelsAndListsOnlyItsGlyphs) {
  TipsWorld w;
  // The levels differ on purpose so that a mix-up shows: level 3 sets the skill text and the
  // stars, speed_lv 3 gives speed 30, and formation_add_lv 2 and wake_lv 2 pick the second rows.
  Value totem = Value::object({{"guid", 7},
                               {"id", 80101},
                               {"level", 3},
                               {"speed_lv", 3},
                               {"formation_add_lv", 2},
                               {"wake_lv", 2}});
  auto pair = [](int a, int b) { return Value::object({{"first", a}, {"second", b}}); };
  // Glyphs 1 and 3 carry this totem's guid 7 and are listed in order; glyph 2 belongs to no totem
  // and must not appear. The two hidden pairs of odd 801 are summed to level 1 + 2 = 3 and give a
  // single text.
  Value glyphs = Value::array({
      Value::object({{"guid", 1},
                     {"id", 4001},
                     {"totem_guid", 7},
                     {"attr_list", Value::array({pair(1, 100)})},
                     {"hide_attr_list", Value::array({pair(801, 1), pair(801, 2)})}}),
      Value::object({{"guid", 2},
                     {"id", 4001},
                     {"totem_guid", 0},
                     {"attr_list", Value::array({pair(1, 5)})}}),
      Value::object({{"guid", 3},
                     {"id", 4001},
                     {"totem_guid", 7},
                     {"attr_list", Value::array({pair(2, 100), pair(1, 50)})}}),
  });
  auto tip = w.panel<manager::tips::TipsTotem>(totem, glyphs);
  // The first glyph has one attribute and shows its table name; the third has two and shows the
  // name for merged glyphs. Its value 100 for the critical rate is printed as 1%, while life is
  // printed as it is.
  EXPECT_EQ(tip->markup(),
            ability("{主动技能：}", "砸地三") + ability("{速度加成：}", "增加同列英雄30速度") +
                ability("{阵法加成：}", "前排防御二") +
                ability("{觉醒几率：}", "图腾发动时有15.5%几率觉醒板甲英雄") +
                style("力量雕文：", 255, 218, 0, 18) + style("生命+100;隐藏反击", 49, 255, 22, 18) +
                "[br]" + style("合成雕文：", 255, 218, 0, 18) +
                style("暴击+1%;生命+50", 49, 255, 22, 18) + "[br]");
  int stars = 0;
  for (const auto& c : tip->otherCon->getChildren()) {
    // The comparison adds 1 for each child that is a sprite, which in this header means a star.
    stars += std::dynamic_pointer_cast<engine::Sprite>(c) != nullptr;
  }
  EXPECT_EQ(stars, 3);
}

TEST(TipsTotemTest, RecordsFallBackToInitialLevelsAndBadDataDrawsNothing) {
  TipsWorld w;
  // A record with totem_id and no blessing levels: init_attr_lv 0; both wake odds of this
  // totem are never described, so three ability lines.
  auto preset = w.panel<manager::tips::TipsTotem>(
      Value::object({{"totem_id", 80102}, {"level", 1}}),
      Value::array({Value::object({{"totem_guid", 0}, {"id", 4001}})}));
  EXPECT_EQ(preset->markup(), ability("{主动技能：}", "火焰一") +
                                  ability("{速度加成：}", "增加同列英雄10速度") +
                                  ability("{阵法加成：}", "前排防御一"));
  EXPECT_EQ(headerTexts(*preset), (std::vector<std::string>{"火灵", "火系"}));
  auto typeLabel = std::dynamic_pointer_cast<engine::ui::Text>(preset->otherCon->getChildren()[1]);
  // Anchored at its right edge on x = 320, so the type name ends at the text margin whatever its
  // length.
  EXPECT_EQ(typeLabel->getAnchorPoint(), (engine::Vec2{1, 0}));
  EXPECT_EQ(typeLabel->getPosition(), (engine::Vec2{320, 36}));

  // An id without a table row leaves a bare panel of height 50, and the log gives the id that was
  // looked up.
  auto unknown = w.panel<manager::tips::TipsTotem>(Value::object({{"guid", 1}, {"id", 99}}));
  EXPECT_TRUE(unknown->richStrs.empty());
  EXPECT_EQ(unknown->getContentSize().height, 50);
  EXPECT_TRUE(window_test::mentions(w.errors(), "no totem row 99"));
  // New bad data for a drawn tip: the old header's height goes with its children.
  preset->setData(Value::object({{"guid", 1}, {"id", 99}}), {});
  EXPECT_EQ(preset->otherCon->getContentSize(), (engine::Size{0, 0}));
  EXPECT_EQ(preset->getContentSize().height, 50);

  // A level from outside far above the star count draws five stars, not a million.
  auto huge = w.panel<manager::tips::TipsTotem>(
      Value::object({{"guid", 1}, {"id", 80101}, {"level", 1000000}}));
  int stars = 0;
  for (const auto& c : huge->otherCon->getChildren()) {
    stars += std::dynamic_pointer_cast<engine::Sprite>(c) != nullptr;
  }
  EXPECT_EQ(stars, manager::tips::TipsTotem::kMaxStars);
}

TEST(TipsRuneTest, OwnedRuneShowsLevelNextValuesAndDevourValue) {
  TipsWorld w;
  auto row = Value::opaque(server::findTempleGlyph(3001));
  auto owned = w.panel<manager::tips::TipsRune>(
      row, Value::object({{"guid", 9}, {"id", 3001}, {"level", 1}, {"exp", 7}}));
  // Each attribute line shows the current value and, in brackets, the value of the next level. A
  // break separates the two lines, and the one before the description is added by the check below.
  // Values are printed raw here, with no percentage for the critical rate.
  const std::string lines = font("GLYPH_ATTR_NAME") + "生命: " + font("GLYPH_ATTR_VALUE") + "+100" +
                            font("GLYPH_ATTR_NAME") + "    (下级  " + font("GLYPH_ATTR_VALUE") +
                            "+150" + font("GLYPH_ATTR_NAME") + ")" + "[br]" +
                            font("GLYPH_ATTR_NAME") + "暴击: " + font("GLYPH_ATTR_VALUE") + "+50" +
                            font("GLYPH_ATTR_NAME") + "    (下级  " + font("GLYPH_ATTR_VALUE") +
                            "+80" + font("GLYPH_ATTR_NAME") + ")";
  // Devour: 50 + the level-1 row's 10, plus the rune's own 7.
  EXPECT_EQ(owned->markup(), lines + "[br]" + font("GLYPH_ATTR_DESC") + manager::tips::kRuneDesc +
                                 "[br]" + font("GLYPH_ATTR_E_20") + "吞噬可增加" +
                                 font("GLYPH_ATTR_EXP") + "67" + font("GLYPH_ATTR_E_20") +
                                 "神符经验");
  EXPECT_EQ(headerTexts(*owned), (std::vector<std::string>{"1级", "布甲符"}));
  // The children are level, name and icon in that order; the level label is what moves the name to
  // x = 52.
  auto name = owned->otherCon->getChildren()[1];
  EXPECT_EQ(name->getPosition(), (engine::Vec2{52, 10}));
  // The header height follows the measured name plus 10, so it tracks the font and not a fixed
  // number.
  EXPECT_EQ(owned->otherCon->getContentSize(),
            (engine::Size{370, name->getContentSize().height + 10}));
  auto icon = std::dynamic_pointer_cast<engine::Sprite>(owned->otherCon->getChildren()[2]);
  ASSERT_NE(icon, nullptr);
  // The icon's right edge lies at 320, the end of the text area, and its file is chosen by the
  // rune's type number.
  EXPECT_EQ(icon->getPosition(), (engine::Vec2{320, 10}));
  EXPECT_EQ(icon->getAnchorPoint(), (engine::Vec2{1, 0}));
  EXPECT_EQ(icon->getTexture()->getPath(), "image/ui/TempleUI/glyph_type_1.png");

  // At the top level there is no next value.
  auto top = w.panel<manager::tips::TipsRune>(row, Value::object({{"id", 3001}, {"level", 2}}));
  // The first queued string holds the attribute lines, so searching it is enough to show that the
  // bracketed part is gone.
  EXPECT_EQ(top->richStrs[0].find("下级"), std::string::npos);
}

TEST(TipsRuneTest, DesignRowAndExperienceMaterial) {
  TipsWorld w;
  auto design = w.panel<manager::tips::TipsRune>(Value::opaque(server::findTempleGlyph(3001)));
  // A design row has no owner and no level to grow from: it shows the same values as level 1 with
  // no next value in brackets.
  EXPECT_EQ(design->richStrs[0], font("GLYPH_ATTR_NAME") + "生命: " + font("GLYPH_ATTR_VALUE") +
                                     "+100[br]" + font("GLYPH_ATTR_NAME") +
                                     "暴击: " + font("GLYPH_ATTR_VALUE") + "+50[br]");
  // The devour value is the bare base of 50; the 10 of level 1 and the rune's own experience count
  // for owned runes.
  EXPECT_NE(design->markup().find(font("GLYPH_ATTR_EXP") + "50" + font("GLYPH_ATTR_E_20")),
            std::string::npos);
  EXPECT_EQ(headerTexts(*design), (std::vector<std::string>{"布甲符"}));
  // Without a level label the name becomes the first child and starts at x = 0, not 52.
  EXPECT_EQ(design->otherCon->getChildren()[0]->getPosition(), (engine::Vec2{0, 10}));

  // A material has no attributes, so its markup starts with the break that would close them,
  // followed by its own description.
  auto material = w.panel<manager::tips::TipsRune>(Value::opaque(server::findTempleGlyph(3000)));
  EXPECT_EQ(material->markup(),
            "[br]" + font("GLYPH_ATTR_DESC") + manager::tips::TipsRune::kMaterialDesc + "[br]" +
                font("GLYPH_ATTR_E_20") + "吞噬可增加" + font("GLYPH_ATTR_EXP") + "200" +
                font("GLYPH_ATTR_E_20") + "神符经验");
  EXPECT_EQ(material->otherCon->getChildren().size(), 1u);  // no type icon
}

TEST(TipsRuneTotalAttrTest, SummedLinesHeaderAndBadList) {
  TipsWorld w;
  // Pairs come in two shapes, an object with first and second or a plain array of two; one list
  // may mix them.
  Value attrs =
      Value::array({Value::object({{"first", 1}, {"second", 300}}), Value::array({2, 40})});
  // The extra value is the rune type. It selects both the header name and the icon file, so 4
  // shows up in each.
  auto tip = w.open(TipsMgr::TYPE_RUNE_TOTAL_ATTR, attrs, Value(4));
  ASSERT_NE(tip, nullptr);
  // "[br]" between the lines, none before the first.
  EXPECT_EQ(tip->markup(), font("GG_YELLOW") + "生命" + font("GG_GREEN") + " +300" +
                               "[br]" + font("GG_YELLOW") + "暴击" + font("GG_GREEN") + " +40" +
                               "[br][br]" + font("TIP_Y") + manager::tips::kRuneDesc);
  EXPECT_EQ(headerTexts(*tip), (std::vector<std::string>{"板甲神符"}));
  auto icon = std::dynamic_pointer_cast<engine::Sprite>(tip->otherCon->getChildren()[1]);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getTexture()->getPath(), "image/ui/TempleUI/glyph_type_4.png");

  // The malformed entry is logged and yields no line, yet the description is still drawn, because
  // an empty sum is not a failure of the whole tip.
  auto bad = w.panel<manager::tips::TipsRuneTotalAttr>(Value::array({Value("x")}), Value(1));
  EXPECT_EQ(bad->markup(), "[br][br]" + font("TIP_Y") + manager::tips::kRuneDesc);
  EXPECT_TRUE(window_test::mentions(w.errors(), "TipsRuneTotalAttr"));
}

TEST(TipsGlyphTest, NeverRegisteredSoGlyphTipsOpenNothing) {
  TipsWorld w;
  EXPECT_EQ(w.tips.renderOf(TipsMgr::TYPE_GLYPH), nullptr);
  // Asking for a tip without a renderer ends in a log entry and no window; it must not throw.
  w.tips.showTips({0, 0}, TipsMgr::TYPE_GLYPH, Value::opaque(server::findTotemGlyph(5001)));
  w.frames(30);
  EXPECT_TRUE(window_test::mentions(w.errors(), TipsMgr::kNoRender));

  // Built by hand it still draws: design attributes with the description, or a glyph's.
  auto row = Value::opaque(server::findTotemGlyph(5001));
  // Attribute numbers are places in the design row, so an unused place is skipped and the count
  // goes from 1 to 3 without renumbering.
  auto design = w.panel<manager::tips::TipsGlyph>(row);
  EXPECT_EQ(design->markup(), font("TIP_T2") + "属性1:" + font("TIP_C") + "生命+100" + "[br]" +
                                  font("TIP_T2") + "属性3:" + font("TIP_C") + "暴击+2.5%" +
                                  "[br][br]" + font("TIP_Y") + manager::tips::TipsGlyph::kDesc);
  EXPECT_EQ(headerTexts(*design), (std::vector<std::string>{"雕文甲", "火系"}));
  auto pair = [](int a, int b) { return Value::object({{"first", a}, {"second", b}}); };
  // Both pairs have id 1, yet they stay on separate lines, +10 and +20, because this tip shows one
  // line per place. The totem tip's texts would add them up instead.
  auto owned = w.panel<manager::tips::TipsGlyph>(
      row, Value::object({{"id", 4001},
                          {"attr_list", Value::array({pair(1, 10), pair(1, 20)})},
                          {"hide_attr_list", Value::array({pair(801, 3), pair(999, 1)})}}));
  // Merged blue glyph with two attributes: one free place; an unknown hidden odd adds nothing.
  EXPECT_EQ(owned->markup(), font("TIP_T2") + "随机属性1:" + font("TIP_C") + "生命+10" + "[br]" +
                                 font("TIP_T2") + "随机属性2:" + font("TIP_C") + "生命+20" +
                                 "[br]" + font("TIP_T2") + "属性X:" + font("TIP_C") + "可合成" +
                                 "[br]" + font("TIP_T2") + "隐藏属性1:" + font("TIP_C") +
                                 "隐藏反击");
  EXPECT_EQ(headerTexts(*owned)[0], "合成雕文");
}

// --- rules popup ------------------------------------------------------------------------

TEST(CommonRuleUITest, ListOfTextsOnSeparateRowsWithTitleAndHint) {
  TipsWorld w;
  // Takes a list of texts and a title. Each text starts a new row although none of them contains a
  // break.
  w.tips.showRules(Value::array({"[font=TIP_C]规则一", "[font=TIP_C]规则二", "[font=TIP_C]规则三"}),
                   "规则");
  auto rules = std::dynamic_pointer_cast<CommonRuleUI>(w.pop.getWindow("CommonRuleUI"));
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->getContentSize(), (engine::Size{518, 278}));
  EXPECT_EQ(rowTexts(rules->richCon), (std::vector<std::string>{"规则一", "规则二", "规则三"}));
  // The rows hang down from this point, so the container is placed by its top and not by its
  // height.
  EXPECT_EQ(rules->richCon->getPosition(), (engine::Vec2{40, 220}));
  EXPECT_TRUE(rules->hint->isVisible());
  EXPECT_EQ(rules->hint->getPosition(), (engine::Vec2{260, 30}));
  auto title = std::dynamic_pointer_cast<engine::ui::Text>(rules->title);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "规则");
  // The title is centred on the popup's upper edge: 278 is also the popup's height.
  EXPECT_EQ(title->getPosition(), (engine::Vec2{256, 278}));
  for (const auto& c : rules->richCon->getChildren()) EXPECT_LE(c->getContentSize().width, 470);

  // Drawn again: the old rows and title go; an image title; the hint hidden; an offset.
  rules->setData(Value("[font=TIP_C]只有一条"), "image/ui/rule_title.png", true, false, 15);
  EXPECT_EQ(rowTexts(rules->richCon), (std::vector<std::string>{"只有一条"}));
  EXPECT_EQ(rules->richCon->getPosition(), (engine::Vec2{40, 235}));
  EXPECT_FALSE(rules->hint->isVisible());
  auto picture = std::dynamic_pointer_cast<engine::Sprite>(rules->title);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getTexture()->getPath(), "image/ui/rule_title.png");
  int titles = 0;
  // Counts how often the current title appears among the children. Together with the check on the
  // old label's parent, this shows that redrawing replaces the title and does not stack a second
  // one.
  for (const auto& c : rules->getChildren()) titles += c == rules->title;
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(title->getParent(), nullptr);
}

// --- default texts ----------------------------------------------------------------------

TEST(TotemTipsTest, WakeTextRulesAndTypeTable) {
  TipsWorld w;
  manager::ports::TotemTips& totems = manager::ports::totemTips();
  auto attr = server::findTotemAttr(80101, 2);
  // The first argument selects the armour class in the text, and the last one doubles the odds:
  // 15.5% becomes 31%.
  EXPECT_EQ(totems.getWakeDesc(1, attr, false), "图腾发动时有15.5%几率觉醒板甲英雄");
  EXPECT_EQ(totems.getWakeDesc(3, attr, true), "图腾发动时有31%几率觉醒布甲英雄");
  // 1122 and 1151 have rows but are never described; no row, no text.
  EXPECT_EQ(totems.getWakeDesc(2, server::findTotemAttr(80102, 0), false), "");
  EXPECT_EQ(totems.getWakeDesc(2, server::findTotemAttr(80102, 1), false), "");
  // A missing row gives no wake text, while the speed text below treats it as 0 and still returns
  // a sentence.
  EXPECT_EQ(totems.getWakeDesc(1, nullptr, false), "");
  EXPECT_FALSE(totems.isWakeDouble());
  EXPECT_EQ(totems.getSpeedDesc(nullptr), "增加同列英雄0速度");
  EXPECT_EQ(totems.getTypeName(4), "风系");
  // A type outside the table gives an empty name and not an error.
  EXPECT_EQ(totems.getTypeName(9), "");
  EXPECT_EQ(totems.getTypeColor(2), (engine::Color3B{255, 0, 0}));

  // Runs of equal ids sum; ids apart stay apart; a hidden odd without a row is named.
  auto pair = [](int a, int b) { return Value::object({{"first", a}, {"second", b}}); };
  // Traced: 100 + 50 are neighbours with id 1 and give 150; 20 of id 2 prints as 0.2%; the later 1
  // of id 1 is not joined to the first run. Id 5 has no text but still takes a place as an empty
  // entry. The hidden pairs sum to level 1 + 2 = 3.
  Value glyph = Value::object({{"attr_list", Value::array({pair(1, 100), pair(1, 50), pair(2, 20),
                                                           pair(1, 1), pair(5, 1)})},
                               {"hide_attr_list", Value::array({pair(990, 1), pair(990, 2)})}});
  // The list passed in is a prefix: its entries come first and the descriptions are appended.
  EXPECT_EQ(totems.getGlyphBaseDescList(glyph, {"前"}),
            (std::vector<std::string>{"前", "生命+150", "暴击+0.2%", "生命+1", ""}));
  EXPECT_EQ(totems.getGlyphHidenDescList(glyph, {}),
            (std::vector<std::string>{"该隐藏属性没有描述。odd id 990 level 3"}));
  // A row that exists but has no description is named the same way.
  Value undescribed =
      Value::object({{"hide_attr_list", Value::array({pair(801, 3), pair(501, 1)})}});
  EXPECT_EQ(totems.getGlyphHidenDescList(undescribed, {}),
            (std::vector<std::string>{"隐藏反击", "该隐藏属性没有描述。odd id 501 level 1"}));
  // More than one attribute makes a glyph count as merged, whatever its id; otherwise the name
  // comes from the table row, and an id without a row gives no name.
  EXPECT_EQ(totems.getGlyphName(glyph, nullptr), "合成雕文");
  EXPECT_EQ(totems.getGlyphName(Value::object({{"id", 4001}}), nullptr), "力量雕文");
  EXPECT_EQ(totems.getGlyphName(Value::object({{"id", 1}}), nullptr), "");
}

TEST(TempleTipsTest, ExperienceTypeNamesAndPairLists) {
  TipsWorld w;
  manager::ports::TempleTips& temple = manager::ports::templeTips();
  // The rows of every level reached: 50 + 10 (level 1) + 20 (level 2).
  EXPECT_EQ(temple.getJGlyphExp(Value::object({{"id", 3001}, {"level", 2}})), 80);
  // A level past the table adds nothing for the missing rows.
  EXPECT_EQ(temple.getJGlyphExp(Value::object({{"id", 3001}, {"level", 4}})), 80);
  // A material's value does not depend on level: with no level rows to add, level 5 still gives
  // the base 200. An unknown id gives 0.
  EXPECT_EQ(temple.getJGlyphExp(Value::object({{"id", 3000}, {"level", 5}})), 200);
  EXPECT_EQ(temple.getJGlyphExp(Value::object({{"id", 1}})), 0);
  // Values are read for the exact level, so one past the table gives no text, although the
  // experience sum above still counts the rows that exist.
  EXPECT_EQ(temple.getJGlyphArr(Value::object({{"id", 3001}, {"level", 9}})), "");
  EXPECT_EQ(temple.getJGlyphArrByJGlyph(server::findTempleGlyph(3000)), "");
  EXPECT_EQ(temple.totalGlyphArrForList(nullptr, "属性"), "");
  // Indexed by type: 1 to 4 have names, and the empty ends check both neighbours of that range.
  const std::vector<std::string> names{"", "布甲神符", "皮甲神符", "锁甲神符", "板甲神符", ""};
  for (int t = 0; t <= 5; ++t)
    EXPECT_EQ(temple.getRuneTypeName(t), names[static_cast<std::size_t>(t)]);
  // One pair without its second number makes the whole list invalid, so callers get no list and
  // not a partly read one. A value that is not a list is refused in the same way.
  EXPECT_FALSE(manager::ports::pairListOf(Value::array({Value::object({{"first", 1}})})));
  EXPECT_FALSE(manager::ports::pairListOf(Value(3)));
}

}  // namespace

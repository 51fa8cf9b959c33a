// Style records, the named styles and how each label kind takes a style.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Assert.h"
#include "core/Value.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/Text.h"
#include "support/TestRoot.h"
#include "ui/FontStyle.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using ui::FontNames;
using ui::FontStyle;

struct Expected {
  const char* name;
  int r, g, b, size;
  std::string_view font;
  bool bold = false, glow = false, outline = false;
};

// A spread over every group of the named styles, effects and the second face included.
const Expected kSpotChecks[] = {
    {"ZH_1", 255, 241, 158, 18, FontNames::DEFAULT},
    {"ZH_1_B", 255, 241, 158, 18, FontNames::DEFAULT, true},
    {"ZH_2", 246, 255, 0, 15, FontNames::DEFAULT},
    {"ZH_6", 96, 47, 20, 22, FontNames::DEFAULT},
    {"ZH_12", 255, 255, 157, 23, FontNames::DEFAULT},
    {"JJ_4", 225, 0, 4, 20, FontNames::DEFAULT},
    {"JJ_5", 225, 221, 176, 18, FontNames::DEFAULT},
    {"DLGG_4", 0, 153, 238, 20, FontNames::DEFAULT},
    {"ZH_P1", 225, 225, 225, 22, FontNames::DEFAULT},
    {"ZH_P5", 246, 225, 0, 24, FontNames::DEFAULT},
    {"EN_1", 255, 246, 0, 18, FontNames::Euphemia},
    {"EN_4", 214, 44, 49, 22, FontNames::DEFAULT},
    {"EN_8", 252, 251, 181, 13, FontNames::DEFAULT},
    {"EN_9", 121, 231, 255, 16, FontNames::Euphemia},
    {"EN_10", 255, 255, 255, 18, FontNames::Euphemia},
    {"GUT_1", 255, 223, 43, 32, FontNames::DEFAULT},
    {"GUT_2", 0, 0, 0, 14, FontNames::DEFAULT},
    {"INDUCT_1", 255, 255, 0, 30, FontNames::DEFAULT},
    {"ITEM_2", 255, 0, 0, 22, FontNames::DEFAULT},
    {"COPY_1", 255, 234, 0, 16, FontNames::DEFAULT, false, true, true},
    {"COPY_2", 255, 234, 0, 20, FontNames::DEFAULT, false, true, false},
    {"COPY_3", 255, 120, 0, 20, FontNames::DEFAULT, false, true, false},
    {"CHAT_0", 255, 162, 0, 16, FontNames::DEFAULT},
    {"CHAT_10", 0, 56, 0, 16, FontNames::DEFAULT},
    {"CHAT_12", 162, 0, 255, 16, FontNames::DEFAULT},
    {"CHAT_1_2", 83, 34, 26, 18, FontNames::DEFAULT},
    {"CHAT_1_7", 0, 90, 255, 18, FontNames::DEFAULT},
    {"CHAT_1_10", 255, 255, 255, 18, FontNames::DEFAULT},
    {"TIP_C", 255, 255, 255, 18, FontNames::DEFAULT},
    {"TIP_T", 255, 218, 0, 24, FontNames::DEFAULT},
    {"TIP_S", 49, 255, 22, 22, FontNames::DEFAULT},
    {"PAPER_Y20", 255, 218, 0, 20, FontNames::DEFAULT},
    {"SBM_B22", 148, 251, 65, 22, FontNames::DEFAULT},
    {"GG_PURPLE", 247, 179, 255, 22, FontNames::DEFAULT},
    {"GG_YELLOW", 246, 255, 14, 22, FontNames::DEFAULT},
    {"GLYPH_ATTR_NAME", 180, 254, 21, 25, FontNames::DEFAULT},
    {"GLYPH_ATTR_E_20", 255, 220, 77, 18, FontNames::DEFAULT},
    {"GLYPH_Q_4", 246, 97, 255, 16, FontNames::DEFAULT},
    {"GUILD_FOUR", 161, 107, 60, 18, FontNames::DEFAULT},
    {"GUILD_4", 255, 204, 144, 20, FontNames::DEFAULT},
    {"TRIAL_ONE", 255, 201, 167, 22, FontNames::DEFAULT},
    {"TRIAL_2", 84, 255, 0, 18, FontNames::DEFAULT},
};

class FontStyleTest : public ::testing::Test {
 protected:
  testing_support::TestRoot t;
};

TEST_F(FontStyleTest, NamedStylesHoldTheirValues) {
  for (const Expected& e : kSpotChecks) {
    SCOPED_TRACE(e.name);
    ui::FontStylePtr s = FontStyle::byName(e.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fontColor, (Color3B{static_cast<std::uint8_t>(e.r), static_cast<std::uint8_t>(e.g),
                                     static_cast<std::uint8_t>(e.b)}));
    EXPECT_EQ(s->c4b.rgb(), s->fontColor);
    EXPECT_EQ(s->c4b.a, 255);
    EXPECT_EQ(s->fontSize, e.size);
    EXPECT_EQ(s->fontName, e.font);
    EXPECT_EQ(s->bold, e.bold);
    EXPECT_EQ(s->glow, e.glow);
    EXPECT_EQ(s->outline, e.outline);
    EXPECT_FALSE(s->shadow);
  }
}

TEST_F(FontStyleTest, EveryNameExistsOnceAndItsAccessorGivesTheSameRecord) {
  ASSERT_EQ(ui::kNamedFontStyles.size(), 123u);
  std::set<std::string_view> names;
  for (const ui::NamedFontStyle& n : ui::kNamedFontStyles) {
    EXPECT_TRUE(names.insert(n.name).second) << n.name;
    EXPECT_NE(FontStyle::byName(n.name), nullptr) << n.name;
  }
  EXPECT_EQ(FontStyle::ZH_1(), FontStyle::byName("ZH_1"));
  EXPECT_EQ(FontStyle::GLYPH_ATTR_VALUE(), FontStyle::byName("GLYPH_ATTR_VALUE"));
  EXPECT_EQ(FontStyle::TRIAL_2(), FontStyle::byName("TRIAL_2"));
  EXPECT_EQ(FontStyle::byName("ZH_13"), nullptr);
  EXPECT_EQ(FontStyle::byName("zh_1"), nullptr);
}

TEST_F(FontStyleTest, EqualValuesShareOneRecordAndOnlyExactlyTrueSetsAFlag) {
  auto plain = FontStyle::get(255, 0, 0);
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, "fonts/default.ttf", false));
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, FontNames::HEITI, 1));  // 1 is not true
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, FontNames::HUAKANG, "yes"));
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, FontNames::DEFAULT, core::Value(1)));
  EXPECT_FALSE(plain->bold);
  auto bold = FontStyle::get(255, 0, 0, 18, FontNames::DEFAULT, core::Value(true));
  EXPECT_TRUE(bold->bold);
  EXPECT_NE(bold, plain);
  EXPECT_EQ(FontStyle::ZH_P4(), FontStyle::ZH_P6());
  EXPECT_EQ(FontStyle::TIP_C(), FontStyle::CHAT_1_10());
  EXPECT_EQ(FontStyle::TIP_C(), FontStyle::GUILD_3());
  EXPECT_NE(FontStyle::ZH_5(), FontStyle::SBM_BLK());  // same colour, other size
  // A named style is the record get() gives for its values.
  EXPECT_EQ(FontStyle::COPY_1(),
            FontStyle::get(255, 234, 0, 16, FontNames::DEFAULT, false, false, true, true));
  EXPECT_EQ(FontStyle::EN_2(), FontStyle::get(255, 174, 1, 24, FontNames::Euphemia));
}

TEST_F(FontStyleTest, ShadowAndGlowAreDistinctInTheKeyWhereGlowComesFirst) {
  EXPECT_EQ(ui::FontStyleCache::key(1, 2, 3, 20, "f.ttf", false, true, false, false),
            "1_2_3_20_f.ttf_false_false_true_false");
  EXPECT_EQ(ui::FontStyleCache::key(1, 2, 3, 20, "f.ttf", true, false, true, false),
            "1_2_3_20_f.ttf_true_true_false_false");
  auto shadow = FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, true, false);
  auto glow = FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, false, true);
  EXPECT_NE(shadow, glow);
  EXPECT_TRUE(shadow->shadow && !shadow->glow);
  EXPECT_TRUE(glow->glow && !glow->shadow);
}

TEST_F(FontStyleTest, StylingMakesNoNewRecordsAfterTheFirstUse) {
  ui::FontStyleCache& cache = ui::fontStyleCache();
  const std::size_t records = cache.recordCount();
  // 123 names, fewer records: equal values are one.
  EXPECT_LT(records, 123u);
  auto label = Label::createWithTTF("x", "fonts/other.ttf", 10);
  FontStyle::applyStyle(label, FontStyle::TIP_T());
  FontStyle::applyStyle(label, FontStyle::EN_1());
  const std::size_t configs = cache.ttfConfigCount();
  EXPECT_EQ(configs, 2u);  // one per font file
  for (int i = 0; i < 5; ++i) {
    FontStyle::applyStyle(label, FontStyle::get(1, 1, 1));
    FontStyle::applyStyle(label, FontStyle::EN_1());
  }
  EXPECT_EQ(cache.ttfConfigCount(), configs);
  EXPECT_EQ(cache.recordCount(), records + 1);
  const engine::TTFConfig& c = label->getTTFConfig();
  EXPECT_EQ(c.fontFilePath, FontNames::Euphemia);
  EXPECT_TRUE(c.distanceFieldEnabled);
  EXPECT_EQ(c.glyphs, engine::TTFConfig::GlyphCollection::kDynamic);
  EXPECT_EQ(c.fontSize, 18);
}

TEST_F(FontStyleTest, TrueTypeLabelsGetFontColourAndEffects) {
  auto label = Label::createWithTTF("x", "fonts/other.ttf", 10);

  FontStyle::applyStyle(label, FontStyle::COPY_1());
  EXPECT_EQ(label->getFontName(), FontNames::DEFAULT);
  EXPECT_EQ(label->getFontSize(), 16);
  EXPECT_EQ(label->getColor(), (Color3B{255, 234, 0}));
  Label::Effects e = label->getEffects();
  EXPECT_TRUE(e.glow);
  EXPECT_EQ(e.glowColor, (Color4B{0, 0, 0, 255}));
  EXPECT_TRUE(e.outline);
  EXPECT_EQ(e.outlineColor, (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(e.outlineSize, 3);
  EXPECT_FALSE(e.shadow);

  FontStyle::applyStyle(label, FontStyle::ZH_1_B());
  e = label->getEffects();
  EXPECT_FALSE(e.glow);  // effects are removed first
  EXPECT_TRUE(e.outline);
  EXPECT_EQ(e.outlineColor, (Color4B{255, 241, 158, 255}));
  EXPECT_EQ(e.outlineSize, 1);

  // Bold wins over the black outline.
  FontStyle::applyStyle(label,
                        FontStyle::get(9, 8, 7, 20, FontNames::DEFAULT, true, false, false, true));
  EXPECT_EQ(label->getEffects().outlineColor, (Color4B{9, 8, 7, 255}));
  EXPECT_EQ(label->getEffects().outlineSize, 1);

  FontStyle::applyStyle(label, FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, true));
  e = label->getEffects();
  EXPECT_TRUE(e.shadow);
  EXPECT_EQ(e.shadowColor, (Color4B{0, 0, 0, 210}));
  EXPECT_EQ(e.shadowOffset.width, 2);
  EXPECT_EQ(e.shadowOffset.height, -2);
  EXPECT_EQ(e.shadowBlur, 0);
  EXPECT_FALSE(e.outline);

  FontStyle::applyStyle(label, FontStyle::ZH_1());
  e = label->getEffects();
  EXPECT_FALSE(e.shadow || e.glow || e.outline);
}

TEST_F(FontStyleTest, SystemFontLabelsTakeOnlyASofterShadow) {
  auto label = Label::createWithSystemFont("x", "Arial", 10);
  FontStyle::applyStyle(label,
                        FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, true, true, true));
  EXPECT_EQ(label->getFontName(), FontNames::DEFAULT);
  EXPECT_EQ(label->getFontSize(), 20);
  EXPECT_EQ(label->getColor(), (Color3B{1, 2, 3}));
  Label::Effects e = label->getEffects();
  EXPECT_TRUE(e.shadow);
  EXPECT_EQ(e.shadowColor.a, 204);  // opacity 0.8
  EXPECT_EQ(e.shadowOffset.width, 2);
  EXPECT_EQ(e.shadowOffset.height, -2);
  EXPECT_FALSE(e.glow || e.outline);
  FontStyle::applyStyle(label, FontStyle::ZH_1());
  EXPECT_FALSE(label->getEffects().shadow);
}

TEST_F(FontStyleTest, TextWidgetsCarryTheEffectsOnTheirInnerLabel) {
  auto text = engine::ui::Text::create("x", "fonts/other.ttf", 10);
  FontStyle::applyStyle(text, FontStyle::COPY_1());
  EXPECT_EQ(text->getFontName(), FontNames::DEFAULT);
  EXPECT_EQ(text->getFontSize(), 16);
  EXPECT_EQ(text->getColor(), (Color3B{255, 234, 0}));
  const Label::Effects& e = text->getLabel()->getEffects();
  EXPECT_TRUE(e.glow);
  EXPECT_EQ(e.outlineSize, 3);

  ui::addOutline(text.get(), {1, 2, 3, 4}, 2);
  EXPECT_EQ(text->getLabel()->getEffects().outlineColor, (Color4B{1, 2, 3, 4}));
  EXPECT_EQ(text->getLabel()->getEffects().outlineSize, 2);
  ui::addOutline(nullptr, {1, 2, 3, 4}, 2);  // ignored
}

// A text object that is no label, as an edit box is: font and colour, no effects.
class FakeEditBox : public engine::Node, public ui::TextTarget {
 public:
  static std::shared_ptr<FakeEditBox> create() { return engine::makeNode<FakeEditBox>(); }
  void setFontName(const std::string& f) override { font = f; }
  void setFontSize(double s) override { size = s; }
  std::string font;
  double size = 0;
};

TEST_F(FontStyleTest, OtherTextObjectsTakeFontSizeAndColourOnly) {
  auto box = FakeEditBox::create();
  FontStyle::applyStyle(box, FontStyle::COPY_1());
  EXPECT_EQ(box->font, FontNames::DEFAULT);
  EXPECT_EQ(box->size, 16);
  EXPECT_EQ(box->getColor(), (Color3B{255, 234, 0}));
  FontStyle::setBold(box.get(), true);  // nothing to outline: no effect, no failure

  auto plain = engine::Node::create();
  FontStyle::applyStyle(plain, FontStyle::ZH_2());
  EXPECT_EQ(plain->getColor(), (Color3B{246, 255, 0}));
  FontStyle::applyStyle(nullptr, FontStyle::ZH_2());  // ignored
  EXPECT_THROW(FontStyle::applyStyle(plain, nullptr), core::AssertionFailure);
}

TEST_F(FontStyleTest, EditBoxesTakeFontSizeAndNodeColourOnly) {
  t.root.emplace<engine::Director>();
  auto box = engine::ui::EditBox::create({200, 40});
  FontStyle::applyStyle(box, FontStyle::COPY_1());
  EXPECT_EQ(box->getFontName(), FontNames::DEFAULT);
  EXPECT_EQ(box->getFontSize(), 16);
  EXPECT_EQ(box->getColor(), (Color3B{255, 234, 0}));
  FontStyle::setFontNameAndSize(box.get(), FontNames::Euphemia);
  EXPECT_EQ(box->getFontName(), FontNames::Euphemia);
  EXPECT_EQ(box->getFontSize(), 16);
}

TEST_F(FontStyleTest, FontFileAndSizeAloneKeepTheSizeWhenNoneIsGiven) {
  auto label = Label::createWithTTF("x", "fonts/other.ttf", 31);
  FontStyle::setFontNameAndSize(label.get(), FontNames::Euphemia);
  EXPECT_EQ(label->getFontName(), FontNames::Euphemia);
  EXPECT_EQ(label->getFontSize(), 31);
  FontStyle::setFontNameAndSize(label.get());
  EXPECT_EQ(label->getFontName(), FontNames::HEITI);
  FontStyle::setFontNameAndSize(label.get(), FontNames::DEFAULT, 12);
  EXPECT_EQ(label->getFontSize(), 12);

  auto box = FakeEditBox::create();
  FontStyle::setFontNameAndSize(box.get(), FontNames::Euphemia, 14);
  EXPECT_EQ(box->font, FontNames::Euphemia);
  EXPECT_EQ(box->size, 14);
}

TEST_F(FontStyleTest, BoldOutlinesInTheLabelsOwnColourAndOffRemovesEveryEffect) {
  auto label = Label::createWithTTF("x", FontNames::Euphemia.data(), 21);
  label->setColor({10, 20, 30});
  label->enableGlow({1, 1, 1, 255});
  FontStyle::setBold(label.get(), true);
  EXPECT_EQ(label->getEffects().outlineColor, (Color4B{10, 20, 30, 255}));
  EXPECT_EQ(label->getEffects().outlineSize, 1);
  EXPECT_EQ(label->getFontSize(), 21);
  EXPECT_EQ(label->getFontName(), FontNames::Euphemia);
  FontStyle::setBold(label.get(), false);
  EXPECT_FALSE(label->getEffects().outline || label->getEffects().glow);

  auto text = engine::ui::Text::create("x", FontNames::DEFAULT.data(), 18);
  text->setColor({5, 6, 7});
  FontStyle::setBold(text.get(), true);
  EXPECT_EQ(text->getLabel()->getEffects().outlineColor, (Color4B{5, 6, 7, 255}));
}

TEST_F(FontStyleTest, StyleTagMarkup) {
  EXPECT_EQ(FontStyle::getRichText("Hi", {255, 0, 0}, 18), "[style=255,0,0,18]Hi");
  EXPECT_EQ(FontStyle::getRichText("x", {1, 2, 3}, 20), "[style=1,2,3,20]x");
}

}  // namespace

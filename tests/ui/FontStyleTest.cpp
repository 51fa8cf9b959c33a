// Style records, the named styles and how each label kind takes a style.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Assert.h"
#include "core/Value.h"
#include "display/FontStyle.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/Text.h"
#include "support/TestRoot.h"

namespace {

using display::FontNames;
using display::FontStyle;
using engine::Color3B;
using engine::Color4B;
using engine::Label;

// One row of the expected table. The flags default to false, so a plain style lists only name,
// colour, size and font. There is no shadow column because the test that walks the table expects
// shadow to be off for every row. The colour parts are int here and are narrowed to bytes where
// they are compared.
struct Expected {
  const char* name;
  int r, g, b, size;
  std::string_view font;
  bool bold = false, glow = false, outline = false;
};

// Short names for the two fonts the table uses, so that each style fits on one line.
constexpr std::string_view D = FontNames::DEFAULT;
constexpr std::string_view E = FontNames::Euphemia;

// Every named style, in the order the client makes them.
const Expected kNamed[] = {
    {"ZH_1", 255, 241, 158, 18, D},
    {"ZH_1_B", 255, 241, 158, 18, D, true, false, false},
    {"ZH_2", 246, 255, 0, 15, D},
    {"ZH_3", 255, 174, 1, 24, D},
    {"ZH_4", 173, 44, 0, 22, D},
    {"ZH_5", 255, 221, 179, 24, D},
    {"ZH_6", 96, 47, 20, 22, D},
    {"ZH_7", 255, 239, 49, 24, D},
    {"ZH_8", 107, 44, 73, 20, D},
    {"ZH_9", 255, 221, 179, 26, D},
    {"ZH_10", 232, 161, 97, 24, D},
    {"ZH_11", 233, 162, 7, 26, D},
    {"ZH_12", 255, 255, 157, 23, D},
    {"JJ_1", 225, 213, 44, 20, D},
    {"JJ_2", 225, 225, 225, 18, D},
    {"JJ_3", 232, 161, 97, 18, D},
    {"JJ_4", 225, 0, 4, 20, D},
    {"JJ_5", 225, 221, 176, 18, D},
    {"JJ_6", 0, 224, 244, 20, D},
    {"JJ_7", 84, 255, 0, 18, D},
    {"DLGG_1", 119, 59, 15, 20, D},
    {"DLGG_2", 255, 68, 68, 20, D},
    {"DLGG_3", 34, 187, 0, 20, D},
    {"DLGG_4", 0, 153, 238, 20, D},
    {"ZH_P1", 225, 225, 225, 22, D},
    {"ZH_P2", 246, 225, 0, 22, D},
    {"ZH_P3", 72, 225, 249, 22, D},
    {"ZH_P4", 49, 225, 22, 22, D},
    {"ZH_P5", 246, 225, 0, 24, D},
    {"ZH_P6", 49, 225, 22, 22, D},
    {"EN_1", 255, 246, 0, 18, E},
    {"EN_2", 255, 174, 1, 24, E},
    {"EN_3", 43, 253, 38, 16, E},
    {"EN_4", 214, 44, 49, 22, D},
    {"EN_5", 255, 238, 144, 16, E},
    {"EN_6", 26, 116, 171, 20, D},
    {"EN_7", 255, 155, 221, 16, E},
    {"EN_8", 252, 251, 181, 13, D},
    {"EN_9", 121, 231, 255, 16, E},
    {"EN_10", 255, 255, 255, 18, E},
    {"GUT_1", 255, 223, 43, 32, D},
    {"GUT_2", 0, 0, 0, 14, D},
    {"GUT_3", 255, 0, 0, 16, D},
    {"GUT_4", 0, 255, 0, 18, D},
    {"GUT_5", 255, 255, 0, 20, D},
    {"GUT_6", 0, 0, 255, 22, D},
    {"INDUCT_1", 255, 255, 0, 30, D},
    {"INDUCT_2", 255, 255, 255, 30, D},
    {"ITEM_1", 252, 255, 0, 22, D},
    {"ITEM_2", 255, 0, 0, 22, D},
    {"COPY_1", 255, 234, 0, 16, D, false, true, true},
    {"COPY_2", 255, 234, 0, 20, D, false, true, false},
    {"COPY_3", 255, 120, 0, 20, D, false, true, false},
    {"CHAT_0", 255, 162, 0, 16, D},
    {"CHAT_1", 0, 198, 255, 16, D},
    {"CHAT_2", 254, 251, 0, 16, D},
    {"CHAT_3", 255, 255, 255, 16, D},
    {"CHAT_4", 173, 254, 0, 16, D},
    {"CHAT_5", 0, 198, 255, 24, D},
    {"CHAT_6", 254, 251, 0, 24, D},
    {"CHAT_7", 255, 255, 255, 24, D},
    {"CHAT_8", 173, 254, 0, 24, D},
    {"CHAT_9", 255, 48, 0, 16, D},
    {"CHAT_10", 0, 56, 0, 16, D},
    {"CHAT_11", 0, 90, 255, 16, D},
    {"CHAT_12", 162, 0, 255, 16, D},
    {"CHAT_1_1", 255, 174, 1, 18, D},
    {"CHAT_1_2", 83, 34, 26, 18, D},
    {"CHAT_1_3", 0, 255, 240, 18, D},
    {"CHAT_1_4", 255, 48, 0, 18, D},
    {"CHAT_1_5", 173, 254, 0, 18, D},
    {"CHAT_1_6", 0, 56, 0, 18, D},
    {"CHAT_1_7", 0, 90, 255, 18, D},
    {"CHAT_1_8", 162, 0, 255, 18, D},
    {"CHAT_1_9", 255, 48, 0, 18, D},
    {"CHAT_1_10", 255, 255, 255, 18, D},
    {"TIP_1", 255, 255, 255, 16, D},
    {"TIP_C", 255, 255, 255, 18, D},
    {"TIP_C_1", 255, 0, 0, 18, D},
    {"TIP_T", 255, 218, 0, 24, D},
    {"TIP_T1", 255, 218, 0, 20, D},
    {"TIP_T2", 255, 218, 0, 18, D},
    {"TIP_S", 49, 255, 22, 22, D},
    {"TIP_R", 255, 0, 0, 18, D},
    {"TIP_Y", 255, 218, 0, 18, D},
    {"PAPER_W20", 225, 225, 225, 20, D},
    {"PAPER_Y20", 255, 218, 0, 20, D},
    {"SBM_Y22", 255, 174, 1, 22, D},
    {"SBM_B22", 148, 251, 65, 22, D},
    {"SBM_BLK", 255, 221, 179, 22, D},
    {"SBM_B18", 255, 221, 179, 18, D},
    {"SBM_RED", 255, 0, 0, 18, D},
    {"GG_NAME", 0, 246, 255, 22, D},
    {"GG_NORMAL", 255, 207, 138, 22, D},
    {"GG_WHITE", 255, 255, 255, 22, D},
    {"GG_GREEN", 78, 255, 0, 22, D},
    {"GG_BLUE", 0, 246, 255, 22, D},
    {"GG_PURPLE", 247, 179, 255, 22, D},
    {"GG_YELLOW", 246, 255, 14, 22, D},
    {"GLYPH_ATTR_NAME", 180, 254, 21, 25, D},
    {"GLYPH_ATTR_VALUE", 255, 240, 0, 25, D},
    {"GLYPH_ATTR_DESC", 225, 160, 77, 18, D},
    {"GLYPH_ATTR_E_20", 255, 220, 77, 18, D},
    {"GLYPH_ATTR_EXP", 180, 254, 21, 18, D},
    {"GLYPH_Q_1", 255, 255, 255, 16, D},
    {"GLYPH_Q_2", 24, 255, 0, 16, D},
    {"GLYPH_Q_3", 0, 222, 255, 16, D},
    {"GLYPH_Q_4", 246, 97, 255, 16, D},
    {"GLYPH_Q_5", 255, 234, 0, 16, D},
    {"GUILD_ONE", 0, 251, 255, 20, D},
    {"GUILD_TWO", 255, 245, 0, 20, D},
    {"GUILD_THREE", 255, 255, 255, 20, D},
    {"GUILD_FOUR", 161, 107, 60, 18, D},
    {"GUILD_1", 255, 0, 0, 18, D},
    {"GUILD_2", 0, 255, 0, 18, D},
    {"GUILD_3", 255, 255, 255, 18, D},
    {"GUILD_4", 255, 204, 144, 20, D},
    {"TRIAL_ONE", 255, 201, 167, 22, D},
    {"TRIAL_TWO", 255, 252, 1, 22, D},
    {"TRIAL_THREE", 255, 255, 255, 22, D},
    {"TRIAL_FOUR", 255, 0, 0, 22, D},
    {"TRIAL_1", 84, 255, 0, 22, D},
    {"TRIAL_2", 84, 255, 0, 18, D},
};

// Each test gets a fresh fixture object and therefore its own TestRoot, which lives until that
// test ends.
class FontStyleTest : public ::testing::Test {
 protected:
  testing_support::TestRoot t;
};

// Walks the table and the kit's own list in step, then looks each style up by name and compares
// every value.
TEST_F(FontStyleTest, NamedStylesHoldTheirValues) {
  // This has to be an ASSERT: the loop uses one index for both arrays, so differing lengths would
  // read past the end of the shorter one.
  ASSERT_EQ(std::size(kNamed), display::kNamedFontStyles.size());
  for (std::size_t i = 0; i < std::size(kNamed); ++i) {
    const Expected& e = kNamed[i];
    // Compares by position, so moving a style within the list fails here even if its values are
    // right. It stands before the trace because the message already shows both names.
    EXPECT_EQ(display::kNamedFontStyles[i].name, e.name);
    SCOPED_TRACE(e.name);
    display::FontStylePtr s = FontStyle::byName(e.name);
    // Stops the test before a null record is dereferenced below. The rows after a missing name are
    // then not checked.
    ASSERT_NE(s, nullptr);
    // The casts are needed because brace initialisation does not allow narrowing a non-constant
    // int to a byte. The parentheses around the colour keep the macro from splitting its arguments
    // at the commas inside the braces; the other colour checks need them for the same reason.
    EXPECT_EQ(s->fontColor, (Color3B{static_cast<std::uint8_t>(e.r), static_cast<std::uint8_t>(e.g),
                                     static_cast<std::uint8_t>(e.b)}));
    // The four-part colour repeats the three-part one with full alpha, so the two must not drift
    // apart.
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
  // The total is written out so that adding or dropping a named style has to be a deliberate
  // change here as well as in the table.
  ASSERT_EQ(display::kNamedFontStyles.size(), 123u);
  std::set<std::string_view> names;
  for (const display::NamedFontStyle& n : display::kNamedFontStyles) {
    // insert() reports false in second when the name is already in the set, which is how a
    // duplicate shows up.
    EXPECT_TRUE(names.insert(n.name).second) << n.name;
    EXPECT_NE(FontStyle::byName(n.name), nullptr) << n.name;
  }
  // These compare pointers, not values: the accessor and the lookup by name must hand out the very
  // same record. Three samples stand for the list.
  EXPECT_EQ(FontStyle::ZH_1(), FontStyle::byName("ZH_1"));
  EXPECT_EQ(FontStyle::GLYPH_ATTR_VALUE(), FontStyle::byName("GLYPH_ATTR_VALUE"));
  EXPECT_EQ(FontStyle::TRIAL_2(), FontStyle::byName("TRIAL_2"));
  // An unknown name gives null instead of failing, so callers of byName must check the result. The
  // next line shows that the lookup is case-sensitive.
  EXPECT_EQ(FontStyle::byName("ZH_13"), nullptr);
  EXPECT_EQ(FontStyle::byName("zh_1"), nullptr);
}

// Equality here is pointer identity. Leaving out the arguments means size 18, the default font and
// no flags, and the differently named font constants lead to the same record, so a different
// constant does not by itself make a different style.
TEST_F(FontStyleTest, EqualValuesShareOneRecordAndOnlyExactlyTrueSetsAFlag) {
  auto plain = FontStyle::get(255, 0, 0);
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, "fonts/default.ttf", false));
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, FontNames::HEITI, 1));  // 1 is not true
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, FontNames::HUAKANG, "yes"));
  // The flag may also arrive wrapped in a core::Value. A wrapped number 1 is treated like the
  // plain 1 above and leaves bold off; only a wrapped true, as below, sets it.
  EXPECT_EQ(plain, FontStyle::get(255, 0, 0, 18, FontNames::DEFAULT, core::Value(1)));
  EXPECT_FALSE(plain->bold);
  auto bold = FontStyle::get(255, 0, 0, 18, FontNames::DEFAULT, core::Value(true));
  EXPECT_TRUE(bold->bold);
  EXPECT_NE(bold, plain);
  // Both names stand for 49, 225, 22 at size 22, so they share a record. Changing a record reached
  // through one name would therefore change the other.
  EXPECT_EQ(FontStyle::ZH_P4(), FontStyle::ZH_P6());
  EXPECT_EQ(FontStyle::TIP_C(), FontStyle::CHAT_1_10());
  EXPECT_EQ(FontStyle::TIP_C(), FontStyle::GUILD_3());
  EXPECT_NE(FontStyle::ZH_5(), FontStyle::SBM_BLK());  // same colour, other size
  // A named style is the record get() gives for its values.
  EXPECT_EQ(FontStyle::COPY_1(),
            FontStyle::get(255, 234, 0, 16, FontNames::DEFAULT, false, false, true, true));
  EXPECT_EQ(FontStyle::EN_2(), FontStyle::get(255, 174, 1, 24, FontNames::Euphemia));
}

// The arguments run bold, shadow, glow, outline, but the key text runs bold, glow, shadow,
// outline. In the first case only shadow is true, and the true lands in the third place of the
// key; in the second, bold and glow fill the first two places.
TEST_F(FontStyleTest, ShadowAndGlowAreDistinctInTheKeyWhereGlowComesFirst) {
  EXPECT_EQ(display::FontStyleCache::key(1, 2, 3, 20, "f.ttf", false, true, false, false),
            "1_2_3_20_f.ttf_false_false_true_false");
  EXPECT_EQ(display::FontStyleCache::key(1, 2, 3, 20, "f.ttf", true, false, true, false),
            "1_2_3_20_f.ttf_true_true_false_false");
  auto shadow = FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, true, false);
  auto glow = FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, false, true);
  // Swapping the two flags must give two records; if the key confused them, the second call would
  // get the first one's style back.
  EXPECT_NE(shadow, glow);
  EXPECT_TRUE(shadow->shadow && !shadow->glow);
  EXPECT_TRUE(glow->glow && !glow->shadow);
}

TEST_F(FontStyleTest, StylingMakesNoNewRecordsAfterTheFirstUse) {
  display::FontStyleCache& cache = display::fontStyleCache();
  // Taken before any style is applied, yet it already covers the named styles: TIP_T and EN_1
  // below do not raise the count.
  const std::size_t records = cache.recordCount();
  // 123 names, fewer records: equal values are one.
  EXPECT_LT(records, 123u);
  auto label = Label::createWithTTF("x", "fonts/other.ttf", 10);
  FontStyle::applyStyle(label, FontStyle::TIP_T());
  FontStyle::applyStyle(label, FontStyle::EN_1());
  const std::size_t configs = cache.ttfConfigCount();
  // TIP_T uses the default font and EN_1 Euphemia, which makes two. The label's first font,
  // fonts/other.ttf, adds none, as it did not come through a style. The exact number relies on no
  // other font file having been cached before.
  EXPECT_EQ(configs, 2u);  // one per font file
  for (int i = 0; i < 5; ++i) {
    // Same font file as TIP_T but size 18 instead of 24, so this shows that the config cache goes
    // by file and not by size.
    FontStyle::applyStyle(label, FontStyle::get(1, 1, 1));
    FontStyle::applyStyle(label, FontStyle::EN_1());
  }
  EXPECT_EQ(cache.ttfConfigCount(), configs);
  // The one extra record is 1, 1, 1 at the default size and font, made in the first round and
  // found again in the other four.
  EXPECT_EQ(cache.recordCount(), records + 1);
  // The last style applied in the loop was EN_1, hence Euphemia at size 18.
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
  // A copy of the effects, so it must be read again after each applyStyle, as is done below.
  Label::Effects e = label->getEffects();
  EXPECT_TRUE(e.glow);
  EXPECT_EQ(e.glowColor, (Color4B{0, 0, 0, 255}));
  EXPECT_TRUE(e.outline);
  EXPECT_EQ(e.outlineColor, (Color4B{0, 0, 0, 255}));
  // The outline flag draws a black outline of size 3, while bold, tested next, is an outline of
  // size 1 in the font colour.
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
  // A label holds one outline colour and size, so bold and outline cannot both show. With both
  // flags set, the result is size 1 in 9, 8, 7 and not size 3 in black.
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

  // A style without flags must also clear the shadow left by the previous one, so a label can be
  // restyled freely.
  FontStyle::applyStyle(label, FontStyle::ZH_1());
  e = label->getEffects();
  EXPECT_FALSE(e.shadow || e.glow || e.outline);
}

// The style asks for shadow, glow and outline at once, to show that the last two are dropped
// without an error.
TEST_F(FontStyleTest, SystemFontLabelsTakeOnlyASofterShadow) {
  auto label = Label::createWithSystemFont("x", "Arial", 10);
  FontStyle::applyStyle(label,
                        FontStyle::get(1, 2, 3, 20, FontNames::DEFAULT, false, true, true, true));
  EXPECT_EQ(label->getFontName(), FontNames::DEFAULT);
  EXPECT_EQ(label->getFontSize(), 20);
  EXPECT_EQ(label->getColor(), (Color3B{1, 2, 3}));
  Label::Effects e = label->getEffects();
  EXPECT_TRUE(e.shadow);
  // 0.8 of 255 is 204, a little lighter than the 210 used for TrueType labels.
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

  // Replaces the outline of size 3 that COPY_1 set. The colour's own alpha, 4, is kept and not
  // forced to 255.
  display::addOutline(text.get(), {1, 2, 3, 4}, 2);
  EXPECT_EQ(text->getLabel()->getEffects().outlineColor, (Color4B{1, 2, 3, 4}));
  EXPECT_EQ(text->getLabel()->getEffects().outlineSize, 2);
  display::addOutline(nullptr, {1, 2, 3, 4}, 2);  // ignored
}

// A text object that is no label, as an edit box is: font and colour, no effects.
class FakeEditBox : public engine::Node, public display::TextTarget {
 public:
  static std::shared_ptr<FakeEditBox> create() { return engine::makeNode<FakeEditBox>(); }
  // The setters only record what they are given, so the test can read back exactly what applyStyle
  // passed on.
  void setFontName(const std::string& f) override { font = f; }
  void setFontSize(double s) override { size = s; }
  std::string font;
  double size = 0;
};

// COPY_1 is used because it carries glow and outline, which these targets have to pass over
// quietly.
TEST_F(FontStyleTest, OtherTextObjectsTakeFontSizeAndColourOnly) {
  auto box = FakeEditBox::create();
  FontStyle::applyStyle(box, FontStyle::COPY_1());
  EXPECT_EQ(box->font, FontNames::DEFAULT);
  EXPECT_EQ(box->size, 16);
  EXPECT_EQ(box->getColor(), (Color3B{255, 234, 0}));
  FontStyle::setBold(box.get(), true);  // nothing to outline: no effect, no failure

  // A bare node is not even a text target, so the colour is all it can take from a style.
  auto plain = engine::Node::create();
  FontStyle::applyStyle(plain, FontStyle::ZH_2());
  EXPECT_EQ(plain->getColor(), (Color3B{246, 255, 0}));
  FontStyle::applyStyle(nullptr, FontStyle::ZH_2());  // ignored
  // The two null cases differ: a missing target is skipped, but a missing style raises an
  // assertion failure.
  EXPECT_THROW(FontStyle::applyStyle(plain, nullptr), core::AssertionFailure);
}

TEST_F(FontStyleTest, EditBoxesTakeFontSizeAndNodeColourOnly) {
  // The director is placed in the root before the edit box is created; the other tests in this
  // fixture run without one.
  t.root.emplace<engine::Director>();
  auto box = engine::ui::EditBox::create({200, 40});
  FontStyle::applyStyle(box, FontStyle::COPY_1());
  EXPECT_EQ(box->getFontName(), FontNames::DEFAULT);
  EXPECT_EQ(box->getFontSize(), 16);
  EXPECT_EQ(box->getColor(), (Color3B{255, 234, 0}));
  // No size is given, so the 16 from COPY_1 has to survive the change of font.
  FontStyle::setFontNameAndSize(box.get(), FontNames::Euphemia);
  EXPECT_EQ(box->getFontName(), FontNames::Euphemia);
  EXPECT_EQ(box->getFontSize(), 16);
}

TEST_F(FontStyleTest, FontFileAndSizeAloneKeepTheSizeWhenNoneIsGiven) {
  // The unusual size 31 makes it plain that the size was kept and not reset to a default.
  auto label = Label::createWithTTF("x", "fonts/other.ttf", 31);
  FontStyle::setFontNameAndSize(label.get(), FontNames::Euphemia);
  EXPECT_EQ(label->getFontName(), FontNames::Euphemia);
  EXPECT_EQ(label->getFontSize(), 31);
  // With no font given either, the call falls back to HEITI. The label holds Euphemia at this
  // point, so the change is visible.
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
  // data() hands over a bare character pointer, which works only while the font constants are
  // null-terminated.
  auto label = Label::createWithTTF("x", FontNames::Euphemia.data(), 21);
  label->setColor({10, 20, 30});
  // Glow is switched on separately so that the later setBold(false) can be seen to remove it too.
  // Turning bold off is not limited to the outline, so effects set by other code must be enabled
  // again afterwards.
  label->enableGlow({1, 1, 1, 255});
  FontStyle::setBold(label.get(), true);
  // Bold takes the label's current colour, 10, 20, 30, at full alpha. Font file and size stay as
  // they were.
  EXPECT_EQ(label->getEffects().outlineColor, (Color4B{10, 20, 30, 255}));
  EXPECT_EQ(label->getEffects().outlineSize, 1);
  EXPECT_EQ(label->getFontSize(), 21);
  EXPECT_EQ(label->getFontName(), FontNames::Euphemia);
  FontStyle::setBold(label.get(), false);
  EXPECT_FALSE(label->getEffects().outline || label->getEffects().glow);

  // For a text widget the colour is set on the widget, but the outline has to be looked for on its
  // inner label.
  auto text = engine::ui::Text::create("x", FontNames::DEFAULT.data(), 18);
  text->setColor({5, 6, 7});
  FontStyle::setBold(text.get(), true);
  EXPECT_EQ(text->getLabel()->getEffects().outlineColor, (Color4B{5, 6, 7, 255}));
}

// The tag holds red, green, blue and size, separated by commas, and the text follows directly. No
// closing tag is written.
TEST_F(FontStyleTest, StyleTagMarkup) {
  EXPECT_EQ(FontStyle::getRichText("Hi", {255, 0, 0}, 18), "[style=255,0,0,18]Hi");
  EXPECT_EQ(FontStyle::getRichText("x", {1, 2, 3}, 20), "[style=1,2,3,20]x");
}

}  // namespace

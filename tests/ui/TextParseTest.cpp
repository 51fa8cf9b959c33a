// Server text placeholders: plain and rendered forms, rewards, dates, links; and the
// default ports they read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/Scene.h"
#include "server/StaticDataMgr.h"
#include "support/TestRoot.h"
#include "ui/RichText.h"
#include "ui/TextParse.h"
#include "ui/ports/CoinData.h"
#include "ui/ports/DesignLookup.h"
#include "ui/ports/ExpressionData.h"
#include "ui/ports/SystemUrl.h"

namespace {

using engine::RichElement;
using engine::RichTextRow;
using ui::TextParse;

// Names the tests choose, so they do not hang on the design tables.
class FakeDesign final : public ui::DesignLookup {
 public:
  std::optional<std::string> itemName(std::uint32_t id) const override {
    // The one known item. An empty optional stands for a missing design row, which the tests of
    // unnamed rewards rely on.
    if (id == 1001) return "铁剑";
    return std::nullopt;
  }
  std::optional<std::string> soldierName(std::uint32_t id) const override {
    if (id == 7) return "Hero";
    return std::nullopt;
  }
  std::optional<std::string> totemName(std::uint32_t) const override { return std::nullopt; }
  std::optional<std::string> templeGlyphName(std::uint32_t id) const override {
    if (id == 9) return "Rune";
    return std::nullopt;
  }
};

class TextParseTest : public ::testing::Test {
 protected:
  TextParseTest() {
    // UTC+8, the device's zone for the date and time placeholders.
    t.clock->setUtcOffsetMinutes(8 * 60);
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES "/xls"},
                                    std::filesystem::path());
    director = &t.root.emplace<engine::Director>();
    scene = engine::Scene::create();
    director->runWithScene(scene);
    director->getTextureCache().setImageSize(TextParse::kLinkButton, {40, 30});
  }

  // Called only by tests that need fixed names; the others keep the default lookup.
  void useFakeDesign() { t.root.install<ui::DesignLookup>(std::make_unique<FakeDesign>()); }

  // Collects the direct children that are text rows, in child order, and skips other nodes. The
  // tests read this as the order from top to bottom.
  static std::vector<std::shared_ptr<RichTextRow>> rows(const engine::Node& node) {
    std::vector<std::shared_ptr<RichTextRow>> out;
    for (const auto& c : node.getChildren()) {
      if (auto r = std::dynamic_pointer_cast<RichTextRow>(c)) out.push_back(r);
    }
    return out;
  }

  static std::vector<std::string> shownRows(const engine::Node& node) {
    std::vector<std::string> out;
    for (const auto& r : rows(node)) {
      std::string s;
      for (const RichElement& e : r->getElements()) {
        s += e.type == RichElement::Type::kText ? e.text : "#";
      }
      out.push_back(s);
    }
    return out;
  }

  static std::vector<engine::NodePtr> buttons(const engine::Node& node) {
    std::vector<engine::NodePtr> out;
    for (const auto& r : rows(node)) {
      for (const auto& c : r->getChildren()) {
        // Buttons are recognised by their local z-order of 5 alone; if the renderer used another
        // value, this would find none.
        if (c->getLocalZOrder() == 5) out.push_back(c);
      }
    }
    return out;
  }

  // Puts the parsed node on screen and taps a button.
  void tap(const ui::ParsedText& parsed, const engine::NodePtr& button) {
    // Added once only, so a test can tap several buttons of the same text. The node needs its
    // place in the scene before the button's centre is converted to world coordinates.
    if (!parsed.node->getParent()) {
      parsed.node->setPosition(100, 600);
      scene->addChild(parsed.node);
    }
    engine::Size s = button->getContentSize();
    director->injectTap(button->convertToWorldSpace({s.width / 2, s.height / 2}));
    director->tick(1.0 / 60);
  }

  std::vector<std::string> opened() {
    // The cast is unchecked and holds only while the logging port is the one in use; no test here
    // installs another.
    return static_cast<ui::LoggedSystemUrl&>(ui::systemUrl()).opened();
  }

  // Declared first and so destroyed last: the director pointer below refers to an object owned by
  // this root, and the scene is released before the root goes.
  testing_support::TestRoot t;
  engine::Director* director = nullptr;
  std::shared_ptr<engine::Scene> scene;
};

TEST_F(TextParseTest, ATextWithoutPlaceholdersComesBackUnchangedAndRenderedInJJ5) {
  // A closing brace without an opening one is ordinary text and stays.
  ui::ParsedText p = TextParse::custom_parse("你好, world}");
  EXPECT_EQ(p.plain, "你好, world}");
  auto r = rows(*p.node);
  ASSERT_EQ(r.size(), 1u);
  const RichElement& e = r[0]->getElements().at(0);
  EXPECT_EQ(e.text, "你好, world}");
  EXPECT_EQ(e.color, (engine::Color3B{225, 221, 176}));
  EXPECT_EQ(e.fontSize, 18);
  // Row gap 1 above the first row; the node's height is the text's.
  EXPECT_EQ(r[0]->getPositionY(), -19);
  EXPECT_EQ(p.node->getContentSize().height, 19);
}

TEST_F(TextParseTest, PlaceholdersWithoutAKnownKeyGiveTheirValueOrContent) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // The first colon ends the key and the rest is the value, so {a:b:c} gives b:c. Without a colon
  // the whole content is kept. A brace that is never closed is left as written, also after a
  // complete placeholder.
  const Case cases[] = {
      {"a{}b", "ab"},
      {"a{word}b", "awordb"},
      {"{a:b:c}", "b:c"},
      {"{name:张三}来了", "张三来了"},
      {"x{a{b}y", "xa{by"},  // no nesting: the content is "a{b"
      {"open { never closed", "open { never closed"},
      {"{x}{y", "x{y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui::ParsedText p = TextParse::custom_parse(c.text);
    EXPECT_EQ(p.plain, c.plain);
    std::string rendered;
    // Rows are joined so that the check does not depend on where the text wraps. Rendered and
    // plain forms must agree.
    for (const std::string& row : shownRows(*p.node)) rendered += row;
    EXPECT_EQ(rendered, c.plain);
  }
}

TEST_F(TextParseTest, DatesAndTimesReadTheDevicesZone) {
  // 1700000000 is 2023-11-14 22:13:20 UTC, the next morning in UTC+8.
  ui::ParsedText p = TextParse::custom_parse("{date:1700000000} {time:1700000000}");
  EXPECT_EQ(p.plain, "2023年11月15日 06:13:20");
  // A value that cannot be turned into a date is shown as it came. The next one consists of digits
  // but is the largest 64-bit number, far beyond any calendar date.
  EXPECT_EQ(TextParse::custom_parse("{date:soon}").plain, "soon");
  EXPECT_EQ(TextParse::custom_parse("{time:9223372036854775807}").plain, "9223372036854775807");
  EXPECT_EQ(TextParse::custom_parse("{date:}").plain, "");
  // One error line for each of the three values above that gave no date, the empty one included.
  EXPECT_EQ(t.printedOn("error").size(), 3u);
}

TEST_F(TextParseTest, CoinsNameTheirRewardAndAmount) {
  useFakeDesign();
  struct Case {
    const char* text;
    const char* plain;
  };
  // The value is three runs of digits split by %: kind, id and amount. For {coin:4%1001%2}, kind 4
  // looks up item 1001 and gives its name with ×2. Kind 3 has a name of its own and ignores the id
  // here, and kind 6 has none and falls back to its number. Leading zeros drop out, as 0500
  // becomes 500. Any other shape leaves the value as written.
  const Case cases[] = {
      {"{coin:3%0%500}", "钻石×500"},  {"{coin:4%1001%2}", "铁剑×2"},
      {"{coin:23%1001%1}", "铁剑×1"},  // equipment colours are items too
      {"{coin:5%7%1}", "Hero×1"},      {"{coin:17%9%3}", "Rune×3"},
      {"{coin:6%0%1}", "货币-6×1"},    {"{coin:3%%}", "钻石×0"},   // an empty run reads 0
      {"{coin:3%0%0500}", "钻石×500"}, {"{coin:3%500}", "3%500"},  // not three runs
      {"{coin:3%a%5}", "3%a%5"},                                   // not digits
      {"{coin:3%0%5%1}", "3%0%5%1"},                               // four runs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextParse::custom_parse(c.text).plain, c.plain);
  }
}

TEST_F(TextParseTest, ARewardWithoutADesignRowStaysAsWrittenWithAnErrorLine) {
  useFakeDesign();
  // Only the braces and the key are dropped; the value remains readable when no name is found, and
  // each failure prints one error line.
  EXPECT_EQ(TextParse::custom_parse("{coin:4%2002%1}").plain, "4%2002%1");
  EXPECT_EQ(TextParse::custom_parse("{coin:13%1%1}").plain, "13%1%1");
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST_F(TextParseTest, ALinkAfterTextStartsARowAndItsButtonOpensIt) {
  ui::ParsedText p = TextParse::custom_parse("请看{url:官网,https://example.com/news}谢谢");
  // Text stands before the link, so a break comes first; another follows the button. The tag ends
  // in send0, a number that refers to the link, not the address itself.
  EXPECT_EQ(p.markup,
            "[font=JJ_5]请看[br][font=JJ_5]官网:[font=CHAT_1_7]https://example.com/news"
            "[btn=image/ui/ChatUI/chatui_qianwan.png,前往,send0][br][font=JJ_5][font=JJ_5]谢谢");
  // The plain form has neither the row breaks nor the button's caption.
  EXPECT_EQ(p.plain, "请看官网:https://example.com/news谢谢");
  EXPECT_EQ(shownRows(*p.node),
            (std::vector<std::string>{"请看", "官网:https://example.com/news#", "谢谢"}));
  auto b = buttons(*p.node);
  ASSERT_EQ(b.size(), 1u);
  tap(p, b[0]);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/news"});
}

TEST_F(TextParseTest, ALinkAtTheStartOrAfterAnotherPlaceholderGetsNoBreakBefore) {
  ui::ParsedText first = TextParse::custom_parse("{url:a,http://x.cn}");
  EXPECT_EQ(first.markup.find("[br][font=JJ_5]a:"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests that the markup
  // begins with the link's label and no break.
  EXPECT_EQ(first.markup.rfind("[font=JJ_5][font=JJ_5]a:", 0), 0u);
  ui::ParsedText after = TextParse::custom_parse("{x}{url:a,http://x.cn}");
  EXPECT_EQ(after.markup.find("[br][font=JJ_5]a:"), std::string::npos);
  // The placeholder's x and the link share one row, although text is shown before the link.
  EXPECT_EQ(shownRows(*after.node).front(), "xa:http://x.cn#");
}

TEST_F(TextParseTest, TwoLinksOpenTheirOwnAddresses) {
  ui::ParsedText p =
      TextParse::custom_parse("{url:一,https://one.example}{url:二,https://two.example}");
  EXPECT_NE(p.markup.find(",前往,send0]"), std::string::npos);
  EXPECT_NE(p.markup.find(",前往,send1]"), std::string::npos);
  auto b = buttons(*p.node);
  ASSERT_EQ(b.size(), 2u);
  // Tapped in reverse order, so a button that merely opened the next address in line would fail.
  tap(p, b[1]);
  tap(p, b[0]);
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://two.example", "https://one.example"}));
  // A later text's links never reach an earlier text's buttons.
  ui::ParsedText later = TextParse::custom_parse("{url:三,https://three.example}");
  // Numbering starts at send0 again for every text, so this button shares its number with the
  // later text's link and still has to open its own address.
  tap(p, b[0]);
  EXPECT_EQ(opened().back(), "https://one.example");
}

TEST_F(TextParseTest, LinksAreNumberedInOrderOfAppearanceShownOrNot) {
  ui::ParsedText p =
      TextParse::custom_parse("{url:x,javascript:alert(1)}{url:二,https://two.example}");
  // The refused first link uses up number 0 although it gets no button, so the second keeps number
  // 1 and its own address.
  EXPECT_EQ(p.markup.find(",send0]"), std::string::npos);
  EXPECT_NE(p.markup.find(",前往,send1]"), std::string::npos);
  auto b = buttons(*p.node);
  ASSERT_EQ(b.size(), 1u);
  tap(p, b[0]);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://two.example"});
}

TEST_F(TextParseTest, OnlyWebAddressesBecomeButtons) {
  ui::ParsedText p = TextParse::custom_parse("{url:x,javascript:alert(1)}{url:nocomma}");
  EXPECT_TRUE(buttons(*p.node).empty());
  // Both refused links stay visible as text: the first as label and address, the second, which has
  // no comma, as its whole value. Each prints an error line.
  EXPECT_EQ(p.plain, "x:javascript:alert(1)nocomma");
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST_F(TextParseTest, MarkupInTheServersTextStaysText) {
  // Tag syntax appears both outside a placeholder and as a placeholder's value, since the two
  // reach the markup by different ways and both must come out as literal text.
  const char* text =
      "[btn=image/ui/ChatUI/chatui_qianwan.png,a,b,https://evil.example]"
      "{k:[image=image/ui/x.png]}";
  ui::ParsedText p = TextParse::custom_parse(text);
  EXPECT_EQ(p.plain,
            "[btn=image/ui/ChatUI/chatui_qianwan.png,a,b,https://evil.example]"
            "[image=image/ui/x.png]");
  EXPECT_TRUE(buttons(*p.node).empty());
  for (const auto& r : rows(*p.node)) {
    for (const RichElement& e : r->getElements()) EXPECT_EQ(e.type, RichElement::Type::kText);
  }
}

TEST_F(TextParseTest, LongTextsWrapAt380WithContinuationRowsIndentedBy1) {
  ui::ParsedText p = TextParse::custom_parse(std::string(50, 'a'));
  // 42 one-byte characters measure 378 below 380; the 43rd reaches 387.
  auto r = rows(*p.node);
  // The 50 letters split into 42 and 8. Two rows of 19 give the height of 38 below.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0]->getPositionX(), 0);
  EXPECT_EQ(r[1]->getPositionX(), 1);
  EXPECT_EQ(shownRows(*p.node)[0].size(), 42u);
  EXPECT_EQ(p.node->getContentSize().height, 38);
}

// --- the default ports -----------------------------------------------------------------

TEST_F(TextParseTest, DefaultCoinNamesAndDesignLookupsReadTheStore) {
  ui::CoinData& coins = ui::coinData();
  EXPECT_EQ(coins.getCoinName(1, 0), "金币");
  EXPECT_EQ(coins.getCoinName(11, 0), "体力");
  EXPECT_EQ(coins.getCoinName(18, 0), "勇气徽章");
  EXPECT_EQ(coins.getCoinName(28, 0), "日常任务积分");
  // Kinds without a name of their own get a fallback built from their number.
  EXPECT_EQ(coins.getCoinName(19, 0), "货币-19");
  EXPECT_EQ(coins.getCoinName(99, 0), "货币-99");
  // Without a store nothing is found; with one, rows are read from the tables.
  EXPECT_EQ(coins.getCoinName(4, 1001), std::nullopt);
  // Installed after coins was obtained, and the same reference finds rows from here on, so the
  // store is looked up at the time of the call and not kept from the start.
  t.root.emplace<server::StaticDataMgr>();
  EXPECT_EQ(coins.getCoinName(4, 1001), "Helm");
  // The store is present but has no such row, which gives the same empty result as having no
  // store.
  EXPECT_EQ(coins.getCoinName(4, 424242), std::nullopt);
  EXPECT_EQ(ui::designLookup().itemName(1051), "Badge");
}

TEST_F(TextParseTest, DefaultEmoticonTableKnowsNoKeyAndWebAddressCheck) {
  // The table itself is chat's; without it no tag draws an emoticon.
  const ui::ExpressionData& table = ui::expressionData();
  EXPECT_EQ(table.getNum("AM"), std::nullopt);
  EXPECT_EQ(table.getNum(""), std::nullopt);

  // Either web scheme is accepted, in upper or lower case, and a query may follow the path.
  for (const char* ok : {"http://a.cn", "https://a.cn/x?y=1", "HTTPS://A.CN"}) {
    EXPECT_TRUE(ui::isWebAddress(ok)) << ok;
  }
  // Refused for a missing host, another scheme, a space, no scheme at all or missing slashes.
  // Opening such an address returns false, and the final check shows that none reached the system
  // port.
  for (const char* no : {"", "http://", "https:///x", "ftp://a.cn", "javascript:alert(1)",
                         "file:///etc/passwd", "http://a.cn/ x", "//a.cn", "http:a.cn"}) {
    EXPECT_FALSE(ui::isWebAddress(no)) << no;
    EXPECT_FALSE(ui::openWebAddress(no));
  }
  EXPECT_TRUE(opened().empty());
}

}  // namespace

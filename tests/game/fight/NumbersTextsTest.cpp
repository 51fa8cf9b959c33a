// Floating numbers, bars, labels, floating texts and dropped items: which widget a record
// gets, what it shows, how it moves over its life and how the lists reuse and empty.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewFixture.h"
#include "game/fight/struct/FightRecords.h"
#include "trans/gen/Constants.h"

namespace fightview_test {
namespace {

namespace tc = trans::consts;
using Numbers = ViewWorld;
using Texts = ViewWorld;

// Builds a record that lives 1500 ms, from 1000 to 2500. The default might of 1 makes a common hp
// loss red; a test that wants the pink number must pass 0.
std::shared_ptr<f::NumberAnimation> hit(std::uint16_t type, std::uint16_t result, std::uint32_t value,
                                        std::uint16_t might = 1, std::uint32_t odd = 0) {
  auto r = std::make_shared<f::NumberAnimation>();
  r->fight_type = type;
  r->fight_result = result;
  r->orderTarget.fight_value = value;
  r->orderTarget.fight_might = might;
  r->odd_id = odd;
  r->startTime = 1000;
  r->endTime = 2500;
  return r;
}

TEST_F(Numbers, EachHitKindGetsItsNumber) {
  struct Case {
    std::uint16_t type, result, might;
    std::optional<v::FightNumber::Kind> kind;
  };
  // Might only separates red from pink here. A common hit with result 7 and the type 9 hit get no
  // number at all, so the record's pointer must stay null.
  const Case cases[] = {
      {tc::kFightCommon, tc::kFightDicHP, 1, v::FightNumber::kRed},
      {tc::kFightCommon, tc::kFightDicHP, 0, v::FightNumber::kPink},
      {tc::kFightCommon, tc::kFightAddHP, 1, v::FightNumber::kGreen},
      {tc::kFightCommon, 7, 1, std::nullopt},
      {tc::kFightCrit, tc::kFightAddHP, 1, v::FightNumber::kCritAdd},
      {tc::kFightCrit, tc::kFightDicHP, 1, v::FightNumber::kCrit},
      {tc::kFightParry, tc::kFightDicHP, 1, v::FightNumber::kParry},
      {tc::kFightDodge, 0, 1, v::FightNumber::kDodge},
      {9, tc::kFightDicHP, 1, std::nullopt},
  };
  auto layer = engine::Node::create();
  for (const Case& c : cases) {
    auto r = hit(c.type, c.result, 321, c.might);
    numbers.useRedNumber(*r, layer);
    // This has to be an ASSERT, because the lines below dereference the number whenever a kind is
    // expected.
    ASSERT_EQ(r->number != nullptr, c.kind.has_value()) << c.type << "/" << c.result;
    if (!c.kind) {
      numbers.unRedNumber(*r);  // nothing to give back
      continue;
    }
    auto n = std::static_pointer_cast<v::FightNumber>(r->number);
    EXPECT_EQ(n->kind, *c.kind);
    EXPECT_EQ(n->getParent(), layer);
    if (*c.kind != v::FightNumber::kDodge) {
      EXPECT_EQ(v::widgetText(n->value), "/321");
    }
    auto before = r->number;
    // A record can be passed in again while its number is live, so the call must not make a second
    // one. Both the pointer and the list size are checked, because a stray extra number would show
    // only in the list.
    numbers.useRedNumber(*r, layer);  // a second use keeps the one number
    EXPECT_EQ(r->number, before);
    EXPECT_EQ(numbers.numberList(*c.kind).size(), 1u);
    numbers.unRedNumber(*r);
    EXPECT_FALSE(r->number);
    // The local n keeps the widget alive after the record lets go of it, which is what allows its
    // parent to be checked here.
    EXPECT_FALSE(n->getParent());
    EXPECT_EQ(numbers.liveNumbers(), 0u);
  }
  // The streamed message is evaluated only when the check fails, so errors()[0] is not read from
  // an empty list.
  EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(Numbers, APinkNumberShowsItsStatusImageLeftOfTheDigits) {
  struct Case {
    std::uint32_t odd;
    std::string url;
  };
  // Only id 700 leads to an image. The other ids, including 0 for no status, still give a pink
  // number, but with an empty url and no image node.
  for (const Case& c : {Case{700, "image/skillname/buff/ranshao.png"}, Case{701, ""}, Case{0, ""}, Case{999, ""}}) {
    auto r = hit(tc::kFightCommon, tc::kFightDicHP, 40, 0, c.odd);
    numbers.useRedNumber(*r, nullptr);
    auto n = std::static_pointer_cast<v::FightNumber>(r->number);
    EXPECT_EQ(n->url, c.url) << c.odd;
    EXPECT_EQ(n->buffImage != nullptr, !c.url.empty());
    if (n->buffImage) {
      auto s = n->buffImage->getContentSize();
      // The expected place is computed from the image's own size, so the check holds for an image
      // of any size: one 40 wide and 20 high sits at (-40, 10).
      EXPECT_EQ(n->buffImage->getPosition(), engine::Vec2(-s.width, s.height / 2));
    }
    numbers.unRedNumber(*r);
  }
}

// The rows sit on and between frame borders. An elapsed 50 ms gives ceil(1) + 1 = frame 2, and 125
// ms gives ceil(2.5) + 1 = frame 4. The late rise is 6.25 per frame after frame 15: one step at
// frame 16, sixteen steps or 100 at frame 31.
TEST_F(Numbers, NumbersMoveByTheirTables) {
  struct Case {
    std::uint16_t type, result;
    double e, y, scale, opacity;
  };
  // The record runs 1500 ms: frame n = ceil(30 e / 1500) + 1; H = 150.
  const Case cases[] = {
      {tc::kFightCommon, tc::kFightDicHP, 0, 0, 1, 255},
      {tc::kFightCommon, tc::kFightDicHP, 125, 15, 2, 255},
      {tc::kFightCommon, tc::kFightDicHP, 250, 35, 1, 255},
      {tc::kFightCommon, tc::kFightDicHP, 875, 119, 1, 255},
      {tc::kFightCommon, tc::kFightDicHP, 1050, 203, 1, 0},
      {tc::kFightCrit, tc::kFightDicHP, 100, 50, 1.5, 255},
      {tc::kFightCrit, tc::kFightDicHP, 200, 50, 1.5, 255},
      {tc::kFightCrit, tc::kFightDicHP, 300, 50, 1, 255},
      {tc::kFightCrit, tc::kFightAddHP, 1350, 50, 1, 0},
      {tc::kFightCommon, tc::kFightAddHP, 50, 40, 1.16, 255},          // n = 2
      {tc::kFightCommon, tc::kFightAddHP, 700, 40, 1, 255},            // n = 15
      {tc::kFightCommon, tc::kFightAddHP, 750, 40 + 6.25, 1, 255},     // n = 16
      {tc::kFightParry, tc::kFightDicHP, 400, 0, 1.4 - 0.08 * 0, 255},  // n = 9
      {tc::kFightDodge, 0, 1500, 6.25 * 16, 1, 255},                   // n = 31
  };
  for (const Case& c : cases) {
    auto r = hit(c.type, c.result, 5);
    numbers.useRedNumber(*r, nullptr);
    auto n = std::static_pointer_cast<v::FightNumber>(r->number);
    // idle takes the absolute time, not the elapsed one, so the 125 ms row passes 1125. The
    // table's y is an offset from the base height 200, while x stays at the base.
    n->idle(r->startTime + c.e, *r, {100, 200});
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_NEAR(n->getPositionY(), 200 + c.y, 1e-9) << c.type << " at " << c.e;
    EXPECT_NEAR(n->getScale(), c.scale, 1e-9) << c.type << " at " << c.e;
    // Opacity is read from the inner layout, while position and scale are read from the number
    // itself.
    EXPECT_EQ(n->layout->getOpacity(), static_cast<int>(c.opacity)) << c.type << " at " << c.e;
    numbers.unRedNumber(*r);
  }
  // A record without length is at its end at once.
  auto r = hit(tc::kFightDodge, 0, 5);
  r->endTime = r->startTime;
  numbers.useRedNumber(*r, nullptr);
  std::static_pointer_cast<v::FightNumber>(r->number)->idle(r->startTime, *r, {0, 0});
  // 100 is the same end height as in the dodge row at 1500 ms, here from base 0. Dividing the
  // elapsed time by the zero length would give NaN, which fails this check.
  EXPECT_NEAR(r->number->getPositionY(), 100, 1e-9);
  numbers.unRedNumber(*r);
}

TEST_F(Numbers, BarsClampEaseAndKeepTheirLastValuesWhenReused) {
  auto bar = numbers.useNormalHpSecond();
  ASSERT_TRUE(bar->hpBar && bar->rageBar && bar->oddBg);
  bar->maxHp = 200;
  bar->hp = bar->lastHp = 50;
  // The second argument is a change, not a new value: 50 - 80 is held at 0, and 0 + 500 is then
  // held at maxHp, 200. lastHp stays at 50 through both calls, which the easing check below relies
  // on.
  bar->set_Hp(0, -80);
  EXPECT_EQ(bar->hp, 0);
  bar->set_Hp(0, 500);
  EXPECT_EQ(bar->hp, 200);
  bar->set_Rage(150);
  EXPECT_EQ(bar->rage, 100);
  bar->hp_update(0);
  // One update closes a quarter of the gap between the shown and the real hp: 50 moves to 87.5 on
  // the way to 200, so the bar reads 43.75 percent. Rage eases the same way, from 0 to 25 of 100.
  EXPECT_EQ(bar->lastHp, 200 + (50 - 200) * 0.75);
  EXPECT_DOUBLE_EQ(bar->hpBar->getPercent(), 100 * bar->lastHp / 200);
  EXPECT_DOUBLE_EQ(bar->rageBar->getPercent(), 25);
  bar->setOddBg(true);
  EXPECT_TRUE(bar->oddBg->isVisible());

  numbers.unNormalHp(bar);
  // A returned bar comes back as the same object with its old hp and status background still set.
  // Whoever takes a bar must therefore set these values again.
  auto again = numbers.useNormalHpSecond();
  EXPECT_EQ(again, bar);
  EXPECT_EQ(again->hp, 200);
  EXPECT_TRUE(again->oddBg->isVisible());
  EXPECT_NE(numbers.useNormalHpSecond(), bar);  // the only free one is taken

  auto single = numbers.useNormalHp();
  single->maxHp = 0;  // no hp at all: an empty bar, no division
  single->hp_update(0);
  EXPECT_EQ(single->hpBar->getPercent(), 0);
  // On this bar set_Rage leaves rage at 0, unlike on the one from useNormalHpSecond.
  single->set_Rage(50);
  EXPECT_EQ(single->rage, 0);
  // None of the bars taken since the reuse check was given back, so this also shows that the
  // release empties the lists of bars still in use.
  numbers.releaseAll();
  EXPECT_TRUE(numbers.normalHpList.empty() && numbers.normalHpSecondList.empty());
}

TEST_F(Numbers, TotemLabelsAreReusedByKind) {
  auto red = numbers.createTotemNumber("red");
  v::setWidgetText(red->number, "12");
  numbers.unTotemNumber(red);
  // A free red label is waiting at this point, but a white request must not take it, since reuse
  // goes by kind.
  EXPECT_EQ(numbers.createTotemNumber("white")->attr, "white");
  auto back = numbers.createTotemNumber("red");
  EXPECT_EQ(back, red);
  // Unlike the hp bars, a reused label is reset: the "12" written before its return is gone.
  EXPECT_EQ(v::widgetText(back->number), "0");
  // The red label is freed first so that the next request could have reused it. Only then does
  // getting a different label prove that unknown kinds skip the free ones.
  numbers.unTotemNumber(back);
  auto odd = numbers.createTotemNumber("purple");  // unknown kinds always make a new red label
  EXPECT_NE(odd, red);
  EXPECT_EQ(odd->attr, "red");

  auto white = numbers.createTotemNumber("white");
  white->setValue(0);
  EXPECT_FALSE(white->isVisible());
  white->setValue(3);
  EXPECT_TRUE(white->isVisible());
  EXPECT_EQ(v::widgetText(white->number), "3");
  white->idle({100, 60});
  // The label is centred in the given area and raised by 5. A label of 20 by 10 in 100 by 60 would
  // stand at (40, 30).
  EXPECT_EQ(white->getPosition(),
            engine::Vec2((100 - white->size.width) / 2, (60 - white->size.height) / 2 + 5));
  EXPECT_TRUE(errors().empty()) << errors()[0];
}

// Builds a text record that lives 1350 ms. Kinds that need a skill, a status, a value or a pair
// get it from the test afterwards.
std::shared_ptr<f::TextAnimation> text(int attr, double start = 0) {
  auto r = std::make_shared<f::TextAnimation>();
  r->attr = attr;
  r->startTime = start;
  r->endTime = start + 1350;
  return r;
}

TEST_F(Texts, EachKindMakesItsWidgetOnce) {
  auto layer = engine::Node::create();
  struct Case {
    int attr;
    std::string url;
  };
  // Kinds 0, 3, 6 and 7 each have a fixed image that needs nothing else from the record. The
  // unknown kind 42 falls back to the image of kind 7.
  for (const Case& c : {Case{0, "image/skillname/skill/juexing.png"}, Case{3, "image/skillname/skill/juexing_fail.png"},
                        Case{6, "image/skillname/buff/counterstrike_buffname.png"},
                        Case{7, "image/skillname/buff/reboundper_buff.png"},
                        Case{42, "image/skillname/buff/reboundper_buff.png"}}) {
    auto r = text(c.attr);
    texts.useText(*r, layer);
    auto before = r->text;
    texts.useText(*r, layer);
    auto widget = std::static_pointer_cast<v::FightTextWidget>(r->text);
    ASSERT_EQ(widget, before);
    EXPECT_EQ(widget->url, c.url);
    EXPECT_EQ(widget->getParent(), layer);
    EXPECT_EQ(texts.liveTexts(), 1u);
    texts.unText(*r);
    EXPECT_FALSE(r->text);
    EXPECT_EQ(texts.liveTexts(), 0u);
  }

  // Kind 1 takes its image from the skill. Skill 9002 yields no widget, so the record's text stays
  // null, and giving back such a record must do no harm.
  auto skill = text(1);
  skill->skill = server::findSkill(9001, 1);
  texts.useText(*skill, layer);
  EXPECT_EQ(std::static_pointer_cast<v::FightTextWidget>(skill->text)->url, "image/skillname/skill/huoyan.png");
  auto nameless = text(1);
  nameless->skill = server::findSkill(9002, 1);
  texts.useText(*nameless, layer);
  EXPECT_FALSE(nameless->text);
  texts.unText(*nameless);

  auto plain = text(5);
  plain->val = "闪避";
  texts.useText(*plain, layer);
  auto label = std::static_pointer_cast<v::FightTextWidget>(plain->text)->label;
  EXPECT_EQ(label->getString(), "闪避");
  EXPECT_EQ(label->getTextColor().b, 2);
  EXPECT_EQ(label->getTextColor().r, 255);
}

TEST_F(Texts, BonusTextsWriteTheirAmountInItsShortestForm) {
  struct Case {
    double effect, amount;
    std::string shown;
  };
  // Effect 11 is stored in hundredths of a percent: 1550 / 100 shows as 15.5, and 1500 as 15
  // without a trailing ".0". Effect 12 shows its amount as it is. The unknown effect 99 still gets
  // a widget, only with an empty label.
  for (const Case& c : {Case{11, 1550, "攻击+15.5%"}, Case{11, 1500, "攻击+15%"}, Case{12, 30, "速度+30"}, Case{99, 30, ""}}) {
    auto r = text(4);
    r->s2 = server::Pair{c.effect, c.amount};
    texts.useText(*r, nullptr);
    EXPECT_EQ(std::static_pointer_cast<v::FightTextWidget>(r->text)->label->getString(), c.shown);
    texts.unText(*r);
  }
}

TEST_F(Texts, BuffNamesTakeTheirImageFieldAndShowStacksBesideIt) {
  trans::SFightOdd three;
  three.now_count = 3;
  trans::SFightOdd one;
  one.now_count = 1;
  struct Case {
    double odd;
    std::string val;
    std::optional<trans::SFightOdd> state;
    std::string url;
    int labelKind;  // 0: no count shown
  };
  // An empty val picks the default image, while a val names the field to read, which is why 700
  // appears with two urls. A count of 1 shows no label. Status 701 has no image, so not even its
  // three stacks produce a widget.
  const Case cases[] = {
      {700, "", three, "image/skillname/buff/ranshao.png", 1},
      {700, "buffeffectname", one, "image/skillname/buff/ranshao_fx.png", 0},
      {702, "", three, "image/skillname/buff/hudun.png", 2},
      {701, "", three, "", 0},
  };
  for (const Case& c : cases) {
    auto r = text(2);
    r->odd = server::findOdd(c.odd, 1);
    r->val = c.val;
    r->fightOdd = c.state;
    texts.useText(*r, nullptr);
    if (c.url.empty()) {
      EXPECT_FALSE(r->text);
      continue;
    }
    auto widget = std::static_pointer_cast<v::FightTextWidget>(r->text);
    EXPECT_EQ(widget->url, c.url);
    EXPECT_EQ(widget->number != nullptr, c.labelKind != 0);
    if (widget->number) {
      EXPECT_EQ(widget->number->attr, c.labelKind == 1 ? "layer1" : "layer2");
      EXPECT_EQ(v::widgetText(widget->number->number), "/3");
      // The label starts from the image's right edge plus a quarter of its own width: an image 80
      // wide with a label 20 wide gives x = 85.
      EXPECT_EQ(widget->number->getPositionX(), widget->size.width + widget->number->size.width / 4);
    }
    // Taken before unText, because that call clears the record's text and with it the way to reach
    // the label.
    auto label = widget->number;
    texts.unText(*r);
    if (label) {
      EXPECT_FALSE(label->use);  // free for the next buff
    }
  }
  // Only the first row needs a label of this kind. It was given back, yet it is still listed,
  // because returning a label marks it free and does not remove it.
  EXPECT_EQ(numbers.buffNumberLayer1List.size(), 1u);
}

TEST_F(Texts, TextsMoveByTheirTables) {
  struct Case {
    int attr;
    bool mirrored;
    double e, dx, dy, scale, opacity;
  };
  // Mirroring flips only the sideways move, 82 to -82. For kind 6 the end phase starts at 1000 and
  // spans 225 ms: at 1045 a fifth has passed, so scale is 1.2 and opacity 255 * 0.8 = 204. At 1300
  // the scale has grown past 2, while opacity is held at 0.
  const Case cases[] = {
      {5, false, 100, 0, 12, 1, 127},     {5, false, 1000, 0, 71, 1, 255},   {5, false, 1350, 0, 93, 1, 255},
      {1, false, 1350, 82, 0, 1, 255},    {1, true, 1350, -82, 0, 1, 255},   {1, true, 225, -30, 0, 1, 255},
      {6, false, 100, 0, 0, 1.5, 127},    {6, false, 1045, 0, 0, 1.2, 204},  {6, false, 1225, 0, 0, 2, 0},
      {6, false, 1300, 0, 0, 1 + 300.0 / 225, 0},
  };
  for (const Case& c : cases) {
    auto r = text(c.attr, 500);
    // Without a skill kind 1 would get no widget, and the idle call below would go through a null
    // pointer.
    if (c.attr == 1) r->skill = server::findSkill(9001, 1);
    r->val = "x";
    texts.useText(*r, nullptr);
    auto widget = std::static_pointer_cast<v::FightTextWidget>(r->text);
    // The record starts at 500 and not 0, so a mover that forgot to subtract the start time would
    // fail these rows.
    widget->idle(500 + c.e, *r, {300, 400}, c.mirrored);
    EXPECT_NEAR(widget->getPositionX(), 300 + c.dx, 1e-9) << c.attr << " at " << c.e;
    EXPECT_NEAR(widget->getPositionY(), 400 + c.dy, 1e-9) << c.attr << " at " << c.e;
    EXPECT_NEAR(widget->getScale(), c.scale, 1e-9) << c.attr << " at " << c.e;
    EXPECT_EQ(widget->getOpacity(), static_cast<int>(c.opacity)) << c.attr << " at " << c.e;
    texts.unText(*r);
  }
}

TEST_F(Texts, DroppedItemsLeaveTheScreenButStayListedUntilReleased) {
  trans::S3UInt32 coin;
  coin.cate = 1;
  coin.objid = 0;
  coin.val = 5;
  auto item = texts.useItemReward(coin);
  EXPECT_EQ(item->getScale(), 0.65);
  EXPECT_EQ(item->coin.val, 5u);
  // The reward node wraps an inner item node as its child. The scale of 0.65 is set on the wrapper
  // and so shrinks the item with it.
  EXPECT_EQ(item->item->getParent().get(), item.get());
  auto layer = engine::Node::create();
  layer->addChild(item);
  f::DropAnimation drop;
  drop.itemView = item;
  // Giving the item back does three things: it clears the drop's pointer, takes the sprite off its
  // layer and marks it free. The list entry remains, as the size check below shows.
  texts.unItemReward(drop);
  EXPECT_FALSE(drop.itemView);
  EXPECT_FALSE(item->getParent());
  EXPECT_FALSE(item->use);
  texts.unItemReward(drop);  // no sprite: nothing
  EXPECT_EQ(texts.itemRewardList.size(), 1u);
  texts.releaseReward();
  EXPECT_TRUE(texts.itemRewardList.empty());
  // The local pointer keeps the wrapper alive after the list is emptied, so this can check that
  // the release also dropped the inner item.
  EXPECT_FALSE(item->item);
}

}  // namespace
}  // namespace fightview_test

// Placards: routing by flag, the marquee queue's order, the notices' 15 s each on the
// shared timer, and the logout.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "core/EventMgr.h"
#include "game/paoma/PaomaData.h"

namespace {

using game::PaomaData;
namespace c = trans::consts;

// Called with the text alone, it builds an unordered placard for the marquee; a test names the
// order or flag only when queue position or routing matters.
trans::PRSystemPlacard placard(std::string text, std::uint8_t order = 0,
                               std::uint8_t flag = c::kPlacardFlagScene) {
  trans::PRSystemPlacard p;
  p.text = std::move(text);
  p.placard_order = order;
  p.flag = flag;
  return p;
}

struct PaomaDataTest : player_test::PlayerFixture {
  PaomaDataTest() {
    game::registerFeature(t.root, "chat");
    game::registerFeature(t.root, "paoma");
    loginWith(account());
    paoma = &game::paomaData();
  }
  // The queue keeps each text with the kFont prefix already in front, so this cuts the prefix by
  // length: "[font=GG_NAME]urgent" reads back as "urgent". substr throws on an entry shorter than
  // the prefix.
  std::vector<std::string> queued() const {
    std::vector<std::string> out;
    for (const auto& p : paoma->queue()) out.push_back(p.text.substr(std::string(PaomaData::kFont).size()));
    return out;
  }
  PaomaData* paoma = nullptr;
};

TEST_F(PaomaDataTest, PlacardsAreRoutedByTheirFlag) {
  link->deliver(placard("scene #1 "));
  link->deliver(placard("gm [b]", 0, c::kPlacardFlagGM));
  link->deliver(placard("neither", 0, c::kPlacardFlagChat));
  ASSERT_EQ(paoma->getData().size(), 1u);
  // The marquee's text gets the font prefix, and "#1 " becomes "[exp=AM]" with its trailing space
  // taken along. The GM text below stays as it was sent.
  EXPECT_EQ(paoma->getData()[0].text, "[font=GG_NAME]scene [exp=AM]");
  ASSERT_EQ(paoma->getChatData().size(), 1u);
  EXPECT_EQ(paoma->getChatData()[0].text, "gm [b]");
  EXPECT_EQ(paoma->queue().size(), 1u);
}

TEST_F(PaomaDataTest, OrderedPlacardsGoRightBehindTheOneShown) {
  paoma->receiveData(placard("a"));
  paoma->receiveData(placard("b"));
  paoma->receiveData(placard("c"));
  paoma->receiveData(placard("urgent", 1));
  EXPECT_EQ(queued(), (std::vector<std::string>{"a", "urgent", "b", "c"}));
  // Dropping the front entry and refreshing the shown one are separate steps; after both, "urgent"
  // has moved up from second place.
  paoma->reduceData();
  paoma->setShowData();
  EXPECT_EQ(paoma->getData()[0].text, "[font=GG_NAME]urgent");
  paoma->clear();
  paoma->receiveData(placard("first", 2));  // nothing shown: it goes first
  EXPECT_EQ(queued(), std::vector<std::string>{"first"});
}

TEST_F(PaomaDataTest, EachNoticeStandsFifteenSecondsOfAddedFrameTime) {
  EXPECT_EQ(paoma->addTime(1), PaomaData::kNone);
  paoma->ChatData(placard("one", 0, c::kPlacardFlagGM));
  paoma->ChatData(placard("two", 0, c::kPlacardFlagGM));
  int answer = 0;
  // 29 steps of 0.5 s reach 14.5 s and still stand; the 30th reaches 15 s and ends the notice. The
  // second added above, with no notice waiting, therefore did not count.
  int frames = 0;
  while ((answer = paoma->addTime(0.5)) == PaomaData::kStands) ++frames;
  EXPECT_EQ(answer, PaomaData::kNext);
  EXPECT_EQ(frames, 29);
  EXPECT_EQ(paoma->getChatData().front().text, "two");
  paoma->addTime(7.5);  // two boards add their own frames to the one timer
  // The two halves make 15 s, and as "two" was the last notice the answer is kNone, not kNext.
  EXPECT_EQ(paoma->addTime(7.5), PaomaData::kNone);
  EXPECT_TRUE(paoma->getChatData().empty());
}

TEST_F(PaomaDataTest, LogoutClearsEveryPlacard) {
  paoma->receiveData(placard("a"));
  paoma->ChatData(placard("gm", 0, c::kPlacardFlagGM));
  // The event does the clearing here, without a call to clear().
  core::eventMgr().dispatch("UserLogout");
  EXPECT_TRUE(paoma->getData().empty());
  EXPECT_TRUE(paoma->queue().empty());
  EXPECT_TRUE(paoma->getChatData().empty());
}

}  // namespace

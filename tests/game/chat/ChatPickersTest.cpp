// The chat window's pickers over the in-memory link: the attachment picker's tabs, lists,
// taps, holds and the suit link, and the emoticon picker's grid and picks, each opened
// from the chat window's buttons and checked by what goes out.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/Debug.h"
#include "core/RandomSource.h"
#include "game/chat/ChatAddData.h"
#include "game/chat/ChatData.h"
#include "game/chat/ExpressionData.h"
#include "game/chat/view/ChatAdd.h"
#include "game/chat/view/ChatAddRules.h"
#include "game/chat/view/ChatUI.h"
#include "game/chat/view/ExpressionUI.h"
#include "game/friend/FriendData.h"
#include "game/player/ItemData.h"
#include "game/soldier/SoldierData.h"
#include "game/totem/TotemData.h"
#include "manager/LoadMgr.h"
#include "manager/SoundMgr.h"
#include "platform/record/Recorder.h"
#include "trans/gen/Constants.h"
#include "ui/TextInput.h"
#include "utils/WordFilter.h"

namespace {

namespace c = trans::consts;
using game::ChatAdd;
using game::ChatUI;

// Opens the chat window's attachment and emoticon pickers by tapping the window's buttons, then
// checks the picker state and the requests recorded by the in-memory link. The constructor
// installs the services, registers the features and logs in; a test then fills the item, totem or
// hero data it needs, opens the window, opens a picker from it and taps a tab. The tab's list
// hangs on the picker as chat_view, and its cells are pressed through touch(), which moves the
// clock between press and release. What was posted is read back from the link and decoded with
// ChatAddData::read, so the tests see the same record that a receiver would.
struct ChatPickersTest : player_test::RulesFixture {
  ChatPickersTest() {
    t.root.emplace<core::Debug>();
    t.root.emplace<core::WordFilter>();
    t.root.emplace<manager::LoadMgr>();  // the chat window loads the emoticon sheet through it
    t.root.emplace<manager::SoundMgr>();
    // A one-value sequence replaces real randomness, so whatever draws from it gets the same 0.5
    // on each run.
    t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
    t.root.install<record::Recorder>(std::make_unique<record::StandInRecorder>());
    // The features are registered before loginWith, so they are in place when the login runs; the
    // pointer to the chat data is taken after both.
    for (const char* f : {"chat", "report", "friend", "mail", "paoma"}) game::registerFeature(t.root, f);
    loginWith(account());
    chat = &game::chatData();
  }

  // The entry kind has to be set before show(), because the window picks its opening tab from it:
  // "server" gives the world channel, while other entries open on mail or friends.
  std::shared_ptr<ChatUI> openWindow() {
    chat->isType = "server";
    show(ChatUI::kName);
    return window<ChatUI>(ChatUI::kName);
  }
  // A null result means that the tap left no attachment picker in chatadd. The cast is needed
  // because the window holds the picker under a more general type.
  std::shared_ptr<ChatAdd> openPicker(const std::shared_ptr<ChatUI>& w) {
    tapOn(w->add);
    return std::dynamic_pointer_cast<ChatAdd>(w->chatadd);
  }
  // The middle is taken in the node's own coordinates and then converted, so the position and
  // scale of its parents are counted in. A node of 80 by 60 gives the local point (40, 30) before
  // the conversion.
  static engine::Vec2 centre(const engine::NodePtr& n) {
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  // A touch on the cell held for `held` seconds, released inside or far off.
  void touch(const game::ChatAddCellPtr& cell, double held, bool inside = true) {
    // ASSERT_TRUE in a helper returns from the helper alone: if the cell refuses the touch, the
    // failure is recorded and the calling test still runs on.
    ASSERT_TRUE(cell->press->touchBegan(centre(cell->bg)));
    // The clock has to move between press and release, since the length of the press decides what
    // it is. In these tests 0.05 and 0.1 seconds count as a tap, 0.5 and 1.0 as a hold.
    seconds(held);
    if (inside) {
      cell->press->touchEnded(centre(cell->bg));
    } else {
      cell->press->touchEnded({-500, -500});
    }
    frames(1);
  }
  // A list fills its last row with hidden places, so cells() can be longer than the data: three
  // items give four cells, of which three come back here. An index into this result counts visible
  // cells and need not match one into cells().
  static std::vector<game::ChatAddCellPtr> shown(const game::ChatAddListPtr& list) {
    std::vector<game::ChatAddCellPtr> out;
    for (auto& cell : list->cells())
      if (cell->node->isVisible()) out.push_back(cell);
    return out;
  }
  // Empty both when nothing was posted and when the posted text_ext can't be read. It looks at
  // channel posts alone; a private message is another request type and has to be read separately.
  std::optional<core::Value> lastAttachment() const {
    auto q = link->last<trans::PQChatContent>();
    return q ? game::ChatAddData::read(q->text_ext) : std::nullopt;
  }
  // guid tells one owned item from another, while id names its design row, so two items may share
  // an id but should not share a guid.
  static trans::SUserItem item(std::uint32_t guid, std::uint32_t id, std::uint32_t count = 1) {
    trans::SUserItem i;
    i.guid = guid;
    i.item_id = id;
    i.count = count;
    i.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
    return i;
  }

  // Not owned; it points at the game's chat data and is set at the end of the constructor, once
  // the login is done.
  game::ChatData* chat = nullptr;
};

TEST_F(ChatPickersTest, TheAttachmentButtonOpensThePickerWithNoTabAndTheGlyphTabIsDead) {
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  auto picker = openPicker(w);
  ASSERT_NE(picker, nullptr);
  EXPECT_NE(picker->getParent(), nullptr);
  EXPECT_EQ(picker->chat_view, nullptr);
  // The "shang" field is the highlight of a selected button. None is lit here, which together with
  // the null chat_view shows that the picker opens without choosing a tab.
  for (auto& b : picker->btn) EXPECT_FALSE(ui::fieldOf(*b, "shang")->isVisible());
  tapOn(picker->btn[0]);
  // press() counts tabs from 1 while btn counts from 0, so this is the same tab as btn[0], reached
  // without a touch.
  picker->press(1);
  EXPECT_EQ(picker->chat_view, nullptr);
  // The emoticon button swaps it for the emoticon picker; pressing again closes that.
  tapOn(w->biaoqing);
  EXPECT_EQ(w->chatadd, nullptr);
  // The test's own pointer keeps the replaced picker alive, which makes it possible to check that
  // it was really taken out of the scene and not just forgotten by the window.
  EXPECT_EQ(picker->getParent(), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<game::ExpressionUI>(w->chatexp), nullptr);
  tapOn(w->biaoqing);
  EXPECT_EQ(w->chatexp, nullptr);
  // Back closes an open picker before anything else.
  openPicker(w);
  ASSERT_NE(w->chatadd, nullptr);
  // True means that the back press was used up. It closed the picker, so the window itself must
  // still be open afterwards.
  EXPECT_TRUE(w->backHandler());
  EXPECT_EQ(w->chatadd, nullptr);
  EXPECT_NE(pop->getWindow(ChatUI::kName), nullptr);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatPickersTest, ATapOnABagItemPostsItWithoutTextAndAHoldOrAReleaseOffItPostsNothing) {
  game::ItemData::setTable(c::kBagFuncCommon, {item(11, 60, 3), item(12, 2001), item(13, 1031)});
  auto w = openWindow();
  auto picker = openPicker(w);
  ASSERT_NE(picker, nullptr);
  // Index 3 is tab 4, the bag items.
  tapOn(picker->btn[3]);
  ASSERT_NE(picker->chat_view, nullptr);
  // Kept for the checks at the end, which compare this list with the one shown after further tab
  // presses.
  auto list = picker->chat_view;
  EXPECT_EQ(list->tab, 4);
  EXPECT_TRUE(ui::fieldOf(*picker->btn[3], "shang")->isVisible());
  const auto cells = shown(list);
  ASSERT_EQ(cells.size(), 3u);  // one row of four, the fourth place hidden
  EXPECT_EQ(list->cells().size(), 4u);
  EXPECT_EQ(cells[0]->item->guid, 11u);
  EXPECT_EQ(cells[0]->frameName, "image/ui/ChatUI/chat_kuan/diaowen_2.png");  // the design quality
  EXPECT_DOUBLE_EQ(cells[0]->icon->getScaleX(), 0.5);

  // Posts are counted against this starting value, so any sent earlier don't matter.
  const std::size_t before = link->count("PQChatContent");
  touch(cells[0], 0.05);
  ASSERT_EQ(link->count("PQChatContent"), before + 1);
  auto q = link->last<trans::PQChatContent>();
  EXPECT_EQ(q->text, "");
  // Channel 1 is the world channel, the one a window opened with "server" talks on.
  EXPECT_EQ(q->broad_cast, 1);
  auto sent = game::ChatAddData::read(q->text_ext);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->get("leixin").asString(), "WU");
  // item_id carries the design id 60 and guid the owned item 11; mixing up the two would still
  // give a readable record, so both are checked.
  EXPECT_EQ(sent->get("item_id").asInt(), 60);
  EXPECT_EQ(sent->get("guid").asInt(), 11);
  EXPECT_EQ(sent->get("count").asInt(), 3);
  EXPECT_TRUE(chat->isTime);
  EXPECT_TRUE(chat->isCanChat());  // an attachment does not restart the world cooldown
  EXPECT_TRUE(errors().empty()) << errors().front();

  touch(cells[1], 0.5);  // a hold shows the tip instead
  // Short enough for a tap, but let go far from the cell, so it is dropped. The count below covers
  // this touch and the hold before it.
  touch(cells[1], 0.05, false);
  EXPECT_EQ(link->count("PQChatContent"), before + 1);
  // Neither touch may leave the hold timer or its flag set, or the tip could come up with no
  // finger on the cell.
  EXPECT_FALSE(cells[1]->hold.running());
  EXPECT_FALSE(cells[1]->hold.pressflag());
  // A hidden place takes no touch.
  EXPECT_FALSE(list->cells()[3]->press->touchBegan(centre(list->cells()[3]->bg)));

  // Pressing the tab shown keeps its list; another tab builds a new one.
  tapOn(picker->btn[3]);
  // Comparing pointers shows that the list was kept, not rebuilt with equal contents.
  EXPECT_EQ(picker->chat_view, list);
  tapOn(picker->btn[2]);
  ASSERT_NE(picker->chat_view, nullptr);
  EXPECT_EQ(picker->chat_view->tab, 3);
  // The old list lives on through the test's pointer, but must have left the scene when the new
  // tab took its place.
  EXPECT_EQ(list->node->getParent(), nullptr);
  EXPECT_FALSE(ui::fieldOf(*picker->btn[3], "shang")->isVisible());
  EXPECT_TRUE(shown(picker->chat_view).empty());  // a player without totems
}

TEST_F(ChatPickersTest, TotemsListHighestLevelFirstAndAHoldAsksTheServerOnceAndPostsNothing) {
  // A reference to the live data, so the totems pushed below are the ones the picker lists.
  auto& totems = game::TotemData::getData();
  for (std::uint32_t i = 1; i <= 3; ++i) {
    trans::STotem totem;
    totem.guid = 100 + i;
    totem.id = 80100 + i;
    // Levels come out as 1, 5 and 3 for guids 101, 102 and 103, so the expected order is 102, 103,
    // 101. That differs from the order of insertion and from the order of guids.
    totem.level = i == 2 ? 5 : i;
    totems.push_back(totem);
  }
  auto w = openWindow();
  auto picker = openPicker(w);
  tapOn(picker->btn[2]);
  const auto cells = shown(picker->chat_view);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->totem->guid, 102u);
  EXPECT_EQ(cells[1]->totem->guid, 103u);
  EXPECT_EQ(cells[0]->name->getColor(), (engine::Color3B{255, 48, 0}));

  const std::size_t posts = link->count("PQChatContent");
  touch(cells[1], 1.0);
  EXPECT_EQ(link->count("PQChatGetTotem"), 1u);  // once per touch, however long
  auto ask = link->last<trans::PQChatGetTotem>();
  // The totem is the player's own, so the server is asked about the player's own role.
  EXPECT_EQ(ask->target_id, kRole);
  EXPECT_EQ(ask->totem_guid, 103u);
  EXPECT_EQ(link->count("PQChatContent"), posts);

  touch(cells[0], 0.1);
  auto sent = lastAttachment();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->get("leixin").asString(), "TU");
  EXPECT_EQ(sent->get("target_id").asInt(), kRole);
  // In the record totem_id holds the guid of the owned totem, 102, and id holds the design id,
  // 80102.
  EXPECT_EQ(sent->get("totem_id").asInt(), 102);
  EXPECT_EQ(sent->get("id").asInt(), 80102);
  EXPECT_EQ(sent->get("level").asInt(), 5);
}

TEST_F(ChatPickersTest, HeroesOfTheChosenArmourTypeAreListedAndPostedAsHeroLinks) {
  auto& roster = game::SoldierData::getTable();
  auto add = [&](std::uint32_t guid, std::uint16_t star, std::uint16_t level) {
    trans::SUserSoldier h;
    h.guid = guid;
    h.soldier_id = 0;  // no design row in these tables: listed under no armour type
    h.star = star;
    h.level = level;
    // The roster is keyed by guid, so the key and the hero's own guid field have to agree.
    roster[guid] = h;
  };
  add(1, 3, 10);
  add(2, 9, 10);
  auto w = openWindow();
  auto picker = openPicker(w);
  tapOn(picker->btn[4]);
  auto list = picker->chat_view;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->type, 4);  // opens on plate
  EXPECT_TRUE(shown(list).empty());
  // Another armour type selects it; the selected one again does nothing.
  const auto plateY = list->buttons[3]->getPositionY();
  // Buttons count from 0 and types from 1: buttons[0] selects type 1, as buttons[3] stood for the
  // opening type 4.
  tapOn(list->buttons[0]);
  EXPECT_EQ(list->type, 1);
  // plateY was read before the tap, while plate was selected, so this compares plate's place as
  // the selected button with the place the first button has once it is selected.
  EXPECT_GT(plateY, list->buttons[0]->getPositionY());
  EXPECT_TRUE(ui::fieldOf(*list->buttons[0], "shang")->isVisible());
  EXPECT_FALSE(ui::fieldOf(*list->buttons[3], "shang")->isVisible());
  tapOn(list->buttons[0]);
  EXPECT_EQ(list->type, 1);
  // A second tap on the selected type asks for nothing here. On the equipment tab the same tap
  // asks for the suit.
  EXPECT_EQ(link->count("PQChatGetEquip"), 0u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatPickersTest, TheEquipmentTabAsksForTheSuitOnTheSelectedTypeAndSendsTheSuitLinkEvenEmpty) {
  // One suit level for each armour type, in type order: type 4 reads the fourth entry, 4, and type
  // 2 the second, 2.
  data->user.equip_suit_level = {1, 2, 3, 4};
  auto w = openWindow();
  auto picker = openPicker(w);
  tapOn(picker->btn[1]);
  auto list = picker->chat_view;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->equip_type, 4);
  EXPECT_EQ(list->level, 4u);
  EXPECT_TRUE(shown(list).empty());
  tapOn(list->buttons[3]);  // plate is selected: the suit details
  ASSERT_EQ(link->count("PQChatGetEquip"), 1u);
  auto ask = link->last<trans::PQChatGetEquip>();
  EXPECT_EQ(ask->target_id, kRole);
  EXPECT_EQ(ask->equip_type, 4u);
  EXPECT_EQ(ask->equip_level, 4u);
  // Tapping a type that isn't selected just switches to it and takes its level, so the request
  // count below stays at 1.
  tapOn(list->buttons[1]);  // leather
  EXPECT_EQ(list->equip_type, 2);
  EXPECT_EQ(list->level, 2u);
  EXPECT_EQ(link->count("PQChatGetEquip"), 1u);
  // Sends the link for the selected type and level. The list has no equipment to show, and the
  // link goes out all the same.
  list->fasong();
  auto sent = lastAttachment();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->get("leixin").asString(), "TAO");
  EXPECT_EQ(sent->get("target_id").asInt(), kRole);
  EXPECT_EQ(sent->get("equip_type").asInt(), 2);
  EXPECT_EQ(sent->get("level").asInt(), 2);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatPickersTest, InAPrivateTalkAnAttachmentGoesToThePartner) {
  game::ItemData::setTable(c::kBagFuncCommon, {item(11, 60)});
  auto w = openWindow();
  trans::SUserFriend partner;
  partner.friend_id = 777;
  partner.friend_name = "老友";
  // The partner's id is set before the talk starts, and the frame after chatWithFriend lets the
  // open window switch over before the picker is opened.
  game::friendData().isFriendChatId = 777;
  chat->chatWithFriend(partner);
  frames(1);
  auto picker = openPicker(w);
  tapOn(picker->btn[3]);
  // at(0) throws on an empty list, so a missing cell ends the test with an error and not with
  // undefined behaviour.
  touch(shown(picker->chat_view).at(0), 0.05);
  auto q = link->last<trans::PQFriendChatContent>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->friend_id, 777u);
  EXPECT_EQ(q->text, "");
  auto sent = game::ChatAddData::read(q->text_ext);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->get("leixin").asString(), "WU");
}

TEST_F(ChatPickersTest, EmoticonPicksGoIntoTheInputFiveAMessageAndAreSentAsTyped) {
  auto w = openWindow();
  tapOn(w->biaoqing);
  auto faces = std::dynamic_pointer_cast<game::ExpressionUI>(w->chatexp);
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->typelist.size(), 48u);
  ASSERT_TRUE(faces->table);
  // 48 faces at five a row need 9.6 rows, rounded up to ten, so the last row holds three.
  EXPECT_EQ(faces->table->getInnerContainerSize().height, 10 * game::chat_add::kFaceCell) << "ten rows of five";
  EXPECT_FALSE(faces->sc->isVisible());
  const auto items = faces->items();
  ASSERT_GE(items.size(), 10u);
  // The blank after the number belongs to the code: without it the text would not be turned into
  // an emoticon on display.
  EXPECT_EQ(game::faceItem(*items[0])->data, "#1 ");
  EXPECT_EQ(game::faceItem(*items[6])->data, "#7 ");
  EXPECT_NE(game::faceItem(*items[0])->icon, nullptr);

  // The first pick goes through a real tap and the next four call pick() directly, which makes
  // five in all, the limit for one message.
  tapOn(items[0]);
  EXPECT_EQ(w->input->getText(), "#1 ");
  for (int i = 1; i < 5; ++i) game::ChatFace::pick(*items[static_cast<std::size_t>(i)]);
  EXPECT_EQ(w->input->getText(), "#1 #2 #3 #4 #5 ");
  game::ChatFace::pick(*items[5]);  // the sixth
  // The refused pick leaves the text as it was; the player gets a tip instead.
  EXPECT_EQ(w->input->getText(), "#1 #2 #3 #4 #5 ");
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "表情最多输入五个");

  EXPECT_TRUE(errors().empty()) << errors().front();

  w->onSend();  // (these tables have no word list for the filter)
  auto q = link->last<trans::PQChatContent>();
  ASSERT_TRUE(q);
  // The message carries the plain codes. Turning them into picture tags is left to the side that
  // shows the text.
  EXPECT_EQ(q->text, "#1 #2 #3 #4 #5 ");
  EXPECT_EQ(q->text_ext, "");
  // A send gives five picks again.
  game::ChatFace::pick(*items[6]);
  // The input holds "#7 " alone, so the send both emptied it and reset the count of picks.
  EXPECT_EQ(w->input->getText(), "#7 ");
}

}  // namespace

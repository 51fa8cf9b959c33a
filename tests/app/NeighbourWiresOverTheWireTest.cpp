// What one feature asks of another, answered in the composed client after the whole road
// into the main city, with no stand-in for the asked feature: the account windows read the
// roster and the device, the city's altar and guild shop ask the altar and the shop, a
// copy's drop tip asks the equipment and its box the totems, the item sources and the
// quests open their windows where they point, the network text comes from the device.
#include <gtest/gtest.h>

#include <filesystem>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatUI.h"
#include "game/city/MainCity.h"
#include "game/city/view/BuilderLayer.h"
#include "game/city/view/MainCircle.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/view/CopySceneBG.h"
#include "game/copy/view/CopyTipsMainUI.h"
#include "game/fight/view/FightBackground.h"
#include "game/player/AlteractData.h"
#include "game/player/GameData.h"
#include "game/player/view/AlteractyTipsUI.h"
#include "game/player/view/CDKeyUI.h"
#include "game/player/view/SettingUI.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/SoldierList.h"
#include "game/soldier/view/SoldierUI.h"
#include "game/store/StoreData.h"
#include "game/store/view/StoreUI.h"
#include "game/task/TaskData.h"
#include "game/temple/view/TempleCollect.h"
#include "game/totem/TotemData.h"
#include "game/totem/view/TotemUI.h"
#include "manager/LoadMgr.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/CopyTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TaskTables.h"
#include "trans/gen/Constants.h"
#include "ui/TabButtons.h"
#include "ui/UIClass.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;

struct NeighbourWiresOverTheWireTest : testing_support::DemoWorld {
  explicit NeighbourWiresOverTheWireTest(
      const std::function<std::filesystem::path(const std::filesystem::path&)>& accountsIn = {})
      : DemoWorld("wires_e2e", accountsIn) {}

  manager::PopMgr& pop() { return client->services().get<manager::PopMgr>(); }
  template <class W>
  std::shared_ptr<W> window(const std::string& name) {
    std::shared_ptr<W> w;
    until([&] { return (w = std::dynamic_pointer_cast<W>(pop().getWindow(name))) && w->isShow(); });
    return w;
  }
  template <class W>
  std::shared_ptr<W> open(const std::string& name) {
    core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
    return window<W>(name);
  }
  static std::string text(const engine::NodePtr& node) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(node);
    return t ? t->getString() : std::string("(no text)");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      client->frame(1.0 / 60);
      game.pollFor(std::chrono::milliseconds(1));
    }
  }
  void touchAnywhere() {
    engine::Touch t(1, {10, 10});
    engine::eventDispatcher().dispatchTouchBegan(t, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(t);
  }
  std::shared_ptr<game::city::BuilderView> building(int page, int id) {
    auto circle = game::city::mainCity().circle();
    return circle && circle->getBuilderLayer() ? circle->getBuilderLayer()->getBuilding(page, id) : nullptr;
  }
};

TEST_F(NeighbourWiresOverTheWireTest, TheSettingsWindowCountsTheHeroesAndTheGiftCodePasteReadsThePasteboard) {
  ASSERT_TRUE(intoTheCity());
  const std::size_t heroes = game::SoldierData::getCount();
  ASSERT_GT(heroes, 0u);
  auto settings = open<game::SettingUI>(game::SettingUI::kName);
  ASSERT_TRUE(settings);
  EXPECT_EQ(text(settings->field("value_3")), std::to_string(heroes));
  core::command().run("ui hide", {core::Value(game::SettingUI::kName)});

  // The desktop's pasteboard holds a code longer than the field takes: it comes cut.
  auto& device = dynamic_cast<device::DesktopSystemServices&>(client->services().get<device::SystemServices>());
  device.setPasteString(std::string(60, 'K'));
  auto gift = open<game::CDKeyUI>(game::CDKeyUI::kName);
  ASSERT_TRUE(gift);
  ASSERT_TRUE(gift->input);
  gift->onPaste();
  EXPECT_EQ(gift->input->getText(), std::string(50, 'K'));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NeighbourWiresOverTheWireTest, TheAltarGlowsWhileAFreeDrawIsDue) {
  ASSERT_TRUE(intoTheCity());
  // The login asks for the altar's state; the demo account has its free coin draws left.
  ASSERT_TRUE(answered("PQAltarInfo: PRAltarInfo, 5 free coin draws"));
  ASSERT_TRUE(until([&] {
    auto altar = building(1, 1004);
    return altar && altar->cardEff != nullptr;
  }));
  const engine::NodePtr glow = building(1, 1004)->cardEff;
  ASSERT_NE(glow->getParent(), nullptr);

  // Nothing free is left once the free coin draw, the coin tickets (a draw may win one
  // back) and the free diamond draw are spent: the glow goes.
  auto& cards = game::cardData();
  const auto draw = [&](auto ask) {
    ask();
    EXPECT_TRUE(until([&] { return !cards.qLock; }));
    EXPECT_TRUE(quiet());  // the draw's items have come too
  };
  draw([&] { cards.norQ(1, 10000, 90000); });
  draw([&] { cards.dimQ(1, 280, 2520); });
  for (int i = 0; i < 10 && cards.checkItemFreeForNor(); ++i)
    draw([&] { cards.norQ(1, 10000, 90000); });
  ASSERT_FALSE(cards.Free());
  EXPECT_TRUE(
      until([&] { return building(1, 1004)->cardEff == nullptr && glow->getParent() == nullptr; }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The map picture of the established player's next copy's area (the first area's, by its
// icon 1000): the city loads it for the campaign map's scene, which frees it when it goes.
TEST_F(NeighbourWiresOverTheWireTest, TheCityPreloadsTheCampaignMapPictureOfTheNextCopy) {
  ASSERT_TRUE(intoTheCity());
  const std::string picture = "image/ui/NCopyUI/copyBg/copy_select_bg_1.jpg";
  auto& pools = client->services().get<manager::LoadMgr>();
  EXPECT_TRUE(pools.hasPool("image", picture)) << picture;
  EXPECT_EQ(pools.recordedBy(manager::LoadMgr::SCENE, "copyUI", "image").count(picture), 1u)
      << ::testing::PrintToString(pools.recordedBy(manager::LoadMgr::SCENE, "copyUI", "image"));
}

TEST_F(NeighbourWiresOverTheWireTest, ADropTipShowsTheDropsQualityAndTheWornPiece) {
  ASSERT_TRUE(intoTheCity());
  // The demo account wears plate gloves of factor 6100 (blue); an orange pair drops.
  trans::SUserItem drop;
  drop.guid = 9001;
  drop.item_id = 304015;
  drop.count = 1;
  drop.main_attr_factor = 8200;
  game::copyMgr().equipPush(drop);
  core::eventMgr().dispatch(core::EventType::CopyTipsShow);
  auto tip = window<game::CopyTipsMainUI>(game::CopyTipsMainUI::kName);
  ASSERT_TRUE(tip);
  auto left = std::dynamic_pointer_cast<engine::ui::ImageView>(tip->field("left"));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->getImageSource().name, "copytips_img5.png");
  EXPECT_EQ(text(tip->field("right.text")), "T1板甲护手");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NeighbourWiresOverTheWireTest, ABoxHoldingATotemShowsTheTotemWindowBeforeTheSearchGoesOn) {
  ASSERT_TRUE(intoTheCity());
  auto scene = client->services().get<manager::SceneMgr>().getCurrentScene();
  ASSERT_TRUE(scene);
  auto bg = game::CopySceneBG::create("image/ui/CopyUI/map/map_1.jpg");
  scene->addChild(bg, 100);
  // Reward row 1405 gives totem 80301 and money.
  bg->showBoxResult({c::kCoinItem, 1405, 0});
  bool tapped = false;
  EXPECT_TRUE(until([&] {
    if (pop().getWindow("TotemGetUI")) return true;
    touchAnywhere();
    tapped = true;
    return false;
  }));
  EXPECT_TRUE(tapped);
  bg->removeFromParent();
}

TEST_F(NeighbourWiresOverTheWireTest, ItemSourcesOpenTheChatOnTheFriendSideAndPointAtAHeroOrATotem) {
  ASSERT_TRUE(intoTheCity());
  auto& sources = game::alteractData();
  game::AlteractData::Row friends;
  friends.link_type = game::AlteractData::TYPE_OTHERS;
  friends.link_data = "FriendUI";
  sources.goToFinsh(friends);
  auto chat = window<game::ChatUI>(game::ChatUI::kName);
  ASSERT_TRUE(chat);
  EXPECT_TRUE(until([&] { return game::chatData().getChannel().stringOr("") == game::ChatData::kFriendTab; }));
  EXPECT_EQ(chat->tabs->getSelectedIndex(), 3);
  core::command().run("ui hide", {core::Value(game::ChatUI::kName)});
  frames(2);

  // A hero link: the roster window on its first page with that hero chosen.
  const auto* hero = game::SoldierData::getSoldier(2);
  ASSERT_TRUE(hero);
  sources.item_id = hero->soldier_id;
  game::AlteractData::Row toHero;
  toHero.link_type = game::AlteractData::TYPE_OPEN_SOLDIER;
  sources.goToFinsh(toHero);
  auto roster = window<game::SoldierUI>(game::SoldierUI::kName);
  ASSERT_TRUE(roster && roster->listView);
  EXPECT_EQ(roster->index, 1);
  EXPECT_EQ(roster->listView->defaultId, hero->soldier_id);
  core::command().run("ui hide", {core::Value(game::SoldierUI::kName)});
  frames(2);

  // A totem link: the totem window showing that totem among all types.
  sources.item_id = 80201;
  game::AlteractData::Row toTotem;
  toTotem.link_type = game::AlteractData::TYPE_OPEN_TOTEM;
  sources.goToFinsh(toTotem);
  auto totems = window<game::TotemUI>(game::TotemUI::kName);
  ASSERT_TRUE(totems);
  EXPECT_TRUE(until([&] { return totems->jTotem && totems->jTotem->id == 80201; }));
  // Not the totem the window shows first by itself.
  ASSERT_FALSE(totems->jTotemList.empty());
  EXPECT_NE(totems->jTotemList.front()->id, 80201);
  EXPECT_EQ(totems->selectedType, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The temple's question for a hero the player lacks: the sources window shows the hero's
// portrait in a hero's quality frame, as the heroes' own model draws it.
TEST_F(NeighbourWiresOverTheWireTest, ItemSourcesOfAHeroShowItsPortraitAndFrame) {
  ASSERT_TRUE(intoTheCity());
  auto& sources = game::alteractData();
  sources.cate = 18;
  sources.item_id = 10105;
  sources.item_type = c::kCoinSoldier;
  auto win = open<game::AlteractyTipsUI>(game::AlteractData::kWindow);
  ASSERT_TRUE(win);
  auto pic = std::dynamic_pointer_cast<engine::ui::ImageView>(win->field("bg_item.icon_item"));
  ASSERT_TRUE(pic);
  const auto row = server::findSoldier(10105);
  ASSERT_TRUE(row && row->avatar);
  EXPECT_EQ(pic->getImageSource().name, game::SoldierData::getAvatarUrl(*row));
  auto frame = std::dynamic_pointer_cast<engine::Sprite>(pic->getChildByName("frame"));
  ASSERT_TRUE(frame) << "the hero's quality frame";
  const std::string shown = !frame->getSpriteFrameName().empty() ? frame->getSpriteFrameName()
                            : frame->getTexture()                ? frame->getTexture()->getPath()
                                                                 : std::string();
  EXPECT_NE(shown.find("qu_soldier_0.png"), std::string::npos) << shown;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The temple's portraits of a hero and a totem the player lacks, tapped: the sources window
// opens through the temple's own request and heads it with that unit, never owned. The
// hero's request names category 18, whose amount held heads the count; a totem's says
// "未获得".
TEST_F(NeighbourWiresOverTheWireTest, ATemplePortraitOfAnUnownedUnitOpensItsSourcesUnderItsHeader) {
  ASSERT_TRUE(intoTheCity());
  struct Case {
    std::uint32_t kind, id;
    std::string name, icon, frame;
    double scale;
    std::string count;
  };
  const auto hero = server::findSoldier(10105);
  const auto totem = server::findTotem(80301);
  ASSERT_TRUE(hero && totem);
  ASSERT_FALSE(game::SoldierData::getSoldierBySId(10105));
  ASSERT_FALSE(game::TotemData::getTotemById(80301));
  const std::uint32_t held = game::gameData().user.coin.tomb;  // category 18
  ASSERT_GT(held, 0u) << "the demo player holds some of category 18";
  const Case cases[] = {
      {c::kCoinSoldier, 10105, hero->name.value_or(""), game::SoldierData::getAvatarUrl(*hero), "qu_soldier_0.png", 1,
       std::to_string(held)},
      {c::kCoinTotem, 80301, totem->name.value_or(""), game::TotemData::getAvatarUrl(totem), "qu_totem_0.png",
       game::TotemData::AVATAR_SCALE, "未获得"},
  };
  // The portraits' frames: the sheets the temple window loads for them.
  for (const char* sheet : {"image/ui/SoldierUI/SoldierUI0.plist", "image/ui/TempleUI/TempleUI0.plist"}) {
    engine::director().getSpriteFrameCache().addSpriteFrames(sheet);
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto portrait = game::TempleItem::create();
    portrait->setData({static_cast<double>(k.kind), static_cast<double>(k.id)});
    ASSERT_FALSE(portrait->owned);
    portrait->onAvatar();
    frames(30);
    auto win = window<game::AlteractyTipsUI>(game::AlteractData::kWindow);
    ASSERT_TRUE(win && win->isShow()) << "the temple's request opened no sources window";
    EXPECT_EQ(game::alteractData().item_type, std::optional<std::uint32_t>(k.kind));
    EXPECT_EQ(text(win->field("bg_name.txt_name")), k.name);
    EXPECT_EQ(text(win->field("item_count")), k.count);
    auto pic = std::dynamic_pointer_cast<engine::ui::ImageView>(win->field("bg_item.icon_item"));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->getImageSource().name, k.icon);
    EXPECT_DOUBLE_EQ(pic->getScaleX(), k.scale);
    auto frame = std::dynamic_pointer_cast<engine::Sprite>(pic->getChildByName("frame"));
    ASSERT_TRUE(frame) << "the unit's quality frame";
    const std::string shown = !frame->getSpriteFrameName().empty() ? frame->getSpriteFrameName()
                              : frame->getTexture()                ? frame->getTexture()->getPath()
                                                                   : std::string();
    EXPECT_NE(shown.find(k.frame), std::string::npos) << shown;
    EXPECT_EQ(win->items.size(), 1u);  // the unit's one source row
    core::command().run("ui hide", {core::Value(game::AlteractData::kWindow)});
    frames(30);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A backdrop made with no line-up window named (a fight the server starts) stands on the
// current copy's war map: the common line-up is the current type.
TEST_F(NeighbourWiresOverTheWireTest, ABackdropWithoutALineUpWindowShowsTheCurrentCopysMap) {
  ASSERT_TRUE(intoTheCity());
  trans::SUserCopy walk;
  walk.copy_id = 1011;  // war map 1
  game::copyData().copy = walk;
  ASSERT_FALSE(game::fight::view::FightBackground::hasInstance());
  auto bg = game::fight::view::FightBackground::getInstance();
  EXPECT_EQ(bg->json().get("symbol").get("map").get("name").asString(), "1.jpg");
  bg->dispose();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NeighbourWiresOverTheWireTest, TheQuestsOpenTheChatOnTheFriendTabAndAskBeforeSharing) {
  ASSERT_TRUE(intoTheCity());
  server::TaskRecord gifts;
  gifts.task_id = 99001;
  gifts.cond = server::Triple{static_cast<double>(c::kTaskCondFriendGiveActiveScoreTimes), 0, 1};
  game::taskData().goToFinsh(&gifts);
  auto chat = window<game::ChatUI>(game::ChatUI::kName);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->tabs->getSelectedIndex(), 3);
  EXPECT_EQ(game::chatData().getChannel().stringOr(""), game::ChatData::kFriendTab);
  core::command().run("ui hide", {core::Value(game::ChatUI::kName)});
  frames(2);

  // The desktop has the messaging app: the share is asked for, not refused.
  server::TaskRecord share;
  share.task_id = 99002;
  share.cond = server::Triple{static_cast<double>(c::kTaskCondWeiXinShared), 0, 1};
  game::taskData().showWeChatTask({}, share);
  const auto* box = manager::msgBox().inForce(manager::MsgBox::MSG_BOX);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->srcStr, game::TaskData::kShareAsk);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NeighbourWiresOverTheWireTest, AReachabilityChangeLogsTheDevicesNetwork) {
  ASSERT_TRUE(intoTheCity());
  std::vector<std::string> net;
  auto& log = core::logMgr();
  log.open("net");
  log.setSink([&](std::string_view channel, std::string_view line) {
    if (channel == "net") net.emplace_back(line);
    if (channel == "error") errors.emplace_back(line);
  });
  core::eventMgr().dispatch("reachabilityChanged");
  ASSERT_EQ(net.size(), 1u);
  EXPECT_NE(net[0].find("net_info: wired"), std::string::npos) << net[0];
}

// The demo account with the guild shop built.
std::filesystem::path guildShopAccounts(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  core::Value shop = account["building_list"].at(0);
  shop["building_type"] = std::int64_t{52};
  shop["building_guid"] = std::int64_t{52};
  shop["data"]["info_id"] = std::int64_t{52};
  shop["data"]["info_type"] = std::int64_t{52};
  account["building_list"].push(shop);
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

struct GuildShopOverTheWireTest : NeighbourWiresOverTheWireTest {
  GuildShopOverTheWireTest() : NeighbourWiresOverTheWireTest(guildShopAccounts) {}
};

TEST_F(GuildShopOverTheWireTest, TheGuildShopBuildingOpensTheShopOnTheGuildPage) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("guild create", {std::string("商会")});
  ASSERT_TRUE(until([] { return game::gameData().getSimpleDataByKey("guild_id").value_or(0) != 0; }));
  auto shop = building(2, 2003);
  ASSERT_TRUE(shop);
  shop->click();
  auto store = window<game::Store>(game::Store::kName);
  ASSERT_TRUE(store && store->tabs);
  EXPECT_EQ(store->isMudi, 3);
  EXPECT_EQ(store->tabs->getSelectedIndex(), game::StoreTabs::gonghui);
  // The choice goes back to the default once taken.
  EXPECT_EQ(game::storeData().SelectType, game::StoreData::Type::XZ);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

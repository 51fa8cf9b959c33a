// The guild window against the stand-in game server, after the whole road into the main
// city: the demo account without a guild sees the first page of the demo guilds, searches
// one, applies to a guild that takes it at once and lands on the guild's tabs with its
// members.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/guild/GuildData.h"
#include "game/guild/view/GuildViews.h"
#include "manager/PopMgr.h"
#include "trans/gen/Constants.h"

namespace {

struct GuildOverTheWireTest : testing_support::DemoWorld {
  GuildOverTheWireTest() : DemoWorld("guild_e2e") {}
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(GuildOverTheWireTest, ThePagedListASearchAndAnApplicationThatJoins) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("ui show", {std::string(game::GuildMainUI::kName), std::int64_t{manager::SPECIAL}});
  auto* pop = client->services().find<manager::PopMgr>();
  std::shared_ptr<game::GuildMainUI> w;
  std::shared_ptr<game::GuildMainCreate> page;
  ASSERT_TRUE(until([&] {
    w = std::dynamic_pointer_cast<game::GuildMainUI>(pop->getWindow(game::GuildMainUI::kName));
    page = w ? w->layer<game::GuildMainCreate>(100) : nullptr;
    return page && page->infoList.size() == 10;
  }));
  EXPECT_EQ(saidCount("PQGuildList 0: 10 of 12"), 1u);

  // A search by name shows its result in place of the pages.
  core::command().run("guild search", {std::string("星辰")});
  page->search_view->setValue("星辰");
  ASSERT_TRUE(until([&] { return page->guild_list.size() == 1; }));
  EXPECT_EQ(page->guild_list[0]->simple.name, "星辰之门");
  page->onReset();
  EXPECT_EQ(page->infoList.size(), 10u);

  // The first demo guild takes applicants at once: the window turns to its tabs.
  auto first = page->infoList[0];
  ASSERT_EQ(first->simple.guid, 801u);
  first->onButton();
  ASSERT_TRUE(until([&] { return w->index == 1 && game::guildData().getGuildId() == 801; }));
  w->parseBtn(2);
  auto members = w->layer<game::GuildMainMember>(2);
  ASSERT_TRUE(members);
  ASSERT_TRUE(until([&] { return members->rows.size() == 5; }));
  EXPECT_EQ(members->state, 1);  // an ordinary member
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

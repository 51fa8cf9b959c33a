// The demo world's harness knows the client in hand by a number the client carries, not by
// its address: a client made in the memory of the one before it (as an optimised build's
// allocator hands it out when the old one goes first) is a new client to it, and its ping
// answers count.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "DemoWorld.h"
#include "manager/SceneMgr.h"

namespace {

struct DemoWorldClients : testing_support::DemoWorld {
  DemoWorldClients() : DemoWorld("demo_world_clients") {}
};

TEST_F(DemoWorldClients, ANewClientInTheOldOnesMemoryIsANewClient) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(quiet());
  const std::size_t first = clientNumber();
  EXPECT_EQ(clientNumber(), first) << "the same client keeps its number";

  // The next client in the very memory of the last, whatever the allocator does.
  app::Game* at = client.get();
  std::destroy_at(at);
  std::construct_at(at, options("established", "w2"));
  ASSERT_EQ(client.get(), at);
  client->start();
  ASSERT_TRUE(until(
      [this] {
        auto* scenes = client->services().find<manager::SceneMgr>();
        return scenes && scenes->getSceneName().value_or("") == "main";
      },
      std::chrono::seconds(60)));
  EXPECT_NE(clientNumber(), first);
  EXPECT_TRUE(quiet()) << "the new client's ping answers went uncounted";
}

}  // namespace

// The plain requests of the shops and the buildings, each sent as the player sends it
// through the composed client against the game stand-in, end as their accounts say:
// answered by a message the account names, refused by each of its keys.
#include <gtest/gtest.h>

#include "PlainAccountsSweep.h"
#include "core/Command.h"

namespace {

using testing_support::PlainAccountsSweep;
using testing_support::PlainSend;

struct PlainAccountsSocialTest : PlainAccountsSweep {
  PlainAccountsSocialTest() : PlainAccountsSweep("plain_accounts_social") {}
};

PlainSend command(const char* kind, const char* name, std::vector<core::Value> args) {
  return {kind, [name, args](PlainAccountsSweep&) { core::command().run(name, args); }};
}

TEST_F(PlainAccountsSocialTest, ShopAndBuildingRequestsEndAsTheirAccountsSay) {
  sweep({
      command("PQShopRefresh", "refresh meiri", {}),
      command("PQShopTombRefresh", "refresh tomb", {}),
      // The gold field: its output is collected whenever asked, none left or some.
      command("PQBuildingGetOutput", "building getoutput", {core::Value(std::int64_t{2})}),
  });
}

}  // namespace

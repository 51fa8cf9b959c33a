// Every plain request's account, refusal by refusal, through the composed client: each plain
// kind the features describe is sent once for each key its account lists, the game stand-in
// refusing it with that key. Each send ends by its own refusal ("refused" line of its
// feature), leaves nothing of its kind on the ledger and writes no "error" line. The area
// sweeps (PlainAccounts*Test) send the same requests as the player does and see them
// answered; this one covers every account, the requests no screen sends among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlainAccountsSweep.h"
#include "game/session/Session.h"
#include "trans/Registry.h"

namespace {

struct PlainRefusalsSweep : testing_support::PlainAccountsSweep {
  PlainRefusalsSweep() : PlainAccountsSweep("plain_refusals_sweep") {}
};

TEST_F(PlainRefusalsSweep, EveryPlainRequestEndsByEachOfItsRefusals) {
  ASSERT_TRUE(login()) << "the login did not reach the city";
  std::size_t swept = 0;
  for (const auto& [kind, owner] : ledger().accounts()) {
    if (owner.waited || owner.unrefused) continue;
    const trans::RecordInfo* info = trans::findRecord(kind);
    ASSERT_NE(info, nullptr) << kind;
    for (const std::string& key : owner.refusals) {
      // A request of the kind with every field at its default: the refusal comes first.
      refused({kind, [info](PlainAccountsSweep&) { game::session().send_msg(trans::AnyMessage(*info)); }}, owner,
              key);
      ++swept;
    }
  }
  EXPECT_GT(swept, 0u);
}

}  // namespace

#pragma once
// Another feature's waited request on the root's ledger, for the tests that put a feature's
// own request beside it: a draw (PRAltarLottery) that a lack of coin or a missing item can
// refuse, with a wait of its own longer than the features' 10 s, recording how it ended.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace testing_support {

struct OtherRequest {
  enum class End { kWaiting, kAnswered, kRefused, kTimedOut };

  explicit OtherRequest(double timeout = 30,
                        std::vector<std::string> refusals = {"kErrCoinLack", "kErrItemDataNotExist"}) {
    game::WaitedRequests::Request r;
    r.feature = "other";
    r.replies = {"PRAltarLottery"};
    r.refusals = std::move(refusals);
    r.timeout = timeout;
    auto e = end;
    r.onReply = [e](game::WaitedRequests::Id, const trans::AnyMessage&) { *e = End::kAnswered; };
    r.onRefused = [e](game::WaitedRequests::Id, const std::string&) { *e = End::kRefused; };
    r.onTimeout = [e](game::WaitedRequests::Id) { *e = End::kTimedOut; };
    id = game::waitedRequests().wait(std::move(r));
  }
  ~OtherRequest() { game::waitedRequests().forget(id); }
  OtherRequest(const OtherRequest&) = delete;
  OtherRequest& operator=(const OtherRequest&) = delete;

  bool waiting() const { return *end == End::kWaiting && game::waitedRequests().waiting(id); }
  // Its own answer, handed to the ledger as its feature's handler would.
  bool answer() const { return game::waitedRequests().answer(trans::AnyMessage(trans::PRAltarLottery{})); }

  std::shared_ptr<End> end = std::make_shared<End>(End::kWaiting);
  game::WaitedRequests::Id id = 0;
};

}  // namespace testing_support

#pragma once
// RequestFaults: what a test asks of the game stand-in in place of its answer to the next
// request of a kind: a refusal with an error key (a PRSystemErrCode, ordered, the way every
// refusal of the answers goes out), nothing at all (the request is taken and never
// answered, as if the reply were lost) or a hold until the test lets it through. An order
// holds for one request of its kind: the one after it goes to the answers again. Every
// fault taken is one line of the log.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/StandInGameServer.h"

namespace standin {

class RequestFaults {
 public:
  // The next request named `kind` (a catalogue name, "PQTrialEnter") is refused with the
  // error key (a trans.err name, "kErrTrialTryCount"); false, and nothing ordered, when the
  // key is none of the catalogue's.
  bool refuseNext(const std::string& kind, std::string_view errorKey);
  // The next request named `kind` is never answered.
  void dropNext(const std::string& kind);
  // The next request named `kind` is held: answered only once the test lets it through
  // (`GameStandIn::letThrough`), as a reply late on the way.
  void holdNext(const std::string& kind);
  // The next request named `kind` is held, then refused with the error key once let
  // through (a refusal late on the way, with the requests after it held behind it); false,
  // and nothing ordered, when the key is none of the catalogue's.
  bool holdThenRefuseNext(const std::string& kind, std::string_view errorKey);
  // A request held, with the refusal it gets when let through (code 0: it is answered).
  struct Held {
    trans::AnyMessage request;
    std::uint32_t refusal = 0;
    std::string key;
    // The connection it came on, which its answer goes to when let through.
    testing_support::StandInGameServer::Connection from{};
  };
  // The requests held so far, oldest first (at most `count`); they are no longer held here.
  std::vector<Held> takeHeld(std::size_t count = SIZE_MAX);
  bool holding() const { return !held_.empty(); }
  std::size_t held() const { return held_.size(); }
  // Whether an order still waits for a request of the kind.
  bool pending(std::string_view kind) const;
  void clear() {
    next_.clear();
    held_.clear();
  }

  // The stand-in's turn: when an order waits for the request's kind, carries it out, says
  // so and returns true (the answers are not asked).
  bool take(const trans::AnyMessage& request, testing_support::StandInGameServer& wire,
            const std::function<void(const std::string&)>& say);

 private:
  struct Order {
    bool refuse = false, hold = false;
    std::uint32_t code = 0;
    std::string key;
  };
  std::map<std::string, Order, std::less<>> next_;
  std::vector<Held> held_;
};

}  // namespace standin

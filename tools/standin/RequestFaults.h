#pragma once
// RequestFaults: what a test asks of the game stand-in in place of its answer to the next
// request of a kind: a refusal with an error key (a PRSystemErrCode, ordered, the way every
// refusal of the answers goes out) or nothing at all (the request is taken and never
// answered, as if the reply were lost). An order holds for one request of its kind: the
// one after it goes to the answers again. Every fault taken is one line of the log.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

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
  // Whether an order still waits for a request of the kind.
  bool pending(std::string_view kind) const;
  void clear() { next_.clear(); }

  // The stand-in's turn: when an order waits for the request's kind, carries it out, says
  // so and returns true (the answers are not asked).
  bool take(const trans::AnyMessage& request, testing_support::StandInGameServer& wire,
            const std::function<void(const std::string&)>& say);

 private:
  struct Order {
    bool refuse = false;
    std::uint32_t code = 0;
    std::string key;
  };
  std::map<std::string, Order, std::less<>> next_;
};

}  // namespace standin

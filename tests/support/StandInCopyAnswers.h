#pragma once
// The copy answers of the stand-in game server: it opens the copies it is given in turn,
// keeps its own walk record, accepts steps only in order (a fight step only with its
// orders), answers every commit, and closes a copy once its last chunk is done.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace testing_support {

class StandInCopyAnswers {
 public:
  // Copies to open, in order; an open with none left is refused.
  std::deque<trans::SUserCopy> toOpen;
  // The copy the server holds open (copy_id 0 when none) and the cleared copies.
  trans::SUserCopy open;
  std::vector<std::uint32_t> cleared;
  // Every fight step accepted: its fight id and orders.
  std::vector<trans::PQCopyCommitEventFight> fights;
  std::vector<std::string> refused;

  // Answers the copy requests; returns false for any other request.
  bool answer(StandInGameServer& s, const trans::AnyMessage& m) {
    if (m.as<trans::PQCopyOpen>()) return onOpen(s), true;
    if (const auto* q = m.as<trans::PQCopyCommitEvent>()) return onStep(s, q->posi, q->index, nullptr), true;
    if (const auto* q = m.as<trans::PQCopyCommitEventFight>()) return onStep(s, q->posi, q->index, q), true;
    if (m.as<trans::PQCopyClose>()) return onClose(s), true;
    return false;
  }

 private:
  void onOpen(StandInGameServer& s) {
    trans::PRCopyOpen r;
    if (open.copy_id != 0) {
      r.result = static_cast<std::int32_t>(trans::err::kErrCopyExist);
    } else if (toOpen.empty()) {
      r.result = static_cast<std::int32_t>(trans::err::kErrCopyNotExist);
      s.sendOrdered(r);
      return;
    } else {
      open = toOpen.front();
      toOpen.pop_front();
    }
    r.data = trans::zlib::compressRecord(open);
    s.sendOrdered(r);
  }

  // A step acts on the chunk at posi + 1 and may not go back; an encounter's meeting step
  // stays on its chunk, every other step finishes it.
  void onStep(StandInGameServer& s, std::int32_t posi, std::int32_t index, const trans::PQCopyCommitEventFight* fight) {
    std::int32_t result = 0;
    const bool inside = posi >= open.posi && posi < static_cast<std::int32_t>(open.chunk.size());
    const auto kind = inside ? open.chunk[static_cast<std::size_t>(posi)].cate : 0u;
    const bool isFight = kind == trans::consts::kCopyEventTypeFight ||
                         (kind == trans::consts::kCopyEventTypeFightMeet && index == 1);
    if (!inside || open.copy_id == 0) result = static_cast<std::int32_t>(trans::err::kErrCopyEventOrder);
    else if (isFight && (!fight || fight->order_list.empty())) result = static_cast<std::int32_t>(trans::err::kErrCopyEventIndex);
    if (result == 0) {
      const bool meeting = kind == trans::consts::kCopyEventTypeFightMeet && index == 0;
      open.posi = meeting ? posi : posi + 1;
      open.index = meeting ? 1 : 0;
      if (fight) fights.push_back(*fight);
    } else {
      refused.push_back("posi " + std::to_string(posi));
    }
    if (fight) {
      trans::PRCopyCommitEventFight r;
      r.posi = posi;
      r.index = index;
      r.result = result;
      r.fight_id = fight->fight_id;
      s.sendOrdered(r);
    } else {
      s.sendOrdered(trans::PRCopyCommitEvent{{}, posi, index, result});
    }
  }

  void onClose(StandInGameServer& s) {
    trans::PRCopyClose r;
    if (open.copy_id == 0 || open.posi < static_cast<std::int32_t>(open.chunk.size())) {
      r.result = static_cast<std::int32_t>(trans::err::kErrCopyNotEnd);
      s.sendOrdered(r);
      return;
    }
    cleared.push_back(open.copy_id);
    trans::PRCopyLogList logs;
    for (std::uint32_t id : cleared) logs.data[id] = trans::SCopyLog{id, 1'700'000'100};
    s.sendOrdered(logs);
    open = {};
    s.sendOrdered(r);
  }
};

}  // namespace testing_support

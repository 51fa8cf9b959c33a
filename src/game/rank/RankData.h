#pragma once
// RankData: the leaderboards' model. Eleven ranking slots, each kept by the game server in
// real time and as of yesterday; per slot and time mode a cache of the top list and of the
// player's own entry. It asks for a slot's two halves behind the wait overlay "rankui" and
// announces `RankList` (while "RankUI" shows) once both have come.
//
// Three replies have two masters; the flag `isMe` says the next ones are the
// leaderboards': `PRRankIndex` (else the activities'), `PRSingleArenaRank` and
// `PRSingleArenaMyRank` (else the arena's). The arena slot is filled from the arena's
// replies. Each half a request asks for is a request of its own on the session's ledger of
// waited requests, which hands each reply to the oldest one waiting for it, in the slot and
// mode it asked for, even when another slot was selected or asked for meanwhile (halves
// nobody waits for land in the selected slot). A place reply follows the order of the
// "rankindex" requests: the leaderboards' go to them, everyone else's to the activities.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/RequestsInFlight.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// A slot's ranking: a server ranking type, or the arena ("jjc") or the guild ("gonghui").
struct RankType {
  std::uint32_t ranking = 0;  // a ranking type constant; 0 for the named slots
  std::string name;           // "jjc", "gonghui", or empty
  bool isArena() const { return name == kArena; }
  friend bool operator==(const RankType&, const RankType&) = default;

  static constexpr const char* kArena = "jjc";
  static constexpr const char* kGuild = "gonghui";
};

class RankData {
 public:
  static constexpr int kTypeCount = 11;
  static constexpr std::uint32_t kListCount = 50;  // entries asked for, and kept of a reply
  static constexpr std::uint32_t kLimit = 10;      // `limit` of every ranking request
  static constexpr const char* kWaitKey = "rankui";
  static constexpr const char* kWindow = "RankUI";
  static constexpr const char* kTimeOut = "请求超时";

  explicit RankData(ReplyTable& call);
  ~RankData();
  RankData(const RankData&) = delete;
  RankData& operator=(const RankData&) = delete;

  std::uint32_t index = 1;  // the selected slot, 1 to 11
  RankType type{7, {}};     // kRankingTypeTeamLevel
  std::uint32_t time = 1;   // kRankAttrReal (1) or kRankAttrCopy (2)
  bool isMe = false;        // the next rank replies are the leaderboards'

  static int getTypeCount() { return kTypeCount; }
  // Asks for the selected slot and mode; without force, a cached list is shown at once.
  void sendRankList(bool force = false);
  void sendRankUs();
  // A half's reply: the oldest request waiting for it takes it into its slot and mode;
  // one nobody waits for lands in the selected slot.
  void setRankList(const trans::PRRankList& reply);
  void setRankUs(const trans::PRRankIndex& reply);
  // The arena's rank replies: true when a leaderboards' request was waiting for it (else
  // the reply is the arena's).
  bool takeArenaRankList(const trans::PRSingleArenaRank& reply);
  bool takeArenaRankUs(const trans::PRSingleArenaMyRank& reply);
  // The selected slot and mode's caches (empty, or none, for a slot or mode out of range).
  const std::vector<trans::SRankData>& getRankList() const;
  const std::optional<trans::PRRankIndex>& getRankUs() const;
  // A request is out behind the wait overlay.
  bool waiting() const { return waiting_; }
  // A place reply answers every "rankindex" out for its ranking, mode and role (the
  // answer is the same for each): the leaderboards' own go to them, the activities' to
  // the activities. One that names none of them answers the oldest out; one nobody asked
  // for follows the flag `isMe`.
  void onPlaceReply(const trans::PRRankIndex& reply);
  // Empties both caches of every slot and mode and forgets the requests out (the
  // selection stays).
  void clear();

 private:
  struct Cell {
    std::vector<trans::SRankData> list;
    std::optional<trans::PRRankIndex> own;
  };
  // One request of the leaderboards: the slot, mode and ranking it asked for and its two
  // halves on the ledger (0 once arrived).
  struct Asked {
    std::uint32_t slot, mode, ranking;
    bool arena;
    WaitedRequests::Id list = 0, own = 0;
  };
  Cell* selected();
  const Cell* selected() const;
  Cell* cellAt(std::uint32_t slot, std::uint32_t mode);
  // Puts the half just sent on the ledger for the newest request.
  WaitedRequests::Id waitHalf(const char* kind, const char* reply, bool arena);
  // A half came for its request; both in, the request is done.
  void filed(WaitedRequests::Id half, const trans::AnyMessage& reply);
  // A half that never came (or was refused): its request ends, the other half with it.
  void lost(WaitedRequests::Id half);
  // The request one of whose halves is this one.
  std::deque<Asked>::iterator askedFor(WaitedRequests::Id half);
  void forgetAsked();
  void askArena();
  void wait();
  void announce() const;

  std::array<std::array<Cell, 2>, kTypeCount> cells_;
  bool waiting_ = false;
  std::deque<Asked> asked_;
  // The "rankindex" requests out, oldest first, with their owner (true for the
  // leaderboards') and what they asked.
  struct PlaceAsk {
    bool mine = false;
    std::uint32_t rankType = 0, rankAttr = 0, target = 0;
  };
  RequestsInFlight<PlaceAsk> placeAsks_;
  bool askingPlace_ = false;  // the "rankindex" being sent is the leaderboards'
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
};

RankData& rankData();

}  // namespace game

#pragma once
// RankData: the leaderboards' model. Eleven ranking slots, each kept by the game server in
// real time and as of yesterday; per slot and time mode a cache of the top list and of the
// player's own entry. It asks for a slot's two halves behind the wait overlay "rankui" and
// announces `RankList` (while "RankUI" shows) once both have come.
//
// Three replies have two masters; the flag `isMe` says the next ones are the
// leaderboards': `PRRankIndex` (else the activities'), `PRSingleArenaRank` and
// `PRSingleArenaMyRank` (else the arena's). The arena slot is filled from the arena's
// replies. The server answers in order, so each half goes to the oldest request still
// waiting for that half, in the slot and mode it asked for, even when another slot was
// selected or asked for meanwhile (unasked halves land in the selected slot). A place
// reply follows the order of the "rankindex" requests: the leaderboards' go to them,
// everyone else's to the activities.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/RequestsInFlight.h"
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
  // Store one half (in the asked-for slot and mode, else the selected one).
  void setRankList(const std::vector<trans::SRankData>& list);
  void setArenaRankList(const std::vector<trans::SSingleArenaOpponent>& list);
  void setRankUs(const trans::PRRankIndex& reply);
  void setArenaRankUs(const trans::PRSingleArenaMyRank& reply);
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
  // A leaderboards' request of the arena slot waits for its list (or its own rank).
  bool awaitsArena(bool list) const;
  // Empties both caches of every slot and mode (the selection stays).
  void clear();

 private:
  struct Cell {
    std::vector<trans::SRankData> list;
    std::optional<trans::PRRankIndex> own;
  };
  // One request of the leaderboards: the slot and mode it asked for and which halves
  // have come.
  struct Asked {
    std::uint32_t slot, mode;
    bool arena;
    bool listArrived = false;
    bool ownRowArrived = false;
  };
  Cell* selected();
  const Cell* selected() const;
  Cell* cellAt(std::uint32_t slot, std::uint32_t mode);
  // The oldest request still waiting for that half of its kind, or none.
  std::deque<Asked>::iterator due(bool arena, bool list);
  void store(bool arena, bool list, const std::function<void(Cell&)>& put);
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

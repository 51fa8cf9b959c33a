#pragma once
// RankData: the leaderboards' model. Eleven ranking slots, each kept by the game server in
// real time and as of yesterday; per slot and time mode a cache of the top list and of the
// player's own entry. It asks for a slot's two halves behind the wait overlay "rankui" and
// announces `RankList` (while "RankUI" shows) once both have come.
//
// Three replies have two masters; the flag `isMe` says the next ones are the
// leaderboards': `PRRankIndex` (else the activities'), `PRSingleArenaRank` and
// `PRSingleArenaMyRank` (else the arena's). The arena slot is filled from the arena's
// replies. Halves land in the slot and mode they were asked for, even when another slot
// was selected meanwhile (unasked ones in the selected slot).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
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
  static constexpr std::uint32_t kListCount = 50;  // entries asked for
  static constexpr std::uint32_t kLimit = 10;      // `limit` of every ranking request
  static constexpr const char* kWaitKey = "rankui";
  static constexpr const char* kWindow = "RankUI";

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
  // Empties both caches of every slot and mode (the selection stays).
  void clear();

 private:
  struct Cell {
    std::vector<trans::SRankData> list;
    std::optional<trans::PRRankIndex> own;
  };
  Cell* selected();
  const Cell* selected() const;
  Cell* cellAt(std::uint32_t slot, std::uint32_t mode);
  // Where an arriving half goes: the asked-for cell while a request is out.
  Cell* target();
  void askArena();
  void wait();
  void arrived();
  void announce() const;

  std::array<std::array<Cell, 2>, kTypeCount> cells_;
  bool listArrived_ = false;
  bool ownRowArrived_ = false;
  bool waiting_ = false;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> asked_;  // slot and mode of the request out
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
};

RankData& rankData();

}  // namespace game

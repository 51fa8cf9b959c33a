#pragma once
// CardData: the altars. The server announces the seed of every next draw in the altar info;
// the client replays the server's seeded draw (server/AltarDraw.h) to show the result at
// once, sends the request, and takes the reply's new info. A draw in flight holds qLock
// until its reply, a failed prediction, a refusal, its own wait's end or the altar window's
// closing. The draws wait on the session's ledger (game/session/WaitedRequests.h), which
// alone decides which answer is whose.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Geometry.h"
#include "server/battle/FightTypes.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// What the draw result screen takes when a new prediction arrives while it is open.
class CardGetTarget {
 public:
  virtual ~CardGetTarget() = default;
  virtual void updateData() = 0;
};

struct CardDefine {
  double cdInterval = 0;     // coin altar free-draw cool-down, seconds
  double cdDimInterval = 0;  // diamond altar cool-down, seconds
  struct QInfo {
    std::uint32_t type = 0;
    std::uint32_t times = 0;
    std::uint32_t need = 0;
  } qInfo;
  engine::Size size;
  engine::Vec2 center;
};

class CardData {
 public:
  struct VirReward {
    std::vector<std::uint32_t> id_list;
    std::vector<trans::S3UInt32> reward_list;
    std::vector<trans::S3UInt32> extra_reward_list;
    std::uint32_t soldier_id = 0;
  };
  // (period end, period start, row number), or none while no period runs.
  using TypeTime = std::optional<std::tuple<std::int64_t, std::int64_t, std::uint32_t>>;

  explicit CardData(ReplyTable& call);
  ~CardData();
  CardData(const CardData&) = delete;
  CardData& operator=(const CardData&) = delete;

  // The intervals are read from the globals on first need.
  CardDefine define;
  std::optional<VirReward> virRewardData;
  bool qLock = false;
  // How long a draw waits for its grant (setting "altar_draw_timeout", seconds): the
  // waiting overlay's own over-time.
  static constexpr double kDrawTimeout = 10;

  void addInfo(const trans::PRAltarInfo& r);
  void actReward(const trans::PRAltarLottery& r);
  const trans::SAltarInfo* getInfo() const { return info_ ? &*info_ : nullptr; }

  std::int64_t getNorCdLTime() const;
  std::int64_t getDimCdLTime() const;
  bool checkNormalFree() const;
  bool checkItemFreeForNor() const;
  bool checkItemFreeForDim() const;
  static bool getEnItem(const std::optional<trans::S3UInt32>& ticket);
  bool isDimOpen() const;
  bool Free() const;

  void norQ(std::uint32_t times, std::uint32_t singlePrice, std::uint32_t tenPrice);
  void dimQ(std::uint32_t times, std::uint32_t singlePrice, std::uint32_t tenPrice);
  void typeQ(std::uint32_t times = 1);
  void cardQ(std::uint32_t type, std::uint32_t count, std::uint32_t useType);
  void rewardProcc();
  std::optional<VirReward> Lottery(std::uint32_t type, std::uint32_t count, std::uint32_t useType);

  TypeTime getTypeTime() const;
  static server::AltarTypePtr findAltarType(std::uint32_t armourType);
  static std::string secondToString(std::int64_t seconds);

  // The ticket of the coin (any type but the diamond's) or diamond altar's single draw;
  // none when its global is missing.
  static std::optional<trans::S3UInt32> ticketOf(std::uint32_t lotteryType);
  // The armour-type altar's next purchase (the Level row t_count + 1): its price triple
  // and its ten-pool chance in ten-thousandths for the offered type; none without the
  // info or the row.
  std::optional<trans::S3UInt32> nextTypePrice() const;
  std::optional<double> nextTypeProb() const;

  // The altar window's closing: the draw in flight is let go (it still waits for its
  // answer, which then only updates the record).
  void releaseLock();
  // Whether the player is at the altar window (where a late grant is shown).
  static bool atAltar();
  // Draws come from this source (a test records bounds through it); the seeded one by default.
  void setRandomSource(server::FightRandomSource* source) { random_ = source; }

 private:
  void readGlobals() const;
  // A draw's end on the ledger: its grant; its refusal or its own wait running out, which
  // withdraw what it showed.
  void drawGranted(WaitedRequests::Id id, const trans::PRAltarLottery& r);
  void drawWithdrawn(WaitedRequests::Id id, const std::string& why);
  // A grant no waited draw took: its wait ran out before it came.
  void lateGrant(const trans::PRAltarLottery& r);
  void logReply(const trans::PRAltarLottery& r, const VirReward* predicted) const;
  void refuse();
  static double drawTimeout();
  // The logout: no draw is out any more.
  void forget();

  std::optional<trans::SAltarInfo> info_;
  std::uint32_t goldCopyId_ = 0;
  mutable bool globalsRead_ = false;
  server::FightRandomSource* random_ = nullptr;
  core::EventMgr::Handler logout_;
  // The draw whose result is on screen and holds the lock; 0 once it ended or was let go.
  // Draws let go by the window's closing still wait on the ledger until their answer.
  WaitedRequests::Id shownDraw_ = 0;
};

CardData& cardData();

}  // namespace game

#pragma once
// CoinData: where each currency category lives in the player record, how much is held,
// its name, icon, colour and frame quality, the change notice (PRNotifyCoin), the star
// record (PRStarData) and the one shortage offer every cost check goes through: the
// quick-buy prompt, then the item sources, then a "not enough" text. It is the toolkit's
// ui::CoinData, so reward cells draw with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "trans/gen/Records.h"
#include "ui/ports/CoinData.h"

namespace game {

class ReplyTable;

class CoinData final : public ui::CoinData {
 public:
  static constexpr std::int64_t kForceNeed = 10000000000LL;

  explicit CoinData(ReplyTable& call);

  // The amount held (stamina less what the running exploration spent), 0 when unmapped.
  static std::int64_t getCoinByCate(std::uint32_t cate, std::uint32_t objid = 0);
  std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t objid) const override;
  // The category given as a number or as its decimal text.
  std::optional<std::string> getCoinName(const core::Value& cate, std::uint32_t objid) const;
  static engine::Color3B getCoinC3B(std::uint32_t cate, std::uint32_t objid);
  static int getCoinQuality(std::uint32_t cate, std::uint32_t objid);
  // The fixed name of a currency, none for one without.
  static std::optional<std::string> fixedName(std::uint32_t cate);

  // True when short; unless silent, a shortage starts the offer.
  bool checkLackCoin(std::uint32_t cate, std::int64_t need = kForceNeed, std::uint32_t objid = 0,
                     bool silent = false) const;
  bool checkLackCoinX(const trans::S3UInt32* cost, bool silent = false) const;
  bool checkLackCoinList(const std::vector<trans::S3UInt32>& costs, bool silent = false) const;
  static bool isNeedBuyGold(std::int64_t need);

  void NotifyCoin(const trans::PRNotifyCoin& notice);
  static std::string getPathString(std::uint32_t path);
  static bool isUIPath(std::uint32_t path);
  static bool isSilentPath(std::uint32_t path);
  static bool isSimpleSet(std::uint32_t cate);

  // A hero reward's avatar stands TeamData::AVATAR_OFFSET above the cell's point.
  void setSoldierItem(const core::Value& reward, const engine::NodePtr& cell,
                      const std::string& iconField, const std::string& frameField,
                      engine::Vec2 position) const override;

 private:
  void offer(std::uint32_t cate, std::uint32_t objid) const;
  ui::DefaultCoinData names_;
};

CoinData& coinData();

}  // namespace game

#pragma once
// CopyRewardData (`CopyRewardData`): what each position of the walk gives, announced as the
// walk leaves it, the running totals since the server last heard of the walk (so screens
// count what the bags do not show yet), and the icon and name of any reward triple.
//
// Position p gives its `coins` list, the reward row named by its `reward` entry, and for a
// box or reward chunk the row named by the chunk itself. Team experience is one number.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "trans/gen/Records.h"

namespace game {

class CopyRewardData {
 public:
  using ExpAndList = std::pair<std::uint32_t, std::vector<trans::S3UInt32>>;

  ExpAndList getCurExpAndReward(std::int64_t position) const;
  ExpAndList getCurReward() const;
  static ExpAndList getPrizeOrBoxReward(const trans::S3UInt32& chunk);
  // Dispatches CopyGetExp (when there is experience) and CopyGetList (always).
  void showRewardAt(std::int64_t position) const;
  // Totals by getRewardObjid from prePosi to the walk's posi.
  std::map<std::uint32_t, trans::S3UInt32> getCurTotalRewardList() const;
  std::uint32_t getEatItemNum(std::uint32_t itemId) const;
  static std::uint32_t getRewardObjid(const trans::S3UInt32& reward);
  static std::string getRewardIconUrl(const trans::S3UInt32& reward);
  static std::string getRewardIconName(const trans::S3UInt32& reward);

  void setPrePosi(std::int64_t position) { prePosi = position; }

  std::int64_t prePosi = 1;  // first position the server has not heard of
};

CopyRewardData& copyRewardData();

}  // namespace game

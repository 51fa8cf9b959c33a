#pragma once
// SaoDangData (`SaoDangData`): the copy bosses' daily counters. Attempts per boss and day
// are shared by fights and sweeps (20 normal, 3 elite, plus a global bonus while the
// activity "copy_add_time" runs); resets follow the VIP level's row. The material counters
// show a sweep's crafting materials as held/needed, growing with every cell shown.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace game {

class SaoDangData {
 public:
  static constexpr std::int64_t kNormalTimes = 20;
  static constexpr std::int64_t kEliteTimes = 3;
  static constexpr const char* kAddTimeActivity = "copy_add_time";

  struct ItemCount {
    std::int64_t count = 0;
    std::int64_t max = 0;
  };

  // Type 2 is elite, anything else normal; a missing entry counts 0.
  static std::int64_t getCurSaoTimes(std::uint32_t type, std::uint32_t bossId);
  static std::int64_t getTotalSaoTimes(std::uint32_t type);
  static std::int64_t getLeftSaoTimes(std::uint32_t type, std::uint32_t bossId);
  static std::int64_t getLeftSaoTimesByCopyId(std::uint32_t type, std::uint32_t copyId);
  static std::int64_t getCurResetTimes(std::uint32_t type, std::uint32_t bossId);
  static std::int64_t getTotalResetTimes(std::uint32_t type);

  void saoDangItemInit();
  // The plain amount without counters for the item, else "count/max" after adding it.
  std::variant<std::int64_t, std::string> getSaoDangItem(std::uint32_t itemId, std::int64_t amount);

  std::optional<std::map<std::uint32_t, ItemCount>> itemData;
};

SaoDangData& saoDangData();

}  // namespace game

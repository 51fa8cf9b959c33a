#pragma once
// ItemData, QualityData and GameData.checkLevel (port): the item, quality and team-level
// helpers of the player state that tips and reward cells draw with. The colours, file names
// and quality rule are fixed and live here; the team level comes from the player store
// through PlayerLevel, which the message layer installs (none before: every check fails).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace server {
struct ItemRecord;
struct TotemRecord;
}
namespace trans {
struct SWildItem;
}

namespace ui {

// `ItemData.getItemBgUrl`: "image/ui/StoreUI/ItemBg/ItemBg_<q>.png", quality 1 for any
// value outside 1..5.
std::string getItemBgUrl(int quality);
// `ItemData.getItemColor`: white, green, blue, purple, orange for 1..5 (white otherwise).
engine::Color3B getItemColor(int quality);
// `QualityData.getColor`: 0 and 1 white, 2 green, 3 blue, 4 purple, 5 orange (white
// otherwise).
engine::Color3B getQualityColor(int quality);
// `ItemData.getQuality`: 1..5. Equipment: the equipment-quality band holding the record's
// main_attr_factor, minus 20 (white without a band), 1 without a record; other items the
// row's quality, 1 when absent.
int getItemQuality(const server::ItemRecord& row, const trans::SWildItem* equip);
// The item's icon file "image/icon/item/<icon>.png", or none without a row.
std::optional<std::string> getItemIconUrl(std::uint32_t itemId);
// `TotemData.getAvatarUrl`: the totem's icon file "image/icon/totem/<avatar>.png", the plain
// white image without a row.
inline constexpr const char* kPlainWhiteImage = "builtin/plain-white";
std::string getTotemIconUrl(const server::TotemRecord* row);
// `ItemData.setItemUlr`: loads the item's icon into the image widget and shows it; item id
// 0 hides it. An item without a row leaves the widget as it is, with a line on "error".
void setItemUlr(const engine::NodePtr& image, std::uint32_t itemId);

// The player's team level, as the player store knows it.
class PlayerLevel {
 public:
  virtual ~PlayerLevel() = default;
  // `gameData.user.simple.team_level`, none while no player is logged in.
  virtual std::optional<std::uint32_t> teamLevel() const = 0;
};

// `GameData.checkLevel`: true when the team level is known and level is at most it.
bool checkLevel(std::int64_t level);

}  // namespace ui

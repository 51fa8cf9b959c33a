/*
 * Turns item, totem and quality data into the file names, colours and quality numbers that the UI
 * draws with. Reads of the design tables go through haveStore() first, so without a store they
 * fall back to a default or to none. setItemUlr builds on getItemIconUrl, and checkLevel asks the
 * PlayerLevel port instead of the tables.
 */
#include "ui/ports/ItemData.h"

#include <cmath>
#include <string_view>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/Value.h"
#include "platform/engine/ui/ImageView.h"
#include "server/StaticDataMgr.h"
#include "server/tables/EquipTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace ui {

namespace {

constexpr int kItemTypeEquip = trans::consts::kItemTypeEquip;
constexpr int kCoinEquipWhite = trans::consts::kCoinEquipWhite;
constexpr int kCoinEquipOrange = trans::consts::kCoinEquipOrange;

// Uses currentOrNull so that the helpers also answer when there is no service root at all.
bool haveStore() {
  core::Services* root = core::Services::currentOrNull();
  return root && root->find<server::StaticDataMgr>();
}

}  // namespace

std::string getItemBgUrl(int quality) {
  if (quality < 1 || quality > 5) quality = 1;
  return "image/ui/StoreUI/ItemBg/ItemBg_" + std::to_string(quality) + ".png";
}

engine::Color3B getItemColor(int quality) {
  switch (quality) {
    case 2:
      return {49, 255, 22};
    case 3:
      return {0, 216, 255};
    case 4:
      return {255, 9, 229};
    case 5:
      return {255, 144, 0};
    default:
      return {255, 255, 255};
  }
}

engine::Color3B getQualityColor(int quality) {
  switch (quality) {
    case 2:
      return {84, 255, 0};
    case 3:
      return {83, 233, 255};
    case 4:
      return {198, 76, 255};
    case 5:
      return {255, 138, 0};
    default:
      return {255, 255, 255};
  }
}

int getItemQuality(const server::ItemRecord& row, const trans::SWildItem* equip) {
  if (row.type.value_or(0) == kItemTypeEquip) {
    if (!equip) return 1;
    // Starting from white means that a missing store, or a factor outside every band, ends as
    // quality 1.
    int category = kCoinEquipWhite;
    if (haveStore()) {
      const double factor = equip->main_attr_factor;
      // Bands are tried from white up to orange with both ends inclusive, so a factor lying on a
      // limit shared by two bands takes the lower one.
      for (int q = kCoinEquipWhite; q <= kCoinEquipOrange; ++q) {
        auto band = server::findEquipQuality(q);
        if (band && band->main_min && band->main_max && factor >= *band->main_min &&
            factor <= *band->main_max) {
          category = q;
          break;
        }
      }
    }
    return category - 20;
  }
  const double q = row.quality.value_or(1);
  // The range is tested on the double before the cast, so a value that does not fit an int is
  // never converted. 3.7 becomes 3, while 0 and 5.5 both become 1.
  return q >= 1 && q <= 5 ? static_cast<int>(q) : 1;
}

std::optional<std::string> getItemIconUrl(std::uint32_t itemId) {
  if (!haveStore()) return std::nullopt;
  auto row = server::findItem(itemId);
  if (!row) return std::nullopt;
  // The cast to a whole number keeps decimals out of the file name: icon 12 gives 12.png, and a
  // row without an icon gives 0.png.
  return "image/icon/item/" + std::to_string(static_cast<long long>(row->icon.value_or(0))) +
         ".png";
}

std::string getTotemIconUrl(const server::TotemRecord* row) {
  if (!row) return kPlainWhiteImage;
  return "image/icon/totem/" + core::numberText(row->avatar.value_or(0)) + ".png";
}

void setItemUlr(const engine::NodePtr& image, std::uint32_t itemId) {
  if (!image) return;
  if (itemId == 0) {
    image->setVisible(false);
    return;
  }
  auto url = getItemIconUrl(itemId);
  if (!url) {
    core::logMgr().error("setItemUlr: no item row", itemId);
    return;
  }
  // Only an ImageView gets the texture; another kind of node is still made visible on the next
  // line.
  if (auto view = std::dynamic_pointer_cast<engine::ui::ImageView>(image)) view->loadTexture(*url);
  image->setVisible(true);
}

bool checkLevel(std::int64_t level) {
  core::Services* root = core::Services::currentOrNull();
  PlayerLevel* player = root ? root->find<PlayerLevel>() : nullptr;
  // An unknown player fails the check even for level 0 or below.
  if (!player) return false;
  auto team = player->teamLevel();
  return team && level <= static_cast<std::int64_t>(*team);
}

}  // namespace ui

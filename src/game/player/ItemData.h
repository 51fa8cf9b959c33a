#pragma once
// ItemData: the player's bags (`gameData.user.item_map`, bag index to entries): counts,
// lookups, the bag window's tab lists and their order, quality, colours and frame images,
// recipes (also made through nested recipes), packages, the item commands and replies,
// and the bag window's remembered state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class ItemData {
 public:
  static constexpr std::uint32_t kCommon = trans::consts::kBagFuncCommon;
  // Items that open the use window as soon as they arrive.
  static constexpr std::uint32_t kAutoUseFirst = 1031;
  static constexpr std::uint32_t kAutoUseLast = 1038;
  // The avatar box: always a package, and using it gives avatar 52.
  static constexpr std::uint32_t kAvatarBox = 1051;
  static constexpr std::uint32_t kAvatarOfBox = 52;

  // The hand-over of the sell-and-use window (`BagSale:setData`), read by the window
  // when it opens.
  struct BagSaleInput {
    trans::SUserItem item;
    std::string mode;  // "TypeSale" or "TypeUse"
  };
  static constexpr const char* TypeSale = "TypeSale";
  static constexpr const char* TypeUse = "TypeUse";

  // One reserved cost of the recursive make check.
  struct Reserve {
    std::uint32_t cate = 0;
    std::uint32_t objid = 0;
    std::int64_t val = 0;
  };

  explicit ItemData(ReplyTable& call);
  ~ItemData();

  // Bag window state, so the window reopens where it was.
  int select_state = 1;
  int select_index = 1;
  int item_index = 1;
  std::optional<std::uint32_t> lastUsedItemId;
  void clear();

  void setBagSaleData(const trans::SUserItem& item, std::string mode) { bagSale_ = BagSaleInput{item, std::move(mode)}; }
  const std::optional<BagSaleInput>& bagSaleData() const { return bagSale_; }

  // Bags: created on access.
  static std::vector<trans::SUserItem>& getTable(std::uint32_t bag = kCommon);
  static void setTable(std::uint32_t bag, std::vector<trans::SUserItem> array);
  static std::int64_t getItemCount(std::uint32_t itemId, std::uint32_t bag = kCommon);
  static std::optional<std::uint32_t> getItemGuid(std::uint32_t bag, std::uint32_t itemId);
  static const trans::SUserItem* getItemById(std::uint32_t bag, std::uint32_t itemId);
  // type 0: the whole bag; otherwise the entries of that type and subclass.
  static std::vector<trans::SUserItem> getItemListForType(std::uint32_t bag, std::uint32_t type,
                                                          std::uint32_t subclass);
  // Tab 1: the whole bag (sorted in place); tab n: the entries of client type n - 1.
  // Packages first, then item id and guid descending.
  static std::vector<trans::SUserItem> getItemListForClientType(std::uint32_t bag, int tab);
  static std::vector<trans::SUserItem> getItemListForCanExchange(std::uint32_t bag = kCommon);

  // Looks and names.
  static std::optional<std::string> getItemUrl(std::uint32_t itemId);
  static void setItemUlr(const engine::NodePtr& image, std::uint32_t itemId);
  static int getQuality(const server::ItemRecord* row, const trans::SWildItem* entry);
  static std::string qualityName(int quality);
  // palette 1 is the dark one.
  static engine::Color3B getItemColor(int quality, int palette = 0);
  static std::string getItemBgUrl(int quality);
  static std::string getItemKuanUrl(int quality);
  static std::string getItemKuangeziUrl(int quality);
  static std::string getItemYuankuanUrl(int quality);

  // Recipes.
  static server::ItemMergePtr getItemMergeForItemId(std::uint32_t itemId);
  static bool checkMerge(std::uint32_t itemId);
  static bool bookMergeRecursionCheck(std::uint32_t itemId, std::vector<Reserve>& reserved,
                                      std::int64_t multiple = 1);
  static bool bookMergeRecursionCheck(std::uint32_t itemId);

  // Skill books worn by heroes.
  static const trans::SUserItem* getSoldierSkillBook(std::uint32_t heroGuid);
  static const trans::SUserItem* getSoldierSkillBookForId(std::uint32_t soldierId);

  // A reward box usable now (or the avatar box).
  static bool checkPackage(const trans::SUserItem& entry);
  static bool checkBagPackage();

  // The reply of a bag change, in its order (public for the sweep of handlers).
  void onItemSet(const trans::PRItemSet& r);
  void onItemUse(const trans::PRItemUse& r);

 private:
  std::optional<BagSaleInput> bagSale_;
  core::EventMgr::Handler onLogout_;
};

ItemData& itemData();

}  // namespace game

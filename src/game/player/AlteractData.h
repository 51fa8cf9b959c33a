#pragma once
// AlteractData: where an item or a currency comes from, over the design rows
// "Alternacts": which rows serve a request, whether the sources window has anything to
// show, each place's opening rule and texts, today's attempts left, and the jump to the
// place. Also the skill-book return link: back to the hero and the merge window after the
// copy fight the merge window sent the player to.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "server/tables/ItemTables.h"

namespace game {

class AlteractData {
 public:
  static constexpr int TYPE_COPY = 1;
  static constexpr int TYPE_FIGHT_TRIAL = 2;
  static constexpr int TYPE_AREA_STORE = 3;
  static constexpr int TYPE_COMON_STORE = 4;
  static constexpr int TYPE_RICHARGE = 5;
  static constexpr int TYPE_AREA = 6;
  static constexpr int TYPE_DJ_STORE = 7;
  static constexpr int TYPE_OTHERS = 8;
  static constexpr int TYPE_JINGOIN = 9;
  static constexpr int TYPE_DAMUDI = 10;
  static constexpr int TYPE_PAIMAIHAN = 11;
  static constexpr int TYPE_OPEN_TOTEM = 12;
  static constexpr int TYPE_OPEN_SOLDIER = 13;
  static constexpr std::uint32_t kFirstRechargeGift = 30804;
  static constexpr const char* kWindow = "AlteractyTipsUI";
  static constexpr const char* kTrialTitle = "试炼之地";

  using Row = server::AlternactsRecord;
  using RowPtr = server::AlternactsPtr;

  AlteractData();
  ~AlteractData();
  AlteractData(const AlteractData&) = delete;
  AlteractData& operator=(const AlteractData&) = delete;

  // The pending request, set together by showByData and never cleared.
  std::optional<std::uint32_t> cate, item_id, item_type;
  // The team level the next campaign area needs; the window clears it when it uses it.
  std::optional<std::uint32_t> need_level;
  // The skill-book return link.
  bool skillBookLinkFla = false, showInfoFla = false, canShowLink = false;
  std::uint32_t linkItemId = 0, linkGuid = 0, linkSoldierGuid = 0;

  static std::vector<RowPtr> getalterDatalist(std::uint32_t cate, std::optional<std::uint32_t> itemId,
                                              std::optional<std::uint32_t> itemType);
  static bool canShow(std::uint32_t cate, std::optional<std::uint32_t> itemId = std::nullopt,
                      std::optional<std::uint32_t> itemType = std::nullopt);
  void showByData(std::uint32_t cate, std::optional<std::uint32_t> itemId = std::nullopt,
                  std::optional<std::uint32_t> itemType = std::nullopt);

  struct Open {
    bool open = false;
    std::optional<std::string> reason;
  };
  static Open cheakOpen(const Row& row);
  static std::string getLinkDesc(const Row& row);
  static std::string getName(const Row& row);
  static std::string getFindName(const Row& row);
  struct Left {
    std::optional<std::string> text;
    bool left = false;
  };
  static Left getLeftNum(const Row& row);
  static std::vector<std::int64_t> getArrStr(const std::string& text);
  // Opens the row's place, then closes the named window (the sources window by default).
  void goToFinsh(const Row& row, std::optional<std::string> windowName = std::nullopt);

  // The return link's scene listener (kept for the boss window to register).
  void showUiByKey(const std::string& scene);
  const core::EventMgr::Handler& showUiByKeyListener() const { return showUiByKey_; }

 private:
  core::EventMgr::Handler showUiByKey_;
};

AlteractData& alteractData();

}  // namespace game

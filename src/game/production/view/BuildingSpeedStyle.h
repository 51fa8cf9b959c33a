#pragma once
// The speed-up window "BuildingSpeedStyle": buys one or ten speed-ups of the gold mine or
// the sun well for diamonds, gated by the VIP level (ten from VIP 2), the allowance, the
// diamonds held and the level; each result shows floating words (CritWord) and a
// ten-times result opens the result list "HolyProdCount". The window waits for its own
// speed-up on the session's ledger (SpeedUpRequests): its result, its refusal or its
// time-out frees it; a result shows while the window is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// The floating word of one result: the multiplier (from 2) and the gain with the
// currency icon; it takes no touches.
struct CritWord {
  static constexpr const char* kLayout = "image/ui/HolyUI/BuildingCritWord.ExportJson";
  static std::shared_ptr<CritWord> createCritWord(std::uint32_t type);
  void updateCritWord(std::int64_t multiplier, std::int64_t gain);
  engine::NodePtr node, critNum, crit, multiSign, holy, holyNum;
};

class BuildingSpeedStyle : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BuildingSpeedStyle";
  static constexpr const char* kLayout = "image/ui/HolyUI/BuildingSpeedStyle.ExportJson";
  static constexpr const char* kTooMany = "超过最大加速次数";
  static constexpr const char* kNoDiamond = "钻石不足";
  static constexpr const char* kBadLevel = "建筑等级错误";
  static constexpr const char* kVipGate = "VIP2开启";
  static constexpr const char* kRefused = "加速失败";
  static constexpr int kTenVip = 2;

  void ctor() override;
  void onShow() override;
  void onClose() override;
  bool backHandler() override;
  void dispose() override;

  void refreshPanel();
  void tenGate();
  void onOne();
  void onMore();
  // The purchase check; the refusal text, or "" when allowed.
  std::string check() const;
  void onResult(const trans::PRBuildingSpeedOutput& reply);
  void showWord(std::size_t i);

  std::uint32_t type = 0;
  bool canSpeed = false;
  bool exists = false;
  std::string speedStyle;
  std::vector<std::int64_t> multipliers;
  std::int64_t total = 0;
  engine::NodePtr vipText;
  std::vector<std::shared_ptr<CritWord>> words;

 private:
  void buy(const char* word, const char* style, std::int64_t times);
  core::EventMgr::EventList listeners_;
  bool listening_ = false;
  WaitedRequests::Id waited_ = 0;  // the speed-up this window waits for
};

void registerSpeedStyleWindows();

}  // namespace game

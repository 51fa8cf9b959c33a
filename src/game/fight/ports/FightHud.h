#pragma once
// What the fight controller and the role runners use of the fight screens that are not
// built yet: the HUD (its views, boss bar, energy, trial score and drop box), the result
// window and the chat strip and marquee of the main HUD. The defaults draw nothing and
// remember what they were told; the result window's default closes at once, so every
// fight still reaches its release.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DefaultUse.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game::fight {

class FightHud {
 public:
  virtual ~FightHud() = default;
  virtual engine::NodePtr node() { return nullptr; }  // added to the UI layer
  virtual void show() {}
  virtual void idle(double totemMs) { lastIdle = totemMs; }
  virtual void releaseAll() {}
  // The overlays the runners put on the scene's layers; none: nothing is drawn.
  virtual engine::NodePtr redView() { return nullptr; }
  virtual engine::NodePtr whiteView() { return nullptr; }
  virtual engine::NodePtr sceneBlackView() { return nullptr; }
  // The sheet that darkens the scene while a totem cast plays.
  virtual engine::NodePtr getTotemBlackView() { return nullptr; }
  // The "没有目标" text on a totem's button (by the totem's guid).
  virtual void setTotemTextVisible(std::uint32_t totemGuid, bool visible) { totemTextVisible[totemGuid] = visible; }
  // The boss bar.
  virtual void setbossHp(double hp) { bossHp = hp; }
  virtual void setSecondBossHp(double hp) { secondBossHp = hp; }
  virtual void reset_boss_hp(double hp) { bossReset = hp; }
  virtual void setBossHpFace(const std::string& face) { bossFace = face; }
  virtual void setTotemValue(std::uint32_t camp, std::uint32_t value) { totemValues[camp] = value; }
  virtual void setTrialValue(const std::map<std::uint32_t, trans::SFightEndInfo>& info) {
    trialValues.push_back(info);
  }
  virtual void addBoxCount() { ++boxCount; }
  // The tutorial's ways into the totem controls: the bar's fill, its chosen button and
  // that button's cast. None without a totem bar.
  virtual engine::NodePtr totemPro() { return nullptr; }
  virtual engine::NodePtr totemButton() { return nullptr; }
  virtual void totemFire() {}

  std::optional<double> lastIdle, bossHp, secondBossHp, bossReset;
  std::string bossFace = "normal";
  std::map<std::uint32_t, std::uint32_t> totemValues;
  std::map<std::uint32_t, bool> totemTextVisible;
  std::vector<std::map<std::uint32_t, trans::SFightEndInfo>> trialValues;
  int boxCount = 0;
};

// Makes the HUD of each fight (`FightUI`).
class FightHudMaker {
 public:
  virtual ~FightHudMaker() = default;
  virtual std::shared_ptr<FightHud> create() { GC_DEFAULT(); return std::make_shared<FightHud>(); }
};

// The result window "FightResultUI": opened with the winner and the coins; close is the
// release. The default counts the opening and closes at once.
class FightResultPort {
 public:
  virtual ~FightResultPort() = default;
  virtual void show(std::uint32_t winCamp, const std::vector<trans::S3UInt32>& coins, std::function<void()> close) {
    GC_DEFAULT();
    ++shown;
    lastWinCamp = winCamp;
    lastCoins = coins;
    if (close) close();
  }
  int shown = 0;
  std::uint32_t lastWinCamp = 0;
  std::vector<trans::S3UInt32> lastCoins;
};

// The main HUD's chat strip and marquee, shown on the fight's UI layer.
class FightChatPort {
 public:
  virtual ~FightChatPort() = default;
  virtual void show(const engine::NodePtr& /*uiLayer*/) { GC_DEFAULT(); ++shows; }
  virtual void release() { GC_DEFAULT(); ++releases; }
  int shows = 0;
  int releases = 0;
};

FightHudMaker& fightHudMaker();
FightResultPort& fightResultPort();
FightChatPort& fightChatPort();

}  // namespace game::fight

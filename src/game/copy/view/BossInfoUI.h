#pragma once
// BossInfoUI: one copy's boss. Its card with the stars earned, the copy's text, the
// stamina cost, today's attempts and the sweep tickets held, and the actions: fight the
// boss (or enter a normal copy not yet cleared), sweep once or several times, buy back
// attempts, follow the bonus activity. The tutorial calls `fightFunc` and `doSaoFunc`.
//
// Commands: "BossInfoUI show" (data {type, copy_id, boss_id}, animate flag),
// "BossInfoUI showWith" (copy id, type).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "game/copy/CopyData.h"
#include "server/tables/BattleTables.h"
#include "ui/UIClass.h"

namespace game {

// The boss card: quality frame, photo, three stars, name plate and selection glow.
class CopyBossCard : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/BossInfoUI/BossCardItem.ExportJson";
  struct Data {
    int starNum = 0;
    server::MonsterPtr monster;
  };
  static std::shared_ptr<CopyBossCard> create(const std::optional<Data>& data = std::nullopt);
  void ctor();
  void setData(const std::optional<Data>& data);
  void hideSome();
  void loadDefault();
  void setSelected(bool on);

  engine::NodePtr tree, card_bg, image;
  std::string frame;  // the frame file shown
  int litStars = 0;
};

class BossInfoUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BossInfoUI";
  static constexpr const char* kLayout = "image/ui/BossInfoUI/BossInfoUI.ExportJson";
  static constexpr const char* kBackground = "image/ui/BossInfoUI/copy_boss_bg.png";
  static constexpr double kRaise = 50;
  static constexpr int kActivityFamily = 24;

  void ctor() override;
  void onShow() override;
  void onClose() override;

  void setData(const CopyBoss& boss);
  void updateCopy();
  bool needLoadCache() const;
  void resetBossTimes(const std::string& lead = "", const std::string& refusal = "");
  static std::int64_t getSaoQuanNum();
  void onAddTimes();
  void onActivity();

  std::optional<CopyBoss> data;
  bool isFight = false;
  std::shared_ptr<CopyBossCard> card;
  std::function<void()> fightFunc;
  std::function<void(const engine::NodePtr&)> doSaoFunc;

 private:
  void doFight();
  void doSao(const engine::NodePtr& button);
  void closeSelf();
  server::MonsterPtr monster() const;
  core::EventMgr::EventList events_;
};

void registerBossInfoUI();

}  // namespace game

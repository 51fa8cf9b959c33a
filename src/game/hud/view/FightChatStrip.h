#pragma once
// FightChatStrip: the main city's chat strip and marquee lent to the fight screen. Shown
// on the fight's UI layer, the strip keeps its per-frame clock (the world channel's send
// cooldown, the voice auto-play queue, the game-master notices) running while fighting;
// released at the fight's end, both go back to the HUD.
#include "core/EventMgr.h"
#include "game/fight/ports/FightHud.h"

namespace game::hud {

class FightChatStrip final : public fight::FightChatPort {
 public:
  static constexpr double kChatX = 190;
  static constexpr double kPaomaX = 366;
  static constexpr int kPaomaZ = 1000;
  static constexpr double kSlide = 0.5;

  ~FightChatStrip() override;
  void show(const engine::NodePtr& uiLayer) override;
  void release() override;

 private:
  void listenPaoma(bool on);

  bool paomaKept_ = false;  // a marquee shown in an earlier fight
  bool listening_ = false;
  core::EventMgr::Handler onPaoma_;
};

}  // namespace game::hud

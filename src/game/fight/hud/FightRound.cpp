/*
 * Adds a trial's title picture to the round layout and rewrites the number from the round_
 * callback on each idle().
 */
#include "game/fight/hud/FightRound.h"

#include "game/fight/hud/HudRules.h"
#include "platform/engine/Sprite.h"

namespace game::fight::hud {

std::string FightRound::titleImage(std::uint32_t trialId) {
  return std::string(kTitleFolder) + std::to_string(trialId) + ".png";
}

FightRound::FightRound(server::TrialPtr row, std::uint32_t trialId, std::function<std::uint32_t()> round)
    : trial(std::move(row)), layout_(kLayout), round_(std::move(round)) {
  number = layout_.need("number");
  // The row's id wins over trialId, which serves only when the row is null; id 3 gives a path
  // ending in TrialMain_3.png.
  image = engine::Sprite::create(titleImage(trial ? static_cast<std::uint32_t>(trial->id) : trialId));
  image->setPosition(0, -28);
  layout_.root()->addChild(image);
}

void FightRound::idle(double /*t*/) {
  if (number && round_) setLabel(number, roundText(round_()));
}

void FightRound::releaseAll() {
  trial.reset();
  detach(image);
  image.reset();
  detach(layout_.root());
}

}  // namespace game::fight::hud

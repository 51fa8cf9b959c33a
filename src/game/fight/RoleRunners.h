#pragma once
// The role runners: every tick plays the due records of all lists of a hero or monster
// role at run-clock time t (whole ms) in one fixed order, and removes what has ended,
// restoring what the record changed. Totem roles are played by the totem player.
#include "game/fight/struct/FightRecords.h"

namespace game::fight {

class FightRole;

void runAnythings(double t, FightRole& role);

void runPause(double t, FightRole& role);
void runCallChange(double t, FightRole& role);
void runScale(double t, FightRole& role);
void runSkill(double t, FightRole& role);
void runAnimation(double t, FightRole& role, bool mirror);
void runPath(double t, FightRole& role);
void runOpacity(double t, FightRole& role);
void runEffect(double t, FightRole& role, bool mirror);
void runColony(double t, FightRole& role);
void runBodyEffect(double t, FightRole& role, bool mirror);
void runNumber(double t, FightRole& role);
void runRage(double t, FightRole& role);
void runDiskplay(double t, FightRole& role);
void runPowerRed(double t, FightRole& role);
void runWhite(double t, FightRole& role);
void runSceneBlack(double t, FightRole& role);
void runSound(double t, FightRole& role);
void runFilter(double t, FightRole& role);
void runTotemValue(double t, FightRole& role);
// The totem value runner; whether a record ended.
bool showTotemValue(double t, FightRole& role);
void runRoleOthers(double t, FightRole& role);
void runOdd(double t, FightRole& role);

// A side-wide effect node placed at its coordinate plus the proxy body's foot offset.
void placeColony(BodyAnimation& record);
// Shows a looping effect's frame for t, held at the last frame.
void showLoopFrame(EffectAnimation& record, double t);

}  // namespace game::fight

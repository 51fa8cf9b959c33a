#pragma once
// Plain rules of the fight HUD, kept free of nodes: which pieces a fight gets, the boss
// bar's layers, the trial round text, the arena dots, the pause control's leave rule and
// texts, the skill fly path and the result screen's stars.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/tables/CopyTables.h"

namespace game::fight::hud {

// ---- which pieces a fight shows ------------------------------------------------------

struct HudInputs {
  std::uint32_t fightType = 0;
  std::uint32_t teamLevel = 0;
  bool collaborationist = false;  // the client-built opening show
  bool record = false;            // a replay or a server-decided arena fight
  bool pauseLock = false;         // a tutorial fight that may not be paused
};

enum class BoxPlace { kNone, kBesidePause, kTopLeft, kHidden };

struct HudPlan {
  bool autoSwitch = false;
  bool box = false;
  BoxPlace boxPlace = BoxPlace::kNone;
  bool pause = false;
  std::uint32_t trialId = 0;  // 1 to 4 in a trial fight: the round counter shows
  bool arenaMarker = false;
};

inline bool isArenaFight(std::uint32_t type) { return type == 5 || type == 6; }
// The trial row of a trial fight (7 gives trial 1 ... 10 trial 4), 0 for other fights.
inline std::uint32_t trialIdFor(std::uint32_t type) {
  return static_cast<std::uint32_t>(server::trialIdOfFightType(type));
}
inline bool isTrialFight(std::uint32_t type) { return trialIdFor(type) != 0; }

inline HudPlan planHud(const HudInputs& in) {
  HudPlan p;
  bool offerSwitch = in.teamLevel >= 10;
  if (!in.collaborationist) {
    p.box = in.fightType != 6;
    if (isTrialFight(in.fightType)) {
      p.trialId = trialIdFor(in.fightType);
      p.boxPlace = BoxPlace::kHidden;
      offerSwitch = true;
    } else if (!in.pauseLock) {
      p.pause = true;
      p.boxPlace = BoxPlace::kBesidePause;
    } else {
      p.boxPlace = BoxPlace::kTopLeft;
    }
    if (!p.box) p.boxPlace = BoxPlace::kNone;
  }
  // Arena fights fight automatically on both sides; a replay follows its record.
  p.autoSwitch = offerSwitch && !isArenaFight(in.fightType) && !in.record;
  p.arenaMarker = isArenaFight(in.fightType);
  return p;
}

// ---- the boss bar ----------------------------------------------------------------------

// The number of bar layers from the monster row's cell: bad or below 1 is one layer,
// above 4 is 4.
inline int bossLayerCount(double cell) {
  if (!std::isfinite(cell) || cell < 1) return 1;
  return static_cast<int>(std::min(4.0, std::floor(cell)));
}

// hp per layer; a boss without hp has one empty layer.
inline double bossHpPerLayer(double maxHp, int layers) {
  if (!(maxHp > 0) || layers < 1) return 0;
  return maxHp / layers;
}

// One frame's easing of a shown value towards its target.
inline double bossEase(double shown, double target) { return target + (shown - target) * 0.75; }

// The layer a shown value lies in (1 to 4) and how full it is (0 to 1). `above` is the
// unclamped layer: bars past it are empty.
struct BossLayer {
  int above = 0;
  int layer = 1;
  double fraction = 0;
};
inline BossLayer bossLayerOf(double shown, double hpPerLayer) {
  BossLayer b;
  if (!(hpPerLayer > 0) || !std::isfinite(shown)) return b;
  const double k = std::ceil(shown / hpPerLayer);
  b.above = static_cast<int>(std::clamp(k, 0.0, 5.0));
  b.layer = std::clamp(b.above, 1, 4);
  b.fraction = (shown - (b.layer - 1) * hpPerLayer) / hpPerLayer;
  return b;
}

// Percentages of bars 1 to 4 for a shown value: the layers below the current one full
// (a heal that climbs a layer refills the one it left), those above it empty.
inline std::vector<double> bossBarPercents(double shown, double hpPerLayer) {
  std::vector<double> out(4, 0);
  const BossLayer b = bossLayerOf(shown, hpPerLayer);
  for (int i = 1; i < b.layer; ++i) out[i - 1] = 100;
  out[b.layer - 1] = std::clamp(100 * b.fraction, 0.0, 100.0);
  return out;
}

// ---- the trial round counter and the arena dots ----------------------------------------

inline std::string roundText(std::uint32_t round) {
  return round < 10 ? "0" + std::to_string(round) : std::to_string(round);
}

// How many of the arena marker's three dots show, ms after the marker first ticked.
inline int arenaDots(double start, double t) {
  const double k = std::floor((t - start) / 800);
  if (!std::isfinite(k) || k < 0) return 0;
  return static_cast<int>(std::fmod(k, 4));
}

// ---- the pause control's leave button --------------------------------------------------

enum class LeaveKind { kTomb, kArenaSkip, kQuitMessage, kCampaignSilent };
inline LeaveKind leaveKindFor(std::uint32_t type) {
  if (type == 11) return LeaveKind::kTomb;
  if (isArenaFight(type)) return LeaveKind::kArenaSkip;
  if (type == 2) return LeaveKind::kCampaignSilent;
  return LeaveKind::kQuitMessage;
}

// The tomb's question before a retreat: n retreats made, the round's limit (none: the
// design row is missing, which counts as reached).
inline std::string tombQuitText(std::uint32_t made, std::optional<std::uint32_t> limit) {
  const std::uint32_t m = limit.value_or(made);
  if (made >= m) {
    return "本轮大墓地撤退次数已经超过" + std::to_string(m) + "次，撤退会使[br]图腾能量清零，是否确认撤退？";
  }
  return "每一轮大墓地可以撤退重打" + std::to_string(m) + "次，是否撤退？[br]（目前剩余次数：" +
         std::to_string(m - made) + "）";
}

// ---- the automatic-fight switch ----------------------------------------------------------

inline constexpr const char* kVipAutoText =
    "使用该功能需要达到VIP1级[br]（连续登录2天或充值10元即可成为VIP1）[btn=two]cancel.png:look_over.png";

// ---- totem buttons -------------------------------------------------------------------

// A tap counts when 3 s of the totem clock have passed since the last accepted one (the
// first one counts from 0, so not in the fight's first 3 s).
inline bool totemTapAccepted(double nowSeconds, double lastSeconds) { return nowSeconds - lastSeconds >= 3; }

// The energy bar's shown value one frame on, and the fill's width in px (386 full).
inline double totemBarEase(double shown, double value) { return value + (shown - value) * 0.75; }
inline double totemBarWidth(double shown) { return std::clamp(shown, 0.0, 1000.0) / 1000 * 386; }

// ---- the skill fly effect --------------------------------------------------------------

// Degrees counter-clockwise from +x of the way from (x1, y1) to (x2, y2); 0 for no way.
inline double flyAngle(double x1, double y1, double x2, double y2) {
  if (x1 == x2 && y1 == y2) return 0;
  return std::atan2(y2 - y1, x2 - x1) * 180 / 3.14159265358979323846;
}
struct FlyPoint {
  double x = 0, y = 0;
};
// Where the trail ends: 400 px on past its target in the same direction.
inline FlyPoint flyOvershoot(double x2, double y2, double angle) {
  const double r = angle * 3.14159265358979323846 / 180;
  return {x2 + 400 * std::cos(r), y2 + 400 * std::sin(r)};
}

// ---- the result screen's stars ---------------------------------------------------------

// Which of the three stars are lit for the dead heroes of the player's side: walking from
// star 3 down, each is grey while dead heroes remain; star 1 always lights.
inline std::vector<bool> litStars(std::uint32_t dead) {
  std::vector<bool> lit(3, true);
  std::uint32_t d = dead;
  for (int i = 2; i >= 1 && d > 0; --i, --d) lit[i] = false;
  return lit;
}
inline int starBursts(std::uint32_t dead) { return dead >= 2 ? 1 : static_cast<int>(3 - dead); }

}  // namespace game::fight::hud

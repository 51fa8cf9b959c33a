#pragma once
// FightFileMgr: the three definition files of the battle view (unit bodies, effects and
// sounds), decoded once when the fight feature loads and looked up by style (first
// match in file order wins), with the time-shaft helpers that turn an action's per-hit
// timing into times on the battle clock, the frame durations, the shared colour filters
// of unit models and the card turn of the result screen.
//
// The files are outside input (they may come from the writable "res/" tree with the
// downloads): a missing or undecodable file logs one line on "error" and leaves its
// definitions empty, so fights play on the callers' fallbacks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/GLProgram.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game::fight {

using Body = trans::SPhoneBody;
using Action = trans::SPhoneAction;
using ActionEffect = trans::SPhoneActionEffect;
using Effect = trans::SEffect;
using EffectItem = trans::SEffectItem;
using BodySound = trans::SBodySound;
using EffectSound = trans::SEffectSound;

// Positions in a time shaft, counted from 1 (`timeShaft`).
enum TimeShaft : int {
  TIME_ACK_ACTION = 1,
  TIME_ACK_EFFECT = 2,
  TIME_FIRE_EFFECT = 3,
  TIME_HURT_EFFECT = 4,
  TIME_HURT_ACTION_START = 5,
  TIME_HURT_ACTION_END = 6,
};

// Sound kinds (`sound_enum`).
enum SoundKind : std::uint8_t { ACK = 1, FIRE = 2, TARGET = 3, ACTION = 4, DEAD = 5 };

// The frame durations the timeline plans with (ms per frame).
inline constexpr double kEffectFrameMs = 25;
inline constexpr double kStandFrameMs = 33;
inline constexpr double kDeadFrameMs = 40;
inline constexpr double kActionFrameMs = 25;

// An effect reference "style%flag" split in its two parts; false unless the text splits
// at "%" into exactly two parts.
bool splitEffectRef(std::string_view ref, std::string& style, std::string& flag);

// Lookups inside one record (nothing when there is no match).
const Action* getActionByFlag(const Body* body, std::string_view flag);
const EffectItem* getEffectByFlag(const Effect* effect, std::string_view flag);
const EffectItem* getEffectNormal(const Effect* effect);
// t + 25 ms per frame of the effect's item with that flag; t when the flag is missing.
double getEffectItemLongTime(const Effect* effect, std::string_view flag, double t);
// The first sound of that kind among the entries whose flag and effect index match.
const EffectSound* getActionSound(const BodySound* sound, std::string_view flag,
                                  std::uint32_t effectIndex, std::uint8_t kind);
const EffectSound* getOtherSound(const BodySound* sound, std::uint8_t kind);
const ActionEffect* getActionEffect(const Action* action, std::uint32_t index);

// Time-shaft helpers; t is a time on the battle clock in ms. A position outside the
// shaft reads 0.
double shaftEntry(const ActionEffect* ae, int position);
double getTime(const ActionEffect* ae, int position, double t);
double getFirstHurtTime(const ActionEffect* ae, double t);
// The position of hit n's fire entry; n 0 counts as 1, past the last hit gives the last
// hit. 0 (a position outside the shaft) for a shaft without a whole hit.
int getMight(const ActionEffect* ae, int n);
int getMaxMight(const ActionEffect* ae);
double getHurtActionLongTime(const ActionEffect* ae, int firePosition);
double getActionEndTime(const Action* action, double t);
double actionFrameMs(std::string_view flag);

class FightFileMgr {
 public:
  static constexpr std::string_view prePath = "image/ui/FightUI/";
  static constexpr std::string_view kBodyFile = "cbm/playerdata.cbm";
  static constexpr std::string_view kEffectFile = "cbm/effectdata.cbm";
  static constexpr std::string_view kSoundFile = "cbm/sounddata.cbm";

  // Loads the three files (bodyInit, effectInit, soundInit) over the search paths.
  FightFileMgr();
  // Takes already decoded definitions (tests, tools).
  FightFileMgr(trans::SPhoneData body, trans::SEffectData effect, trans::SSoundData sound);
  FightFileMgr(const FightFileMgr&) = delete;
  FightFileMgr& operator=(const FightFileMgr&) = delete;

  void bodyInit();
  void effectInit();
  void soundInit();

  const Body* getBody(std::string_view style) const;
  const Effect* getEffect(std::string_view style) const;
  const BodySound* getSound(std::string_view style) const;

  const trans::SPhoneData& body() const { return body_; }
  const trans::SEffectData& effect() const { return effect_; }
  const trans::SSoundData& sound() const { return sound_; }

  // The shared "paint" filters, made on first use; none when the program cannot be built.
  const engine::GLProgramStatePtr& getFiltersBlack();
  const engine::GLProgramStatePtr& getfiltersRed();
  const engine::GLProgramStatePtr& getFiltersWhite();

  // The two halves of a card turn (0.05 s each).
  static void runFirst(engine::Node& node, int dir, std::function<void()> callback);
  static void runSecond(engine::Node& node, int dir, std::function<void()> callback);

 private:
  const engine::GLProgramStatePtr& filter(engine::GLProgramStatePtr& slot, double r, double g,
                                          double b, double a);

  trans::SPhoneData body_;
  trans::SEffectData effect_;
  trans::SSoundData sound_;
  engine::GLProgramStatePtr black_, red_, white_;
};

// The deep copy of a plain record: records hold their nested records by value, so a
// copy shares nothing; an absent record gives an empty one.
template <class T>
T copyTab(const T* record) {
  return record ? T(*record) : T{};
}

FightFileMgr& fightFileMgr();

}  // namespace game::fight

/*
 * Reads three binary definition files through the file service, decodes them into records, and
 * answers lookups by style and flag with pointers into those records. The pointers last only as
 * long as the manager's records do, so running bodyInit, effectInit or soundInit again leaves
 * earlier results dangling. The lookups inside a record take a null record and answer null, so
 * they can be chained without checks between them. The timing helpers read hit times through
 * shaftEntry, which counts positions from 1 as the TimeShaft values do.
 */
#include "game/fight/struct/FightFileMgr.h"

#include <utility>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "trans/Codec.h"

namespace game::fight {

namespace {

// Reads and decodes one definition file; an empty record and an "error" line when it is
// missing, too large or does not decode.
template <class T>
T loadFile(std::string_view path) {
  // The same limits bound the raw size test and the decoder, so both steps agree on what is too
  // large.
  const trans::Limits limits;
  auto* files = core::Services::current().find<core::FileUtils>();
  if (!files) {
    // A world without files (a headless protocol test): nothing to read, nothing missing.
    core::logMgr().debug("战斗定义文件未读取(没有文件服务):", std::string(path));
    return T{};
  }
  auto full = files->fullPathForFilename(path);
  std::optional<std::string> bytes;
  if (full) bytes = core::FileUtils::readFile(*full);
  if (!bytes) {
    core::logMgr().error("战斗定义文件缺失:", std::string(path));
    return T{};
  }
  // Tested before decoding, so that an oversized file is logged with its byte count and never
  // reaches the decoder.
  if (bytes->size() > limits.maxFrame) {
    core::logMgr().error("战斗定义文件过大:", std::string(path), bytes->size());
    return T{};
  }
  std::string error;
  auto record = trans::decode<T>(*bytes, &error, limits);
  if (!record) {
    core::logMgr().error("战斗定义文件无法解码:", std::string(path), error);
    return T{};
  }
  return std::move(*record);
}

}  // namespace

// The outputs are written only on success and keep their old text after a false. "a%b" gives "a"
// and "b", "%b" passes with an empty style, while "ab" and "a%b%c" fail. The reference must not
// view either output string, because style is overwritten before the flag part is read.
bool splitEffectRef(std::string_view ref, std::string& style, std::string& flag) {
  auto pos = ref.find('%');
  if (pos == std::string_view::npos || ref.find('%', pos + 1) != std::string_view::npos) return false;
  style.assign(ref.substr(0, pos));
  flag.assign(ref.substr(pos + 1));
  return true;
}

const Action* getActionByFlag(const Body* body, std::string_view flag) {
  if (!body) return nullptr;
  for (const auto& a : body->list) {
    if (a.flag == flag) return &a;
  }
  return nullptr;
}

const EffectItem* getEffectByFlag(const Effect* effect, std::string_view flag) {
  if (!effect) return nullptr;
  for (const auto& item : effect->list) {
    if (item.flag == flag) return &item;
  }
  return nullptr;
}

const EffectItem* getEffectNormal(const Effect* effect) {
  return effect && !effect->list.empty() ? &effect->list.front() : nullptr;
}

double getEffectItemLongTime(const Effect* effect, std::string_view flag, double t) {
  const EffectItem* item = getEffectByFlag(effect, flag);
  // An item of 12 frames started at 1000 ends at 1000 + 25 * 12 = 1300.
  return item ? t + kEffectFrameMs * item->count : t;
}

const EffectSound* getActionSound(const BodySound* sound, std::string_view flag,
                                  std::uint32_t effectIndex, std::uint8_t kind) {
  if (!sound) return nullptr;
  for (const auto& entry : sound->dataList) {
    if (entry.flag != flag || entry.effectIndex != effectIndex) continue;
    // A matching entry without a sound of this kind does not end the search; a later entry with
    // the same flag and index may still supply it.
    for (const auto& s : entry.list) {
      if (s.attr == kind) return &s;
    }
  }
  return nullptr;
}

const EffectSound* getOtherSound(const BodySound* sound, std::uint8_t kind) {
  if (!sound) return nullptr;
  for (const auto& s : sound->soundList) {
    if (s.attr == kind) return &s;
  }
  return nullptr;
}

const ActionEffect* getActionEffect(const Action* action, std::uint32_t index) {
  if (!action) return nullptr;
  for (const auto& ae : action->listEffect) {
    if (ae.index == index) return &ae;
  }
  return nullptr;
}

double shaftEntry(const ActionEffect* ae, int position) {
  // Position 0 must be refused here, since the index below is the position less 1.
  if (!ae || position < 1 || static_cast<std::size_t>(position) > ae->timeShaftDataList.size()) return 0;
  return ae->timeShaftDataList[static_cast<std::size_t>(position) - 1];
}

double getTime(const ActionEffect* ae, int position, double t) {
  // A position past the end also gives t, because shaftEntry then adds 0.
  if (!ae || ae->timeShaftDataList.empty()) return t;
  return t + shaftEntry(ae, position);
}

double getFirstHurtTime(const ActionEffect* ae, double t) {
  // Without a shaft the answer is 0 and not t, unlike getTime. A shaft that is merely too short
  // still gives t.
  if (!ae || ae->timeShaftDataList.empty()) return 0;
  return t + shaftEntry(ae, TIME_HURT_ACTION_START);
}

// A shaft has two leading entries and then four for each hit, with the fire entry first. Ten
// entries hold (10 - 2) / 4 = 2 hits, so n = 2 gives 3 + 4 = 7, and n = 5 is lowered to 2 and
// gives 7 too. Five entries hold no whole hit and give 0.
int getMight(const ActionEffect* ae, int n) {
  const int len = ae ? static_cast<int>(ae->timeShaftDataList.size()) : 0;
  if (n <= 0) n = 1;
  if (n > (len - 2) / 4) n = (len - 2) / 4;  // the same as lowering n while 2 + 4n > len
  if (n < 1) return 0;
  return 3 + 4 * (n - 1);
}

int getMaxMight(const ActionEffect* ae) {
  // The size is unsigned, so with fewer than two entries the subtraction below would wrap to a
  // huge count.
  if (!ae || ae->timeShaftDataList.size() < 2) return 0;
  return static_cast<int>((ae->timeShaftDataList.size() - 2) / 4);
}

double getHurtActionLongTime(const ActionEffect* ae, int firePosition) {
  if (!ae || ae->timeShaftDataList.empty()) return 0;
  // The 0 that getMight gives for no whole hit lands here on the first hit. From fire position 3
  // the entries read are 5 and 6, from 7 they are 9 and 10.
  if (firePosition <= 0) firePosition = TIME_FIRE_EFFECT;
  return shaftEntry(ae, firePosition + 3) - shaftEntry(ae, firePosition + 2);
}

double actionFrameMs(std::string_view flag) {
  if (flag == "stand") return kStandFrameMs;
  if (flag == "dead") return kDeadFrameMs;
  return kActionFrameMs;
}

double getActionEndTime(const Action* action, double t) {
  if (!action) return t;
  // Ten frames of "dead" take 400 ms, ten of "stand" 330 and ten of another flag 250.
  return t + action->count * actionFrameMs(action->flag);
}

FightFileMgr::FightFileMgr() {
  bodyInit();
  effectInit();
  soundInit();
}

FightFileMgr::FightFileMgr(trans::SPhoneData body, trans::SEffectData effect, trans::SSoundData sound)
    : body_(std::move(body)), effect_(std::move(effect)), sound_(std::move(sound)) {}

void FightFileMgr::bodyInit() { body_ = loadFile<trans::SPhoneData>(kBodyFile); }
void FightFileMgr::effectInit() { effect_ = loadFile<trans::SEffectData>(kEffectFile); }
void FightFileMgr::soundInit() { sound_ = loadFile<trans::SSoundData>(kSoundFile); }

const Body* FightFileMgr::getBody(std::string_view style) const {
  for (const auto& b : body_.list) {
    if (b.style == style) return &b;
  }
  return nullptr;
}

const Effect* FightFileMgr::getEffect(std::string_view style) const {
  for (const auto& e : effect_.DataList) {
    if (e.style == style) return &e;
  }
  return nullptr;
}

const BodySound* FightFileMgr::getSound(std::string_view style) const {
  for (const auto& s : sound_.list) {
    if (s.style == style) return &s;
  }
  return nullptr;
}

const engine::GLProgramStatePtr& FightFileMgr::filter(engine::GLProgramStatePtr& slot, double r, double g,
                                                      double b, double a) {
  // A slot is filled only when the program loads, so a failed attempt is repeated on the next
  // call. The state is shared by the users of that colour, so a uniform changed on it changes for
  // them all.
  if (!slot) {
    if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
      if (auto program = programs->loadProgram("paint")) {
        slot = engine::GLProgramState::create(program);
        slot->setUniformVec4("u_color", r, g, b, a);
      }
    }
  }
  return slot;
}

const engine::GLProgramStatePtr& FightFileMgr::getFiltersBlack() { return filter(black_, 0.15, 0.15, 0.15, 1); }
const engine::GLProgramStatePtr& FightFileMgr::getfiltersRed() { return filter(red_, 0.7, 0, 0, 0.55); }
const engine::GLProgramStatePtr& FightFileMgr::getFiltersWhite() { return filter(white_, 1, 1, 1, 0.55); }

void FightFileMgr::runFirst(engine::Node& node, int dir, std::function<void()> callback) {
  // Sweeps from 0 to dir * 105 degrees. The callback is next in the sequence, so it runs after the
  // turn has finished; an empty one is allowed.
  auto turn = engine::OrbitCamera::create(0.05, 1, 0, 0, dir * 105.0, 0, 0);
  node.runAction(engine::Sequence::create(turn, engine::CallFunc::create([cb = std::move(callback)] {
    if (cb) cb();
  })));
}

void FightFileMgr::runSecond(engine::Node& node, int dir, std::function<void()> callback) {
  // Starts turned by dir * 75 degrees and sweeps back by the same amount, so the node ends at
  // angle 0.
  auto turn = engine::OrbitCamera::create(0.05, 1, 0, dir * 75.0, -dir * 75.0, 0, 0);
  node.runAction(engine::Sequence::create(turn, engine::CallFunc::create([cb = std::move(callback)] {
    if (cb) cb();
  })));
}

FightFileMgr& fightFileMgr() { return core::use<FightFileMgr>(); }

}  // namespace game::fight

// Fuzz target: the battle view's three definition files (bodies, effects, sounds) as the
// fight feature loads them, cut from one input by lines "--8<--", and every lookup and
// time-shaft helper the timeline runs over what they hold. A file that decodes is its
// record's only encoding (it encodes back to the same bytes); a hit's fire position and
// its hurt entries lie inside the shaft; a lookup by style finds the first of that style.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/FileUtils.h"
#include "game/fight/struct/FightFileMgr.h"
#include "trans/Codec.h"

namespace f = game::fight;

namespace {

// The scratch folder is both the one searched and the one written, so what the target writes
// through files is what a load finds. dir stands before files because the initializer of files
// reads it.
struct DefsRoot : fuzz_support::QuietRoot {
  std::filesystem::path dir = fuzz_support::scratch("fight_defs");
  core::FileUtils& files =
      root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{dir}, dir);
};

// The bytes are decoded a second time here only to learn whether the file is valid; a file that
// does not decode is not compared. What gets encoded is the record the manager loaded, so a load
// that drops or alters a field shows up too.
template <class T>
void sameBytes(const T& record, std::string_view file, std::string_view name) {
  const std::string bytes(file);
  std::string error;
  if (trans::decode<T>(bytes, &error) && trans::encode(record) != bytes)
    fuzz_support::fail(std::string(name).append(": a decoded file encodes back to its bytes").c_str());
}

// For "a%b" that splits into "a" and "b", joining them with "%" must give "a%b" again. A reference
// the splitter refuses passes.
void checkRef(const std::string& ref) {
  std::string style, flag;
  if (f::splitEffectRef(ref, style, flag) && style + "%" + flag != ref)
    fuzz_support::fail("an effect reference splits into its two parts");
}

void checkShaft(const f::ActionEffect& ae) {
  const int len = static_cast<int>(ae.timeShaftDataList.size());
  const int hits = f::getMaxMight(&ae);
  // Runs from 0 to one past the last hit, so numbers outside the hits are asked as well; the cap
  // of 64 bounds the work on a long shaft.
  for (int n = 0; n <= hits + 1 && n < 64; ++n) {
    const int fire = f::getMight(&ae, n);
    // Zero means no fire position, accepted only when the shaft has no hit at all: with two hits,
    // even numbers 0 and 3 must give a position.
    if (fire == 0) {
      if (hits > 0) fuzz_support::fail("a shaft with a whole hit has a fire position");
      continue;
    }
    // The upper bound leaves room for three more entries: in a shaft of 10, position 7 passes it
    // and 8 fails.
    if (fire < f::TIME_FIRE_EFFECT || fire + 3 > len) fuzz_support::fail("a hit's entries lie inside the shaft");
    (void)f::getHurtActionLongTime(&ae, fire);
    (void)f::getTime(&ae, fire, 1000);
  }
  // Positions before the start and past the end are asked on purpose.
  for (int p = -1; p <= len + 1 && p < 64; ++p) (void)f::shaftEntry(&ae, p);
  (void)f::getFirstHurtTime(&ae, 0);
  checkRef(ae.ackEffect);
  checkRef(ae.fireEffect);
  checkRef(ae.targetEffect);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DefsRoot w;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parts = fuzz_support::split(input, "\n--8<--\n", 3);
  const std::string_view paths[] = {f::FightFileMgr::kBodyFile, f::FightFileMgr::kEffectFile,
                                    f::FightFileMgr::kSoundFile};
  for (int i = 0; i < 3; ++i) {
    if (!w.files.writeWritable(std::string(paths[i]), std::string(parts[i]))) fuzz_support::fail("scratch write");
  }
  // Made anew after the files are written, so it holds no record of an earlier input, although the
  // root is shared by all of them.
  f::FightFileMgr m;
  sameBytes(m.body(), parts[0], "bodies");
  sameBytes(m.effect(), parts[1], "effects");
  sameBytes(m.sound(), parts[2], "sounds");

  for (const auto& b : m.body().list) {
    const f::Body* found = m.getBody(b.style);
    // Address order stands for list order. If entries 0 and 2 share a style, both lookups must
    // give entry 0; an answer of entry 2 fails while b is entry 0.
    if (!found || found->style != b.style || found > &b) fuzz_support::fail("a style finds its first body");
    for (const auto& a : b.list) {
      // Only presence is asked, since an earlier action may carry the same flag.
      if (f::getActionByFlag(&b, a.flag) == nullptr) fuzz_support::fail("an action is found by its flag");
      (void)f::getActionEndTime(&a, 0);
      for (const auto& ae : a.listEffect) {
        if (f::getActionEffect(&a, ae.index) == nullptr) fuzz_support::fail("an effect is found by its index");
        checkShaft(ae);
      }
    }
  }
  for (const auto& e : m.effect().DataList) {
    const f::Effect* found = m.getEffect(e.style);
    if (!found || found > &e) fuzz_support::fail("a style finds its first effect");
    (void)f::getEffectNormal(&e);
    for (const auto& item : e.list) (void)f::getEffectItemLongTime(&e, item.flag, 0);
  }
  for (const auto& s : m.sound().list) {
    const f::BodySound* found = m.getSound(s.style);
    if (!found || found > &s) fuzz_support::fail("a style finds its first sound");
    for (std::uint8_t kind = f::ACK; kind <= f::DEAD; ++kind) (void)f::getOtherSound(&s, kind);
    for (const auto& entry : s.dataList) {
      for (const auto& one : entry.list) {
        // The kind is compared, not the address: an earlier entry with the same flag and effect
        // index may answer instead.
        const f::EffectSound* hit = f::getActionSound(&s, entry.flag, entry.effectIndex, one.attr);
        if (!hit || hit->attr != one.attr) fuzz_support::fail("an action's sound is found by its kind");
      }
    }
  }
  return 0;
}

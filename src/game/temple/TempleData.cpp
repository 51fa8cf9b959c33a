/*
 * Keeps the temple record in gameData().user.temple up to date and answers questions about its
 * runes and holes: which holes can be filled, what a level costs, and what the embedded runes add
 * up to. Lookups join the live record with table rows on each call, so no derived figure is
 * cached. Beside the record, the object holds eaten_, the guids of runes that are hidden from the
 * lists while their entries stay in glyph_list; isListed applies that filter for the rune lists
 * and the hole counts. Changes should go through the setters, which keep eaten_ in step, and
 * listeners learn of them through the TempleInfo and TempleEatGlyph events.
 */
#include "game/temple/TempleData.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/AccountTips.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "manager/ports/TotemTempleTips.h"
#include "platform/engine/Sprite.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "utils/Helpers.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

struct QualityRow {
  engine::Color3B colour;
  const char* name;
};
// Quality 1 is at index 0, so getColor and getColorName subtract 1 after checking the range.
constexpr std::array<QualityRow, 5> kQualities{{{{255, 255, 255}, "白色"},
                                                {{24, 255, 0}, "绿色"},
                                                {{0, 222, 255}, "蓝色"},
                                                {{246, 97, 255}, "紫色"},
                                                {{255, 234, 0}, "橙色"}}};

struct ArmourRow {
  const char* name;
  const char* txtImg;
  const char* runeName;
  const char* runeIcon;
};
// By armour type 1 (cloth) to 4 (plate).
constexpr std::array<ArmourRow, 4> kArmours{{{"布甲", "txt_cloth.png", "布甲神符", "_rune_cloth.png"},
                                             {"皮甲", "txt_leather.png", "皮甲神符", "_rune_leather.png"},
                                             {"锁甲", "txt_mail.png", "锁甲神符", "_rune_mail.png"},
                                             {"板甲", "txt_plate.png", "板甲神符", "_rune_plate.png"}}};

// Type 0 has to be refused before the subtraction, because an unsigned 0 - 1 would wrap to a huge
// index.
const ArmourRow* armour(std::uint32_t type) { return type >= 1 && type <= 4 ? &kArmours[type - 1] : nullptr; }

// Turns a table double into an id or level: fractions are cut off, NaN and negatives become 0, and
// anything too large stops at the 32-bit maximum.
std::uint32_t whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(v);
}

std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }

// The first pair of the rune's current-level attribute row: its main attribute.
std::optional<double> mainAttr(const trans::STempleGlyph& rune) {
  // Returns the first number of the pair, which tells which attribute it is, not its amount.
  // checkIsSameGlyph therefore matches two runes even if their amounts differ.
  auto row = server::findTempleGlyphAttr(rune.id, rune.level);
  if (!row || row->attrs.empty()) return std::nullopt;
  return row->attrs.front().first;
}

// A level from outside data beyond any real table: walks over level rows stop here.
constexpr std::uint32_t kMaxRuneLevel = 1000;

}  // namespace

// --- node ------------------------------------------------------------------------------

void TempleGlyphNode::play() {
  // The icon stays null when getGlyphObject found no usable icon name, hence the test here and in
  // stop.
  if (icon) icon->play();
}
void TempleGlyphNode::stop() {
  if (icon) icon->stop();
}

// --- life cycle ------------------------------------------------------------------------

TempleData::TempleData() {
  // The handlers capture this, so they must be taken off the event manager before the object goes
  // away; the destructor does that through events_.
  events_.emplace_back(ET::UserLogout, core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         eaten_.clear();
                         newGroups_.clear();
                         newMembers_.clear();
                       }));
  events_.emplace_back(ET::UserDataLoaded, core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         eaten_.clear();
                         // A loaded record has not passed through setData, so the hole counts are
                         // cut to kHoleMax here as well, in place through the pointers.
                         auto& t = getData();
                         for (std::uint32_t* n : {&t.hole_cloth, &t.hole_leather, &t.hole_mail, &t.hole_plate})
                           *n = std::min(*n, kHoleMax);
                       }));
  core::eventMgr().addList(events_);
}

TempleData::~TempleData() {
  // At shutdown the service root, or the event manager in it, may already be gone; then there is
  // nothing left to unsubscribe from.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
}

// --- record ----------------------------------------------------------------------------

trans::STempleInfo& TempleData::getData() { return gameData().user.temple; }

// Replaces the whole record. The counts are clamped on the local copy, so no reader sees a hole
// count above kHoleMax.
void TempleData::setData(trans::STempleInfo info) {
  for (std::uint32_t* n : {&info.hole_cloth, &info.hole_leather, &info.hole_mail, &info.hole_plate}) {
    if (*n > kHoleMax) {
      core::logMgr().error("PRTempleInfo: open hole count above 8; clamped", *n);
      *n = kHoleMax;
    }
  }
  getData() = std::move(info);
  // The new record supersedes the local hiding of eaten runes. This happens before the dispatch,
  // so listeners that rebuild their lists see every rune the record carries.
  eaten_.clear();
  core::eventMgr().dispatch(ET::TempleInfo);
}

// nullopt means the type is not one of the four armour types, while 0 means a valid type with no
// open hole. The limit is applied again on reading because getData() hands out a writable
// reference.
std::optional<std::uint32_t> TempleData::getBoxLenById(std::uint32_t type) {
  const auto& t = getData();
  switch (type) {
    case c::kEquipCloth:
      return std::min(t.hole_cloth, kHoleMax);
    case c::kEquipLeather:
      return std::min(t.hole_leather, kHoleMax);
    case c::kEquipMail:
      return std::min(t.hole_mail, kHoleMax);
    case c::kEquipPlate:
      return std::min(t.hole_plate, kHoleMax);
    default:
      return std::nullopt;
  }
}

// Updates by guid, or appends a rune not seen before. It dispatches nothing itself, so a caller
// that needs a refresh has to trigger one.
void TempleData::setGlyph(const trans::STempleGlyph& rune) {
  auto& list = getData().glyph_list;
  auto it = std::find_if(list.begin(), list.end(), [&](const trans::STempleGlyph& g) { return g.guid == rune.guid; });
  if (it == list.end()) {
    list.push_back(rune);
  } else {
    *it = rune;
  }
  // A rune that is sent again exists after all, so it becomes visible in the lists once more.
  eaten_.erase(rune.guid);
}

void TempleData::DelGlyphByGuid(std::uint32_t guid) {
  // Recorded even when the guid is unknown; in that case no event follows.
  eatGlyph_ = guid;
  if (!getGlyphByGuid(guid)) return;
  // The entry is hidden and not erased, so getGlyphByGuid still finds it while the lists and hole
  // counts skip it. The guid goes in before the dispatch so that listeners already see the rune as
  // gone.
  eaten_.insert(guid);
  core::eventMgr().dispatch(ET::TempleEatGlyph);
}

void TempleData::setGlyphByGuid(std::uint32_t guid, std::uint32_t locked) {
  auto* rune = getGlyphByGuid(guid);
  if (!rune) return;
  // Any nonzero value is stored as 1.
  rune->is_locked = locked != 0 ? 1 : 0;
  core::eventMgr().dispatch(ET::TempleInfo);
}

// Eaten runes are found too. The pointer leads into glyph_list and must not be held across
// setGlyph or setData.
trans::STempleGlyph* TempleData::getGlyphByGuid(std::uint32_t guid) {
  for (auto& g : getData().glyph_list)
    if (g.guid == guid) return &g;
  return nullptr;
}

// A rune counts only with a nonzero id, a guid not in eaten_ and a row in the rune table. Checking
// the row here lets callers read a type of 0 from typeOf as a real type and not as an unknown
// rune.
bool TempleData::isListed(const trans::STempleGlyph& rune) const {
  return rune.id != 0 && !isEaten(rune.guid) && server::findTempleGlyph(rune.id) != nullptr;
}

int TempleData::typeOf(const trans::STempleGlyph& rune) {
  auto row = server::findTempleGlyph(rune.id);
  return row ? static_cast<int>(row->type.value_or(0)) : 0;
}

int TempleData::qualityOf(const trans::STempleGlyph& rune) {
  auto row = server::findTempleGlyph(rune.id);
  return row ? static_cast<int>(row->quality.value_or(0)) : 0;
}

// --- rune lists ------------------------------------------------------------------------

bool TempleData::sortFunc(const trans::STempleGlyph* a, const trans::STempleGlyph* b) {
  if (!a || !b) return a && !b;
  // Embedded runes come before free ones, since a free rune has embed_type 0. Then quality, level
  // and type decide, each from high to low.
  if (a->embed_type != b->embed_type) return a->embed_type > b->embed_type;
  const int qa = qualityOf(*a), qb = qualityOf(*b);
  if (qa != qb) return qa > qb;
  if (a->level != b->level) return a->level > b->level;
  const int ta = typeOf(*a), tb = typeOf(*b);
  if (ta != tb) return ta > tb;
  // std::sort does not keep the order of equal elements. The guid separates runes that tie on
  // everything else, so a list does not shuffle between two refreshes.
  return a->guid < b->guid;
}

namespace {
void sortRunes(std::vector<trans::STempleGlyph>& list) {
  std::sort(list.begin(), list.end(),
            [](const trans::STempleGlyph& a, const trans::STempleGlyph& b) { return TempleData::sortFunc(&a, &b); });
}
}  // namespace

// Returns sorted copies, so changing them does not touch the record. Type 0 gives an empty list,
// and onlyFree leaves out runes that sit in a hole.
std::vector<trans::STempleGlyph> TempleData::getRuneListByType(std::uint32_t type, bool onlyFree) const {
  std::vector<trans::STempleGlyph> out;
  if (type == 0) return out;
  for (const auto& g : getData().glyph_list) {
    if (!isListed(g) || typeOf(g) != static_cast<int>(type)) continue;
    if (onlyFree && g.embed_type != 0) continue;
    out.push_back(g);
  }
  sortRunes(out);
  return out;
}

std::vector<trans::STempleGlyph> TempleData::getGlyphListByQuality(int quality, std::uint32_t type) const {
  std::vector<trans::STempleGlyph> out;
  for (const auto& g : getData().glyph_list) {
    if (!isListed(g) || g.embed_type != 0) continue;
    const int t = typeOf(g);
    // Quality is an upper bound, and runes of type 0 pass whatever type is asked for. With quality
    // 3 and type 2, a type 0 rune of quality 1 is listed, while a type 2 rune of quality 4 is not.
    if (qualityOf(g) > quality || (t != static_cast<int>(type) && t != 0)) continue;
    out.push_back(g);
  }
  sortRunes(out);
  return out;
}

// The rune's own type and the type it is embedded under must both match. The result keeps the
// order of glyph_list, not the order of the holes.
std::vector<trans::STempleGlyph> TempleData::getEmbedListByType(std::uint32_t type) const {
  std::vector<trans::STempleGlyph> out;
  if (type == 0) return out;
  for (const auto& g : getData().glyph_list) {
    // A hole number beyond the eighth names no hole.
    if (isListed(g) && typeOf(g) == static_cast<int>(type) && g.embed_type == type && g.embed_index < kHoleMax)
      out.push_back(g);
  }
  return out;
}

// --- holes -----------------------------------------------------------------------------

bool TempleData::checkIsEnoughOpen(int kind, std::uint32_t n) {
  auto row = server::findTempleHole(n);
  if (!row) return false;
  if (teamLevel() < row->level.value_or(0)) return false;
  if (n > kHoleMax) return false;
  // Kind 1 pays with items from the common bag; any other kind pays with coins.
  const server::TripleList& costs = kind == 1 ? row->cost_item : row->cost_coin;
  // Each cost is compared with the holdings on its own, and a single shortage refuses the opening.
  // A row with no costs of the chosen kind passes.
  for (const server::Triple& t : costs) {
    const double held = kind == 1 ? static_cast<double>(ItemData::getItemCount(whole(t.objid), ItemData::kCommon))
                                  : static_cast<double>(CoinData::getCoinByCate(whole(t.cate), whole(t.objid)));
    if (held < t.val) return false;
  }
  return true;
}

std::int64_t TempleData::getPackNum(std::uint32_t n) {
  auto row = server::findTempleHole(n);
  if (!row || row->cost_item.empty()) return 0;
  // Only the first item cost is counted; the result is how many of that item the player holds, not
  // how many are needed.
  return ItemData::getItemCount(whole(row->cost_item.front().objid), ItemData::kCommon);
}

std::string TempleData::getOpenItemString(int kind, std::uint32_t n) {
  auto row = server::findTempleHole(n);
  if (!row) return {};
  const server::TripleList& costs = kind == 1 ? row->cost_item : row->cost_coin;
  std::string out;
  bool unit = true;
  for (std::size_t i = 0; i < costs.size(); ++i) {
    const server::Triple& t = costs[i];
    if (whole(t.cate) == c::kCoinGold) unit = false;
    if (i != 0) out += ",";
    out += core::numberText(t.val) + (unit ? "个" : "") + coinData().getCoinName(whole(t.cate), whole(t.objid)).value_or("");
  }
  return out;
}

server::TempleHolePtr TempleData::getNextOpenHole() {
  const std::uint32_t level = teamLevel();
  for (const auto& [id, row] : *server::GetDataList<server::TempleHoleTable>()) {
    // The first row in table order that needs a higher team level than the present one. With level
    // 20 and rows at 10, 20 and 30, that is the row at 30; null means no row lies above the team
    // level.
    if (row->level.value_or(0) > level) return server::findTempleHole(id);
  }
  return nullptr;
}

// Slot 0 is never filled by holesByType, so an out-of-range type gets a result with nothing owned,
// embedded or filled.
TempleData::TypeHoles TempleData::holesOf(std::uint32_t type) const { return holesByType()[type <= 4 ? type : 0]; }

std::array<TempleData::TypeHoles, 5> TempleData::holesByType() const {
  // One walk for all four types: the badge asks every second.
  std::array<TypeHoles, 5> out{};
  for (const auto& g : getData().glyph_list) {
    if (!isListed(g)) continue;
    const int t = typeOf(g);
    if (t < 1 || t > 4) continue;
    TypeHoles& h = out[static_cast<std::size_t>(t)];
    ++h.owned;
    // The index test also keeps the shift below within the eight bits of filled. A rune with a bad
    // index still counts as owned, but not as embedded.
    if (g.embed_type == static_cast<std::uint32_t>(t) && g.embed_index < kHoleMax) {
      ++h.embedded;
      // One bit per hole: runes in holes 0 and 2 give binary 101, which is 5.
      h.filled |= static_cast<std::uint8_t>(1u << g.embed_index);
    }
  }
  return out;
}

namespace {
// A hole counts as empty only if it could be filled right now: it is open, its bit is clear, and
// at least one owned rune of the type is not embedded. With 3 open holes, filled 5, 3 runes owned
// and 2 embedded, index 1 is true, 2 is taken and 3 is not open.
bool emptyHole(const TempleData::TypeHoles& h, std::uint32_t open, std::uint32_t index) {
  return index < open && (h.filled & (1u << index)) == 0 && h.owned > h.embedded;
}
}  // namespace

bool TempleData::checkIsEmpty(std::uint32_t type, std::uint32_t index) const {
  auto open = getBoxLenById(type);
  // An index of kHoleMax or more is refused before emptyHole shifts by it.
  if (!open || index >= kHoleMax) return false;
  return emptyHole(holesOf(type), *open, index);
}

bool TempleData::checkBoxIsEmpty(std::uint32_t type) const {
  auto open = getBoxLenById(type);
  if (!open) return false;
  // The counts are taken once for the whole loop, because holesOf walks the full rune list on each
  // call.
  const TypeHoles h = holesOf(type);
  for (std::uint32_t i = 0; i < kHoleMax; ++i)
    if (emptyHole(h, *open, i)) return true;
  return false;
}

bool TempleData::checkHasEmptyByType(std::uint32_t type) const {
  auto open = getBoxLenById(type);
  if (!open) return false;
  // Compares the number of embedded runes with the number of open holes instead of looking at
  // single positions, then asks for a free rune of the type.
  if (getEmbedListByType(type).size() >= *open) return false;
  return !getRuneListByType(type, true).empty();
}

// Finds the lowest open hole without a rune, whether or not a rune is available to put there.
// Runes in holes 0 and 2 of 4 open ones give 1; -1 means an unknown type or no gap.
int TempleData::getEmptyIndex(std::uint32_t type) const {
  auto open = getBoxLenById(type);
  if (!open) return -1;
  const auto embedded = getEmbedListByType(type);
  for (std::uint32_t i = 0; i < *open; ++i) {
    const bool held =
        std::any_of(embedded.begin(), embedded.end(), [i](const trans::STempleGlyph& g) { return g.embed_index == i; });
    if (!held) return static_cast<int>(i);
  }
  return -1;
}

std::uint32_t TempleData::getRuneOpenLevel() {
  auto row = server::findGlobal("temple_rune_open_level");
  if (!row) return 0;
  const std::string text = row->data.value_or("");
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // If strtod reads no number it leaves end at the start of the text. That case, like a missing
  // row, gives level 0, so runes count as open from the beginning.
  return end != text.c_str() ? whole(v) : 0;
}

bool TempleData::checkRuneIsRed() const {
  if (teamLevel() < getRuneOpenLevel()) return false;
  // Gathers all four types in a single pass. Calling checkBoxIsEmpty per type would give the same
  // answer with four walks over the runes.
  const auto holes = holesByType();
  for (std::uint32_t type = 1; type <= 4; ++type) {
    // Dereferenced without a test, which relies on 1 to 4 being exactly the types getBoxLenById
    // knows.
    const std::uint32_t open = *getBoxLenById(type);
    for (std::uint32_t i = 0; i < kHoleMax; ++i)
      if (emptyHole(holes[type], open, i)) return true;
  }
  return false;
}

// --- levels and experience -------------------------------------------------------------

std::uint32_t TempleData::getMaxLevel() {
  auto row = server::findLevel(teamLevel());
  // The cap on rune levels follows from the team level. Without a row it is 0, and isRuneFull then
  // reports every rune as full.
  return row ? whole(row->glyph_lv.value_or(0)) : 0;
}

bool TempleData::isRuneFull(const trans::STempleGlyph& rune) {
  // Two limits apply: the cap of the present team level, and the end of the rune's own level rows.
  // The first can rise later, the second cannot without new table rows.
  return rune.level >= getMaxLevel() || !server::findTempleGlyphAttr(rune.id, static_cast<double>(rune.level) + 1);
}

server::LevelPtr TempleData::getNextOpenLv() {
  const double cap = getMaxLevel();
  for (const auto& [level, row] : *server::GetDataList<server::LevelTable>()) {
    // Several team levels may share one cap, so this looks for the first row with a higher one.
    // With a cap of 10 and rows at 10, 10 and 12, the third row is returned.
    if (row->glyph_lv.value_or(0) > cap) return server::findLevel(level);
  }
  return nullptr;
}

// Despite its name it returns a number: the diamonds that buy the experience still missing for the
// next level. Null, a rune without a next row, and a rune with enough experience all cost 0.
std::int64_t TempleData::getLvUpCostStr(const trans::STempleGlyph* rune) {
  if (!rune) return 0;
  auto next = server::findTempleGlyphAttr(rune->id, static_cast<double>(rune->level) + 1);
  if (!next) return 0;
  const double needed = next->exp.value_or(0) - rune->exp;
  if (!(needed > 0)) return 0;
  // Rounded up, so a started portion costs a full diamond: 2.5 times kExpPerDiamond missing costs
  // 3.
  return static_cast<std::int64_t>(std::ceil(needed / kExpPerDiamond));
}

bool TempleData::CheckIsEnoughLvUp(const trans::STempleGlyph* rune) {
  return getLvUpCostStr(rune) <= CoinData::getCoinByCate(c::kCoinGold);
}

// The experience a rune is worth: its base value plus the cost of every level up to its own. A
// base of 50 and level rows of 100 and 200 give 350 at level 2. Progress inside the current level,
// rune.exp, is not included.
double TempleData::getJGlyphExp(const trans::STempleGlyph& rune) {
  auto row = server::findTempleGlyph(rune.id);
  if (!row) return 0;
  double exp = row->exp.value_or(0);
  // A rune of type 0 is worth its base value alone, whatever its level.
  if (row->type.value_or(0) == 0) return exp;
  // The level comes from outside data, so the walk is bounded; otherwise a huge value would mean
  // billions of lookups.
  const std::uint32_t top = std::min(rune.level, kMaxRuneLevel);
  for (std::uint32_t k = 1; k <= top; ++k) {
    if (auto attr = server::findTempleGlyphAttr(rune.id, k)) exp += attr->exp.value_or(0);
  }
  return exp;
}

// --- suits and attributes --------------------------------------------------------------

void TempleData::mergeAttrs(server::PairList& into, const server::PairList& add) {
  // Amounts with the same first number are added up, and new ones go to the end. {1:10, 2:5}
  // merged with {2:3, 3:7} becomes {1:10, 2:8, 3:7}.
  for (const server::Pair& p : add) {
    auto it = std::find_if(into.begin(), into.end(), [&](const server::Pair& q) { return q.first == p.first; });
    if (it == into.end()) {
      into.push_back(p);
    } else {
      it->second += p.second;
    }
  }
}

server::PairList TempleData::getGlyphAttrByType(std::uint32_t type) const {
  server::PairList out;
  for (const auto& g : getEmbedListByType(type)) {
    if (auto row = server::findTempleGlyphAttr(g.id, g.level)) mergeAttrs(out, row->attrs);
  }
  return out;
}

double TempleData::getTotalEmbedExp(std::uint32_t type) const {
  double sum = 0;
  // Adds g.exp because getJGlyphExp leaves out the progress within the current level.
  for (const auto& g : getEmbedListByType(type)) sum += getJGlyphExp(g) + g.exp;
  return sum;
}

std::size_t TempleData::getQualityNum(std::uint32_t type, int quality) const {
  std::size_t n = 0;
  // Counts runes of at least the given quality, so a better rune also helps to meet a lower suit
  // condition.
  for (const auto& g : getEmbedListByType(type)) n += qualityOf(g) >= quality ? 1 : 0;
  return n;
}

std::vector<server::TempleSuitAttrPtr> TempleData::getSuitAttrByType(std::uint32_t type, bool byExp) {
  std::vector<server::TempleSuitAttrPtr> out;
  for (const auto& [id, row] : *server::GetDataList<server::TempleSuitAttrTable>()) {
    if (whole(row->type.value_or(0)) != type) continue;
    // Rows are told apart by the condition they lack: an experience row has no quality condition
    // and a quality row has no experience condition. A row with neither appears in both lists.
    const bool expRow = row->cond_quality.value_or(0) == 0;
    const bool qualityRow = row->cond_exp.value_or(0) == 0;
    if (byExp ? expRow : qualityRow) out.push_back(server::findTempleSuitAttr(id));
  }
  return out;
}

server::TempleSuitAttrPtr TempleData::getCurAttrByType(std::uint32_t type, bool byExp) const {
  server::TempleSuitAttrPtr held;
  for (const auto& row : getSuitAttrByType(type, byExp)) {
    if (!row) continue;
    const bool holds =
        byExp ? getTotalEmbedExp(type) >= row->cond_exp.value_or(0)
              : static_cast<double>(getQualityNum(type, static_cast<int>(row->cond_quality.value_or(0)))) >=
                    row->cond_count.value_or(0);
    // The last row that holds wins, so the table has to list the tiers of a type in rising order.
    // With experience tiers at 100, 300 and 600, a total of 350 yields the 300 row; null means no
    // tier is reached.
    if (holds) held = row;
  }
  return held;
}

void TempleData::ShowAttrList(const server::PairList& attrs) {
  for (const server::Pair& p : attrs) {
    auto e = server::findEffect(p.first);
    // Shows one tip per attribute. If the effect row is missing, the amount is still shown,
    // without a name.
    showGreenTip((e ? e->desc.value_or("") : std::string()) + " +" + core::numberText(p.second));
  }
}

std::string TempleData::GetNum(double number) {
  // Only values above 10000 are shortened: 12345 becomes "1.2w", while exactly 10000 is written
  // out.
  if (number > 10000) return fmt::format("{:.1f}w", number / 10000);
  return core::numberText(number);
}

// Returns the hole of another embedded rune with the same main attribute, or -1. The hole given by
// index is left out, so a rune is not matched with itself or with the one it would replace; -1 as
// index leaves out none.
int TempleData::checkIsSameGlyph(const trans::STempleGlyph& rune, int index, bool useSelected) const {
  const std::uint32_t type = useSelected ? curSelected_ : curType_;
  auto main = mainAttr(rune);
  if (!main) return -1;
  for (const auto& g : getEmbedListByType(type)) {
    auto other = mainAttr(g);
    // The main attribute is read at each rune's current level; a rune without a row for that level
    // is never a match.
    if (other && *other == *main && static_cast<int>(g.embed_index) != index) return static_cast<int>(g.embed_index);
  }
  return -1;
}

// --- display ---------------------------------------------------------------------------

engine::Color3B TempleData::getColor(int quality) {
  // Qualities outside 1 to 5 fall back to white, the same colour as quality 1, whereas
  // getColorName gives an empty text for them.
  return quality >= 1 && quality <= 5 ? kQualities[static_cast<std::size_t>(quality - 1)].colour
                                      : engine::Color3B::white();
}
std::string TempleData::getColorName(int quality) {
  return quality >= 1 && quality <= 5 ? kQualities[static_cast<std::size_t>(quality - 1)].name : "";
}
std::string TempleData::getTypeName(std::uint32_t type) {
  const ArmourRow* a = armour(type);
  return a ? a->name : "";
}
// Returns nullopt for an unknown type, where the neighbouring getters return an empty string, so
// callers can tell that there is no image to load.
std::optional<std::string> TempleData::getTypeTxtImg(std::uint32_t type) {
  const ArmourRow* a = armour(type);
  return a ? std::optional<std::string>(a->txtImg) : std::nullopt;
}
std::string TempleData::getRuneTypeName(std::uint32_t type) {
  const ArmourRow* a = armour(type);
  return a ? a->runeName : "";
}
std::string TempleData::getRuneTypeIcon(std::uint32_t type) {
  const ArmourRow* a = armour(type);
  return a ? a->runeIcon : "";
}

// Builds the display node of a rune: the animated icon, the type badge, and the data it stands
// for. An id without a table row gives null, which callers must expect. The parent is optional;
// without one, the returned pointer is what keeps the node alive.
std::shared_ptr<TempleGlyphNode> TempleData::getGlyphObject(std::uint32_t id, const std::string& owner,
                                                            const engine::NodePtr& parent, double x, double y,
                                                            std::optional<trans::STempleGlyph> rune) {
  auto row = server::findTempleGlyph(id);
  if (!row) return nullptr;
  auto node = engine::makeNode<TempleGlyphNode>();
  node->setName("GlyphNode");
  const std::string icon = row->icon.value_or("");
  // Icon names come from the table: one that would leave its folder draws nothing.
  if (!icon.empty() && icon.find('/') == std::string::npos && icon.find('\\') == std::string::npos &&
      icon.find("..") == std::string::npos) {
    // Folder and file share the icon's name, so "abc" loads
    // image/armature/glyph/abc/abc.ExportJson. When the name is refused the node is still built,
    // with icon left null.
    node->icon = display::ArmatureSprite::addArmature("image/armature/glyph/" + icon + "/" + icon + ".ExportJson",
                                                      icon, owner, node, 30, 30);
  }
  const int type = static_cast<int>(row->type.value_or(0));
  // Type 0 has no badge image and gets a blank sprite instead, so the lines below and users of
  // t_icon do not need a case of their own.
  std::shared_ptr<engine::Sprite> badge =
      type != 0 ? engine::Sprite::create("image/ui/TempleUI/type_" + std::to_string(type) + ".png")
                : engine::Sprite::create();
  badge->setPosition(30, 8);
  badge->setScale(0.8);
  node->addChild(badge, 4);
  node->t_icon = badge;
  node->setContentSize({60, 60});
  node->setAnchorPoint({0.5, 0.5});
  node->setPosition(x, y);
  node->_dwname = icon;
  node->jGlyph = row;
  node->sGlyph = std::move(rune);
  if (parent) parent->addChild(node);
  return node;
}

// Without current attributes the text is empty; next may be null, which is what getJGlyphArr
// passes when the rune has no further level.
std::string TempleData::glyphArrForList(const server::PairList* attrs, const server::PairList* next) {
  if (!attrs) return {};
  return manager::ports::TableTempleTips::glyphArrForList(*attrs, next);
}

std::string TempleData::getJGlyphArr(const trans::STempleGlyph* rune) {
  if (!rune) return {};
  auto cur = server::findTempleGlyphAttr(rune->id, rune->level);
  if (!cur) return {};
  // The next level's row goes along with the current one so that the text can cover both.
  auto next = server::findTempleGlyphAttr(rune->id, static_cast<double>(rune->level) + 1);
  return glyphArrForList(&cur->attrs, next ? &next->attrs : nullptr);
}

std::string TempleData::getJGlyphArrByJGlyph(const server::TempleGlyphPtr& row) {
  return manager::ports::TableTempleTips{}.getJGlyphArrByJGlyph(row);
}

std::string TempleData::totalGlyphArrForList(const server::PairList* attrs) {
  return manager::ports::TableTempleTips{}.totalGlyphArrForList(attrs, "");
}

TempleData& templeData() { return core::use<TempleData>(); }

}  // namespace game

/*
 * Holds the fixed tab table and the stateless calculations that the attachment and emoticon
 * pickers draw on. Raw lists go through a filter or sort to give a cell order, design numbers are
 * turned into labels, colours and frame paths, and the chosen object becomes a keyed record whose
 * kind stands under "leixin". Apart from `Hold`, nothing here keeps state between calls, and
 * lookups that miss return a null pointer, an empty optional or 0. `Hold` needs `begin()` before
 * its ticks, and its `release()` ends the touch.
 */
#include "game/chat/view/ChatAddRules.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "game/chat/ChatAddData.h"
#include "trans/gen/Constants.h"
#include "trans/Record.h"

namespace game::chat_add {

namespace {

// The order matters: `tab()` finds an entry by its position, so the entry numbered n must stay at
// index n - 1. Where four cells stand in a row, the width is 4 * `kCellStep`, 4 * 72 = 288. The
// last field is `enabled`, which is off for tab 1.
const std::array<Tab, kTabs> kTabTable{{
    {1, "ChatDiao", "image/ui/ChatUI/ChatDiao.ExportJson", "image/ui/ChatUI/ChatDiaoUntil.ExportJson", 4,
     {288, 72}, false},
    {2, "ChatZhuan", "image/ui/ChatUI/ChatZhuan.ExportJson", "image/ui/ChatUI/ChatDiaoUntil.ExportJson", 3,
     {288, 72}, true},
    {3, "ChatTu", "image/ui/ChatUI/ChatTu.ExportJson", "image/ui/ChatUI/ChatTuUntil.ExportJson", 1,
     {360, 100}, true},
    {4, "ChatWu", "image/ui/ChatUI/ChatWu.ExportJson", "image/ui/ChatUI/ChatDiaoUntil.ExportJson", 4,
     {288, 72}, true},
    {5, "ChatYing", "image/ui/ChatUI/ChatYing.ExportJson", "image/ui/ChatUI/ChatYingUntil.ExportJson", 4,
     {288, 85}, true},
}};

// Takes the record by value, so the write lands in this function's own record, and replaces a
// "leixin" the record may already hold.
core::Value kindOf(core::Value record, const char* kind) {
  record["leixin"] = kind;
  return record;
}

}  // namespace

// The pointer leads into a static table: callers neither free it nor outlive it.
const Tab* tab(int number) {
  return number >= 1 && number <= kTabs ? &kTabTable[static_cast<std::size_t>(number - 1)] : nullptr;
}

std::string cellFrame(std::int64_t quality) {
  return "image/ui/ChatUI/chat_kuan/diaowen_" + std::to_string(quality) + ".png";
}

// Both sides are cast to int before the subtraction, so a category below white gives 0 or less
// instead of wrapping round as unsigned. There is no upper limit: white gives 1, and white + 6
// gives 7.
int equipColour(std::uint32_t category) {
  return static_cast<int>(category) - static_cast<int>(trans::consts::kCoinEquipWhite) + 1;
}

std::optional<Label> totemElement(std::int64_t type) {
  switch (type) {
    case 1: return Label{"土系", {255, 218, 0}};
    case 2: return Label{"火系", {255, 0, 4}};
    case 3: return Label{"水系", {0, 255, 240}};
    case 4: return Label{"风系", {255, 255, 255}};
    default: return std::nullopt;
  }
}

std::optional<engine::Color3B> totemNameColour(std::int64_t level) {
  switch (level) {
    case 1: return engine::Color3B{255, 255, 255};
    case 2: return engine::Color3B{0, 56, 0};
    case 3: return engine::Color3B{0, 90, 255};
    case 4: return engine::Color3B{162, 0, 255};
    case 5: return engine::Color3B{255, 48, 0};
    default: return std::nullopt;
  }
}

// Frame files count from 0 while qualities count from 1: quality 3 gives "qu_totem_2.png", and 0,
// 1 and negative values give "qu_totem_0.png".
std::string totemQualityFrame(std::int64_t quality) {
  return "qu_totem_" + std::to_string(std::max<std::int64_t>(quality, 1) - 1) + ".png";
}

// Clamped while still 64 bits wide, so a huge level ends at 5 rather than being cut to some other
// int by the cast.
int totemLitStars(std::int64_t level) { return static_cast<int>(std::clamp<std::int64_t>(level, 0, 5)); }

int heroStarMarks(std::int64_t star) { return static_cast<int>(std::clamp<std::int64_t>(star, 0, 5)); }

// The parameter is a copy that is sorted in place and handed back, so the caller's list keeps its
// order.
std::vector<trans::STotem> totemOrder(std::vector<trans::STotem> totems) {
  std::stable_sort(totems.begin(), totems.end(),
                   [](const trans::STotem& a, const trans::STotem& b) { return a.level > b.level; });
  return totems;
}

std::vector<trans::SUserSoldier> heroEntries(const std::vector<trans::SUserSoldier>& roster, int equipType,
                                             const std::function<std::optional<std::int64_t>(std::uint32_t)>& equipTypeOf) {
  std::vector<trans::SUserSoldier> out;
  for (const auto& hero : roster) {
    // The star range is checked first, so the design lookup runs just for heroes that can still be
    // listed.
    if (hero.star < 1 || hero.star > 6) continue;
    // Calling an empty `std::function` would throw; without a lookup every type is unknown and the
    // result is an empty list.
    const auto type = equipTypeOf ? equipTypeOf(hero.soldier_id) : std::nullopt;
    if (type && *type == equipType) out.push_back(hero);
  }
  std::stable_sort(out.begin(), out.end(), [](const trans::SUserSoldier& a, const trans::SUserSoldier& b) {
    // Level counts only between equal stars: a hero with 5 stars at level 1 stands before one with
    // 4 stars at level 90.
    return a.star != b.star ? a.star > b.star : a.level > b.level;
  });
  return out;
}

// A button outside 1 to 4 gives 0, which is none of the four types in the table.
int glyphTypeOfButton(int button) {
  static constexpr std::array<int, 4> kTypes{1, 3, 2, 4};
  return button >= 1 && button <= 4 ? kTypes[static_cast<std::size_t>(button - 1)] : 0;
}

std::vector<trans::STotemGlyph> glyphEntries(const std::vector<trans::STotemGlyph>& glyphs, int type,
                                             const std::function<std::optional<std::int64_t>(std::uint32_t)>& typeOf) {
  std::vector<trans::STotemGlyph> out;
  for (const auto& g : glyphs) {
    const auto t = typeOf ? typeOf(g.id) : std::nullopt;
    if (t && *t == type) out.push_back(g);
  }
  // The test below is no strict order, as two glyphs can each beat the other, so `std::sort` must
  // not replace this loop. The result depends on the input order. With (attributes, hidden)
  // A(2,0), B(1,1), C(3,0), the first pass goes from A to B to C and swaps to C, B, A; the second
  // prefers A over B and gives C, A, B.
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t choice = i;
    for (std::size_t j = i + 1; j < out.size(); ++j) {
      if (out[j].attr_list.size() > out[choice].attr_list.size() ||
          out[j].hide_attr_list.size() > out[choice].hide_attr_list.size()) {
        choice = j;
      }
    }
    // The displaced glyph goes to the chosen one's old place, so equal glyphs may change their
    // relative order.
    std::swap(out[i], out[choice]);
  }
  return out;
}

// Walks down from `top`, with y falling. Order {1, 2, 3}, selected 2, top 300, step 50 and panel
// 100 give button 1 at 300, button 2 at 250, the panel at 200 and button 3 at 100. If `selected`
// isn't in `order`, no gap is opened and the panel stays at 0.
Column subColumn(const std::vector<int>& order, int selected, double top, double step, double panel) {
  Column c;
  c.button.assign(order.size(), 0);
  double y = top;
  for (int b : order) {
    // `button` has as many places as `order` has entries, so a number outside that range would
    // write past the vector. It is skipped and takes no space.
    if (b < 1 || static_cast<std::size_t>(b) > order.size()) continue;
    c.button[static_cast<std::size_t>(b - 1)] = y;
    y -= step;
    if (b == selected) {
      c.panel = y;
      y -= panel;
    }
  }
  return c;
}

core::Value totemAttachment(std::uint32_t roleId, const trans::STotem& totem) {
  // The braces around each number let the compiler reject a field type that doesn't fit into a
  // signed 64-bit value.
  return core::Value::object({{"target_id", std::int64_t{roleId}},
                              {"totem_id", std::int64_t{totem.guid}},
                              {"id", std::int64_t{totem.id}},
                              {"level", std::int64_t{totem.level}},
                              {"leixin", ChatAddData::TU}});
}

core::Value heroAttachment(std::uint32_t roleId, const trans::SUserSoldier& hero) {
  return core::Value::object({{"target_id", std::int64_t{roleId}},
                              {"soldier_guid", std::int64_t{hero.guid}},
                              {"id", std::int64_t{hero.soldier_id}},
                              {"quality", std::int64_t{hero.quality}},
                              {"leixin", ChatAddData::YING}});
}

core::Value pieceAttachment(const trans::SUserItem& piece, int colour) {
  core::Value record = trans::toValue(piece);
  // Replaces whatever quality the converted item carried with the caller's colour, so this must
  // come after `toValue`.
  record["quality"] = std::int64_t{colour};
  return kindOf(std::move(record), ChatAddData::ZHUAN);
}

core::Value itemAttachment(const trans::SUserItem& item) { return kindOf(trans::toValue(item), ChatAddData::WU); }

core::Value glyphAttachment(const trans::STotemGlyph& glyph) {
  return kindOf(trans::toValue(glyph), ChatAddData::DIAO);
}

core::Value suitAttachment(std::uint32_t roleId, int equipType, std::uint32_t level) {
  return core::Value::object({{"target_id", std::int64_t{roleId}},
                              {"equip_type", std::int64_t{equipType}},
                              {"level", std::int64_t{level}},
                              {"leixin", ChatAddData::TAO}});
}

bool Hold::tick(double dt) {
  if (!running_) return false;
  held_ += dt;
  // Strictly more than the limit, and once per touch, as `pressflag_` blocks later frames. Frames
  // of 0.1 reach 0.1 and 0.2 without a hold, and the third one returns true.
  if (!pressflag_ && held_ > kHoldSeconds) {
    pressflag_ = true;
    return true;
  }
  return false;
}

bool Hold::release(bool inside) {
  // Must be worked out before the fields are reset. A release without a `begin()` before it posts
  // nothing, since `running_` is false.
  const bool posts = inside && running_ && !pressflag_;
  held_ = 0;
  pressflag_ = false;
  running_ = false;
  return posts;
}

std::optional<std::string> faceAt(const std::vector<std::string>& codes, int row, int column) {
  // The column limit keeps column 6 of row 1 from being read as column 1 of row 2.
  if (row < 1 || column < 1 || column > kFaceColumns) return std::nullopt;
  // A position counted from 1: row 2, column 3 gives 5 * 1 + 3 = 8, which is `codes[7]`.
  const std::size_t at = static_cast<std::size_t>(kFaceColumns * (row - 1) + column);
  if (at > codes.size()) return std::nullopt;
  return codes[at - 1];
}

// Takes out each hash sign, cuts trailing blanks and reads the rest as a decimal: "#12 " gives 12.
std::optional<int> faceNumber(const std::string& code) {
  std::string s = code;
  s.erase(std::remove(s.begin(), s.end(), '#'), s.end());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // `from_chars` stops at the first character it can't use, so the end must be checked too: "12a"
  // would otherwise pass as 12. Numbers too large for an int and empty text also give none.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

}  // namespace game::chat_add

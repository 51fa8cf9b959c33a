/*
 * Turns numbers, flags and rune records into the answers the temple screens draw or act on:
 * refusal texts, picture names, verdicts and indices. Nothing is kept between calls, so the
 * functions can be called in any order. Main attributes come from the level tables and quality
 * names from TempleData. Where several conditions hold at once, the order of the tests picks the
 * answer.
 */
#include "game/temple/view/TempleViewRules.h"

#include <cmath>

#include "core/Value.h"
#include "game/temple/TempleData.h"
#include "server/tables/TotemTables.h"

namespace game::temple_view {

std::optional<std::string> runeTabRefusal(std::uint32_t teamLevel, std::uint32_t openLevel) {
  if (teamLevel >= openLevel) return std::nullopt;
  return std::string(kRuneClosed) + std::to_string(openLevel) + kRuneClosedEnd;
}

// An equal or lower total leaves both flags false, yet the zero or negative gain is still
// returned. From 100 to 120 the gain is 20, recorded either way and animated unless it is the
// first.
ScoreCheck scoreCheck(std::int64_t total, std::int64_t recorded, bool isFirst) {
  ScoreCheck out;
  out.gain = total - recorded;
  if (out.gain <= 0) return out;
  out.record = true;
  out.animate = !isFirst;
  return out;
}

HoleLook holeLook(std::uint32_t k, std::uint32_t open, std::optional<int> quality, bool reachable,
                  bool selected) {
  HoleLook look;
  // Tested before the quality, so a rune reported for a closed hole is not drawn.
  if (k > open) {
    look.background = "box_rune_0.png";
    look.overlay = reachable ? Overlay::LockOpenable : Overlay::LockFar;
    return look;
  }
  if (quality) {
    look.background = "box_rune_" + std::to_string(*quality) + ".png";
    look.overlay = selected ? Overlay::Selected : Overlay::None;
    look.icon = true;
    return look;
  }
  look.background = "box_rune_1.png";
  look.overlay = Overlay::Add;
  return look;
}

std::string pipFrame(std::uint32_t k, std::uint32_t open, std::optional<int> quality) {
  if (k > open) return "Rune/pt_rune_0.png";
  // An open hole without a rune shares the frame of quality 1.
  return "Rune/pt_rune_" + std::to_string(quality.value_or(1)) + ".png";
}

std::optional<int> openHolePay(bool itemEnough, bool coinEnough) {
  if (!itemEnough && !coinEnough) return std::nullopt;
  return itemEnough ? 1 : 0;
}

// The pointer refers into the caller's vector and lasts while that vector is unchanged.
const trans::STempleGlyph* runeInHole(const std::vector<trans::STempleGlyph>& embedded, std::uint32_t index) {
  for (const auto& g : embedded)
    if (g.embed_index == index) return &g;
  return nullptr;
}

std::optional<double> mainAttrOf(const trans::STempleGlyph& rune) {
  auto row = server::findTempleGlyphAttr(rune.id, rune.level);
  if (!row || row->attrs.empty()) return std::nullopt;
  return row->attrs.front().first;
}

int sameAttrHole(const std::vector<trans::STempleGlyph>& embedded, const trans::STempleGlyph& picked,
                 int holeIndex) {
  const auto main = mainAttrOf(picked);
  if (!main) return -1;
  for (const auto& g : embedded) {
    // The given hole's own rune is about to be compared with its replacement, so a match there is
    // no clash.
    if (static_cast<int>(g.embed_index) == holeIndex) continue;
    const auto other = mainAttrOf(g);
    if (other && *other == *main) return static_cast<int>(g.embed_index);
  }
  return -1;
}

std::size_t gridLines(std::size_t n, std::size_t columns, std::size_t minLines) {
  if (columns == 0) return minLines;
  // Rounds up: 9 runes in 4 columns give (9 + 3) / 4 = 3 lines.
  const std::size_t lines = (n + columns - 1) / columns;
  return lines < minLines ? minLines : lines;
}

int stepPage(int page, int delta) {
  // The inner + 4 lifts a negative remainder: page 1 stepped by -1 gives -1, then 3, so page 4.
  const int p = ((page - 1 + delta) % 4 + 4) % 4;
  return p + 1;
}

bool isTap(double dx, double dy) { return std::abs(dx) <= 10 && std::abs(dy) <= 10; }

Feed feedCheck(const FeedInput& in) {
  if (in.foodEaten) return Feed::Eaten;
  if (!in.hasMain) return Feed::NoMain;
  if (in.foodLocked) return Feed::Locked;
  if (in.mainLevel >= in.cap) return Feed::AtCap;
  if (in.foodQuality > in.mainQuality) return Feed::AskHigher;
  return Feed::Feed;
}

OneKey oneKeyCheck(bool hasMain, bool anyCandidate, std::uint32_t mainLevel, std::uint32_t cap) {
  if (!hasMain) return OneKey::NoMain;
  if (!anyCandidate) return OneKey::Nothing;
  if (mainLevel >= cap) return OneKey::AtCap;
  return OneKey::Send;
}

double expPercent(double exp, std::optional<double> nextExp) {
  if (!nextExp || !(*nextExp > 0)) return 0;
  const double p = exp / *nextExp * 100;
  return p < 0 ? 0 : (p > 100 ? 100 : p);
}

QualityLabel qualityLabel(int quality) { return {"所有", TempleData::getColorName(quality), "及以下神符"}; }

std::optional<double> upgradeScrollMemory(double innerY, double gridHeight, double viewHeight) {
  const double range = gridHeight - viewHeight;
  // A grid no taller than its view has no range to divide by. With innerY -50, grid 300 and view
  // 200, s is 50.
  if (!(range > 0)) return std::nullopt;
  const double s = -innerY / range * 100;
  if (s < 0) return 0.0;
  if (s == 0) return std::nullopt;
  return s;
}

std::vector<std::size_t> listedSuitRows(std::size_t rows, bool beyondFifth) {
  std::vector<std::size_t> out;
  // Up to five rows are listed whatever the flag says. Of 8 rows, the flag selects indices 5 to 7,
  // otherwise 0 to 4.
  if (rows <= 5) {
    for (std::size_t i = 0; i < rows; ++i) out.push_back(i);
    return out;
  }
  for (std::size_t i = beyondFifth ? 5 : 0; i < (beyondFifth ? rows : 5); ++i) out.push_back(i);
  return out;
}

std::string percentText(double val) { return core::numberText(val / 100) + "%"; }

}  // namespace game::temple_view

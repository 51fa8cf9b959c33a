/*
 * Turns plain model numbers into what the campaign map draws or decides: picture paths, star box
 * looks, marker texts, page steps and reveal checks. Nothing here keeps state or touches a node,
 * so the same arguments give the same answer. starBoxLook and presentView read the same state
 * number and must stay in step: 2 and 4 are the claimable states, which glow on the map and offer
 * the button in the reward window.
 */
#include "game/copy/view/CopyMapRules.h"

#include <algorithm>
#include <cmath>

#include "game/copy/CopyRules.h"
#include "trans/gen/Constants.h"

namespace game::copymap {

namespace c = trans::consts;

// The header writes these values as literals, so a changed generated constant stops the build here
// instead of shifting a rule unnoticed.
static_assert(kAttrPass == c::kCopyAreaAttrPass && kAttrFullStar == c::kCopyAreaAttrFullStar);
static_assert(kMaterial == static_cast<int>(c::kCopyMaterial));

std::string areaBackground(std::uint32_t area) {
  // Area 0 is caught first because area - 1 would wrap around in unsigned arithmetic. Area 4 gives
  // 4, and area 5 gives 4 % 4 + 1 = 1 again.
  const std::uint32_t n = area == 0 ? 1 : (area - 1) % 4 + 1;
  return "image/ui/NCopyUI/copyBg/copy_select_bg_" + std::to_string(n) + ".jpg";
}

std::string areaNameImage(std::uint32_t area) { return "image/ui/NCopyUI/areaName/" + std::to_string(area) + ".png"; }

// Design 0 belongs to the first area alone, so design 1 is first used by area 5; area 2 gives 2.
int pathDesign(std::uint32_t area) { return area <= 1 ? 0 : static_cast<int>((area - 1) % 4 + 1); }

std::string pathLayout(int design, std::uint32_t tab) {
  const std::string kind = tab == c::kCopyMopupTypeElite ? "Elite" : "Normal";
  const std::string name = "CopyArea_" + kind + "_" + std::to_string(design);
  return "image/ui/NCopyUI/copyBg/" + name + "/" + name + ".ExportJson";
}

// States 3 to 5 show the progress bar and hand out the full-star attribute; the others hide the
// bar and hand out the clear attribute. State 4 on the elite tab gives
// copy_newstar_star_elite_image1.png with bar and glow.
StarBoxLook starBoxLook(int state, std::uint32_t tab) {
  const std::string kind = tab == c::kCopyMopupTypeElite ? "elite" : "normal";
  auto box = [&](int n) { return "copy_newstar_star_" + kind + "_image" + std::to_string(n) + ".png"; };
  auto tip = [](int n) { return "copy_newstar_star_image" + std::to_string(n) + ".png"; };
  switch (state) {
    case 2: return {box(2), tip(2), false, true, kAttrPass};
    case 3: return {box(1), tip(1), true, false, kAttrFullStar};
    case 4: return {box(1), tip(1), true, true, kAttrFullStar};
    case 5: return {box(10), tip(3), true, false, kAttrFullStar};
    default: return {box(2), tip(2), false, false, kAttrPass};
  }
}

std::string starText(int earned, int obtainable) { return std::to_string(earned) + "/" + std::to_string(obtainable); }

double starPercent(int earned, int obtainable) {
  // The 100.0 comes first so that the division is not done in integers: 7 of 30 gives 23.33, not
  // 0.
  return obtainable <= 0 ? 0.0 : 100.0 * earned / obtainable;
}

PresentView presentView(int state) {
  switch (state) {
    case 2:
    case 4: return PresentView::kDue;
    case 3: return PresentView::kCounting;
    case 5: return PresentView::kTaken;
    default: return PresentView::kLocked;
  }
}

// With more than four rewards there are still four positions, so a caller has to stop at the size
// of this list and not at the reward count.
std::vector<double> rewardCellXs(std::size_t rewards) {
  switch (rewards) {
    case 0: return {};
    case 1: return {245};
    case 2: return {167, 318};
    case 3: return {94, 244, 394};
    default: return {65, 184, 301, 420};
  }
}

std::array<MarkerStar, 3> markerStars(int lit, bool icon) {
  std::array<MarkerStar, 3> out;
  static constexpr Point kWide[3] = {{32, 27}, {60, 16}, {89, 27}};
  static constexpr Point kNarrow[3] = {{21, 27}, {44, 16}, {66, 27}};
  for (int i = 0; i < 3; ++i) {
    // Stars light from the left: lit = 2 gives light, light, dark. A count above 3 lights all
    // three, and 0 or less lights none.
    const bool on = i < lit;
    // With the drop icon the middle star is the large one.
    const bool large = icon && i == 1;
    out[static_cast<std::size_t>(i)] = {std::string(on ? "copy_star_light" : "copy_star_dark") + (large ? "" : "_small") + ".png",
                                        icon ? kWide[i] : kNarrow[i]};
  }
  return out;
}

std::string namePlate(bool icon, int quality) {
  return std::string("title/") + (icon ? "copy_elite_" : "copy_normal_") + std::to_string(quality) + ".png";
}

// The percentage is cut to a whole number and capped: 1 of 3 gives 33, 5 of 4 gives 100, and a
// total of 0 stays at 0 without dividing. The bar hides once done equals total, which also covers
// 0 of 0.
MarkerProgress markerProgress(std::int64_t done, std::int64_t total, bool hasChunks, std::uint32_t tab) {
  MarkerProgress p;
  if (total > 0) p.percent = static_cast<int>(std::min<std::int64_t>(100, done * 100 / total));
  p.text = std::to_string(p.percent) + "%";
  p.shown = hasChunks && done != total && tab != c::kCopyMopupTypeElite;
  return p;
}

Arrows arrows(std::uint32_t area, bool nextHasList, std::uint32_t nextFirst, std::uint32_t nextCopy) {
  Arrows a;
  a.left = area > 1;
  a.right = nextHasList;
  // The test against 0 keeps a next area without a first copy from matching a nextCopy that is 0
  // as well.
  a.sway = a.right && nextFirst != 0 && nextFirst == nextCopy;
  return a;
}

int swipeDirection(double dx, std::uint32_t area, bool nextHasList) {
  // A drag of exactly 280 already counts. Dragging right (positive dx) goes back an area, dragging
  // left goes forward.
  if (std::fabs(dx) < kSwipe) return 0;
  if (dx > 0) return area > 1 ? -1 : 0;
  return nextHasList ? 1 : 0;
}

std::string selectTrail(int value) {
  if (value == static_cast<int>(c::kCopyMopupTypeElite)) return "NCopySelect click kCopyMopupTypeElite";
  if (value == kMaterial) return "NCopySelect click kCopyMaterial";
  return "NCopySelect click kCopyMopupTypeNormal";
}

bool backAllowed(std::uint32_t openCopy, bool cleared1021) { return openCopy >= kNewPlayerCopy || cleared1021; }

std::string lockedText(std::optional<double> level) {
  // Cuts the fraction off, so 20.7 reads as 20; a missing or non-positive level reads as 0.
  const auto whole = level && *level > 0 ? static_cast<std::int64_t>(*level) : 0;
  return std::to_string(whole) + kAreaLocked;
}

bool normalRevealDue(std::uint32_t next, std::uint32_t area, std::uint32_t pre) {
  namespace r = copyrules;
  // A `pre` of 0 means there is no finished copy to compare with, so nothing is revealed.
  if (r::areaOf(next) != area || pre == 0) return false;
  return r::areaOf(pre) == r::areaOf(next) && r::groupOf(pre) < r::groupOf(next);
}

bool eliteRevealDue(std::uint32_t bossCopy, std::uint32_t area) {
  // Past the area's first group: the group's place in its area above 1.
  return copyrules::areaOf(bossCopy) == area && copyrules::groupOf(bossCopy) % 10 > 1;
}

std::vector<Badge> doubleBadges(bool itemDouble, bool moneyFactor) {
  // Side by side the two badges stand at x 36 and 165; a single one moves to about x 100.
  if (itemDouble && moneyFactor) return {{kMoneyFactor, {36, -20}}, {kItemDouble, {165, -20}}};
  if (itemDouble) return {{kItemDouble, {99, -20}}};
  if (moneyFactor) return {{kMoneyFactor, {100, -25}}};
  return {};
}

bool newEliteBadge(bool newEliteOpen, bool newCopyOpen, bool normalShown) {
  return newEliteOpen && !newCopyOpen && normalShown;
}

// The first team-xp entry decides alone: if its value is 0 the result is empty, even when a later
// entry holds more.
std::optional<std::int64_t> bossTeamXp(const std::vector<trans::S3UInt32>& rewards) {
  for (const auto& r : rewards) {
    if (r.cate == c::kCoinTeamXp) return r.val > 0 ? std::optional<std::int64_t>(r.val) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace game::copymap

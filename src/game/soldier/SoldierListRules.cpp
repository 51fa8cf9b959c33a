/*
 * Works out tabs, red points, cell positions, scroll percentages and row contents for the hero
 * roster and tip popup. Only HoldRepeat keeps state between calls; the rest compute from their
 * arguments, the tab table and the QualityData and SoldierData lookups. Grid heights run upward
 * from the content's bottom, so the corners and split edge from layoutGrid are in the same terms
 * that scrollPercentFor and headerIsModeBar take.
 */
#include "game/soldier/SoldierListRules.h"

#include <algorithm>
#include <cmath>

#include "game/player/QualityData.h"
#include "game/soldier/SoldierData.h"

namespace game::soldier_rules {

namespace {
// Clamping before the cast keeps it defined for negative or huge table numbers: 3.9 gives 3 and -1
// gives 0.
std::uint32_t whole(double v) { return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0)); }
}  // namespace

std::uint32_t getEquipType(int index) {
  for (const auto& tab : kRosterTabs) {
    if (tab.index == index) return tab.equipType;
  }
  return 0;
}

// Armour types run against the tab order: type 4 is tab 2 and type 1 is tab 5.
int getIndex(std::uint32_t equipType) {
  for (const auto& tab : kRosterTabs) {
    if (tab.equipType == equipType) return tab.index;
  }
  return 1;
}

std::array<bool, 6> tabRedPoints(const TypeAttention& a) {
  std::array<bool, 6> lit{};
  for (std::uint32_t type = 1; type <= 4; ++type) {
    if (a.recruit.count(type) || a.level.count(type) || a.star.count(type) || a.stepUp[type] ||
        a.bookDress[type]) {
      lit[getIndex(type)] = true;
      lit[1] = true;
    }
  }
  return lit;
}

// Not-recruited cells fill the bottom and owned cells sit above the split. With 3 owned, 1 not
// owned and a view of 600, the content is 2 * 141 + 46 + 141 = 469, so raise is 131. The
// not-recruited cell lies at 131, the split at 272 and the owned rows at 459 and 318, which puts
// the top edge at exactly 600.
ListGrid layoutGrid(std::size_t owned, std::size_t notOwned, double viewHeight) {
  ListGrid g;
  const double ro = static_cast<double>((owned + 1) / 2);
  const double rn = static_cast<double>((notOwned + 1) / 2);
  g.height = ro * kRowHeight + (owned > 0 ? kSplitHeight : 0) + rn * kRowHeight;
  if (g.height < viewHeight) {
    g.raise = viewHeight - g.height;
    g.height = viewHeight;
  }
  const double b = g.raise;
  for (std::size_t i = 0; i < notOwned; ++i) {
    g.notOwned.push_back({static_cast<double>(i % 2) * kColumnPitch,
                          b + kRowHeight * (rn - 1 - static_cast<double>(i / 2))});
  }
  if (owned > 0) g.splitOffY = b + kRowHeight * rn;
  for (std::size_t i = 0; i < owned; ++i) {
    g.owned.push_back({static_cast<double>(i % 2) * kColumnPitch,
                       b + kRowHeight * rn + kSplitHeight + kRowHeight * (ro - 1 - static_cast<double>(i / 2))});
  }
  return g;
}

// With h = 1000 and v = 400, a cell at 459 gives (1000 - 600) / 600, about 66.7. When content only
// fills the view (h equals v), the two early returns catch every y from 0 up, so the division by
// zero is not reached.
double scrollPercentFor(double y, double h, double v) {
  if (y < v - kRowHeight) return 100;
  if (y >= h - v) return 0;
  return (h - (y + kRowHeight)) / (h - v) * 100;
}

bool headerIsModeBar(bool anyOwned, double visibleTop, std::optional<double> splitOffY) {
  if (!anyOwned || !splitOffY) return false;
  return visibleTop >= *splitOffY;
}

// Restarting at 1 while the threshold drops shortens the gaps: from 18 the first fire takes 18
// ticks, the next 16, then 15, until each tick fires.
bool HoldRepeat::tick() {
  ++count_;
  if (count_ >= threshold_ || threshold_ < 0) {
    count_ = 1;
    --threshold_;
    return true;
  }
  return false;
}

// Level 90 counts as capped whatever cap says, and the cap look wins over normal mode.
LevelLook levelLook(std::uint32_t level, std::uint32_t cap, bool normalMode) {
  if (level == 90 || level >= cap) return {"soliern_lv_label3.png", false, false};
  if (normalMode) return {"soliern_lv_label1.png", false, false};
  return {"soliern_lv_label2.png", true, true};
}

std::optional<std::string> bookSlotMark(bool held, bool mergeable, bool levelEnough) {
  if (held) return levelEnough ? "soldier_book1.png" : "soldier_book2.png";
  if (mergeable) return levelEnough ? "soldier_book3.png" : "soldier_book4.png";
  return std::nullopt;
}

// For 5 stars mid is 3, so star 1 lands at (-36, 6) and star 3 at (0, 0).
engine::Vec2 starArcPosition(int i, int stars) {
  // 18 apart, centred; the middle stars sit lowest.
  const double mid = (stars + 1) / 2.0;
  const double d = i - mid;
  return {d * 18, d * d * 1.5};
}

RecruitStep recruitStep(std::int64_t held, std::uint32_t need, bool moneyCost) {
  // The shortage test comes first, so the money question appears only when the stones suffice;
  // holding exactly the need is enough.
  if (held < static_cast<std::int64_t>(need)) return RecruitStep::OpenDetail;
  return moneyCost ? RecruitStep::AskMoney : RecruitStep::Send;
}

double stonePercent(std::int64_t held, std::uint32_t need) {
  // Returning early avoids dividing by zero.
  if (need == 0) return 100;
  return std::min(1.0, static_cast<double>(std::max<std::int64_t>(held, 0)) / need) * 100;
}

std::array<TipSkillRow, 6> tipSkillRows(const server::SoldierRecord& row, const trans::SUserSoldier& hero,
                                        const server::SoldierQualityRecord& quality) {
  std::array<TipSkillRow, 6> rows{};
  static constexpr const char* kActive[] = {"每回合自动释放", "被图腾觉醒后释放", "怒气满后自动释放"};
  static constexpr std::size_t kOrder[] = {0, 2, 1};
  for (int r = 0; r < 3; ++r) {
    TipSkillRow& out = rows[r];
    const std::size_t at = kOrder[r];
    // A missing skill keeps its row and label with id 0.
    out.skillId = at < row.skills.size() ? whole(row.skills[at].first) : 0;
    out.label = kActive[r];
    out.typeIcon = r + 1;
  }
  // Because of kOrder, rows[2] holds skills[1], the second active skill, which stays locked below
  // quality 2.
  if (hero.quality < 2) {
    rows[2].open = false;
    rows[2].lockText = QualityData::getName(2);
    rows[2].lockColour = QualityData::getColor(2);
  }
  const double active = quality.skill_active.value_or(0);
  for (int n = 1; n <= 3; ++n) {
    TipSkillRow& out = rows[2 + n];
    out.passive = true;
    out.skillId = static_cast<std::size_t>(n) <= row.odds.size() ? whole(row.odds[n - 1].first) : 0;
    out.label = "被动技能";
    out.typeIcon = 4;
    // An absent skill_active counts as 0 and locks all three passives; a value of 1 locks the
    // second and third.
    if (n > active) {
      out.open = false;
      auto [text, colour] = SoldierData::SoldierQualityOpenNeed(static_cast<std::uint32_t>(n));
      out.lockText = text;
      out.lockColour = colour ? *colour : QualityData::getColor(5);
    }
  }
  return rows;
}

// The span is -245, so an offset of -100 gives 40.8 and rounds up to 41; converting back yields
// -100.45, not the same offset.
int tipScrollPercent(double offsetY) {
  return static_cast<int>(std::ceil(offsetY / kTipSkillScrollSpan * 100));
}

double tipScrollOffset(int percent) { return percent / 100.0 * kTipSkillScrollSpan; }

// hitper is stored over a base of 10000, so 10500 shows as 500. The signed cast lets a smaller
// value go negative instead of wrapping.
std::array<TipAttrRow, 14> tipAttrRows(const trans::SFightExtAble& a) {
  auto row = [](const char* key, std::int64_t v) {
    return TipAttrRow{key, SoldierData::getArrLabel(key).value_or("") + "：", v};
  };
  return {{
      row("hp", a.hp),
      row("physical_ack", a.physical_ack),
      row("physical_def", a.physical_def),
      row("critper", a.critper),
      row("crithurt", a.crithurt),
      row("parryper", a.parryper),
      row("hitper", static_cast<std::int64_t>(a.hitper) - 10000),
      row("speed", a.speed),
      row("magic_ack", a.magic_ack),
      row("magic_def", a.magic_def),
      row("critper_def", a.critper_def),
      row("crithurt_def", a.crithurt_def),
      row("parryper_dec", a.parryper_dec),
      row("dodgeper", a.dodgeper),
  }};
}

}  // namespace game::soldier_rules

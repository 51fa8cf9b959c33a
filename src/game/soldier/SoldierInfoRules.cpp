/*
 * Turns attribute blocks, design rows and hero records into the values, texts and states the hero
 * windows display. The functions keep no mutable state and depend on no call order; labels, skill
 * levels and quality names come from SoldierData and QualityData. For the attribute sheet,
 * sheetKeys picks the rows and sheetRows fills them through attrShown and attrField. The skill
 * list and the step result read the same skill columns of the hero row, so a change to their order
 * must reach both.
 */
#include "game/soldier/SoldierInfoRules.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "game/player/QualityData.h"
#include "game/soldier/SoldierData.h"

namespace game::soldier_rules {

namespace {

// Design numbers arrive as doubles, and casting one outside the target range is undefined, so it
// is floored and clamped first: 3.9 gives 3, -1.5 gives 0.
std::uint32_t whole(double v) { return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0)); }

// The UTF-8 lead byte's sequence length (1 for a stray continuation byte).
std::size_t seqLength(unsigned char lead) {
  // The highest threshold goes first, since a larger lead byte passes the lower tests too; 0xE6
  // gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// --- attribute sheet ---------------------------------------------------------------------

const std::vector<std::string_view>& sheetKeys(bool notRecruited) {
  // List order is display order. The second list leaves out parryper, parryper_dec and dodgeper.
  // Both are static, so the returned reference stays valid.
  static const std::vector<std::string_view> kOwned = {
      "hp",     "physical_ack", "physical_def", "critper",     "crithurt",     "parryper",     "hitper",
      "speed",  "magic_ack",    "magic_def",    "critper_def", "crithurt_def", "parryper_dec", "dodgeper"};
  static const std::vector<std::string_view> kNotRecruited = {
      "hp",     "physical_ack", "physical_def", "critper",     "crithurt",    "hitper",
      "speed",  "magic_ack",    "magic_def",    "critper_def", "crithurt_def"};
  return notRecruited ? kNotRecruited : kOwned;
}

// An unknown key reads as 0, so a key added to sheetKeys without a branch here shows as zero with
// no error.
std::int64_t attrField(const trans::SFightExtAble& a, std::string_view key) {
  if (key == "hp") return a.hp;
  if (key == "physical_ack") return a.physical_ack;
  if (key == "physical_def") return a.physical_def;
  if (key == "magic_ack") return a.magic_ack;
  if (key == "magic_def") return a.magic_def;
  if (key == "speed") return a.speed;
  if (key == "critper") return a.critper;
  if (key == "critper_def") return a.critper_def;
  if (key == "crithurt") return a.crithurt;
  if (key == "crithurt_def") return a.crithurt_def;
  if (key == "hitper") return a.hitper;
  if (key == "dodgeper") return a.dodgeper;
  if (key == "parryper") return a.parryper;
  if (key == "parryper_dec") return a.parryper_dec;
  return 0;
}

std::int64_t attrShown(const trans::SFightExtAble& a, std::string_view key) {
  // hitper is shown relative to a base of 10000: 10500 appears as 500, and anything below the base
  // as negative.
  return attrField(a, key) - (key == "hitper" ? 10000 : 0);
}

std::vector<SheetRow> sheetRows(const std::vector<std::string_view>& keys, const trans::SFightExtAble& able,
                                const trans::SFightExtAble* equip) {
  std::vector<SheetRow> rows;
  rows.reserve(keys.size());
  for (auto key : keys) {
    SheetRow row{key, SoldierData::getArrLabel(key).value_or("") + "：", attrShown(able, key), ""};
    if (equip) {
      const std::int64_t part = attrField(*equip, key);
      // Splits the total into the hero's own part and the equipment's. The part is read unshifted
      // because attrShown already took the base off once: hitper 10500 with 300 from equipment
      // gives 200 and "+300". A negative part is still subtracted but gets no text.
      row.value -= part;
      if (part > 0) row.add = "+" + std::to_string(part);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// --- skill list --------------------------------------------------------------------------

std::array<SkillCell, kSkillCells> skillCells(const server::SoldierRecord& row, const trans::SUserSoldier* hero,
                                              const server::SoldierQualityRecord* quality) {
  std::array<SkillCell, kSkillCells> cells{};
  static constexpr const char* kActive[] = {"每回合自动释放", "被图腾觉醒后释放", "怒气满后自动释放"};
  // The third cell holds skills[1], the skill stepOpenedSkill reports on reaching quality 2, which
  // is why the quality 2 lock below sits on cells[2].
  static constexpr std::size_t kOrder[] = {0, 2, 1};
  // A hero not owned has no skill list, so the preview shows level 1.
  auto levelOf = [hero](std::uint32_t id) { return hero ? SoldierData::getLevel(hero->skill_list, id) : 1; };
  for (int k = 0; k < 3; ++k) {
    SkillCell& cell = cells[k];
    const std::size_t at = kOrder[k];
    cell.skillId = at < row.skills.size() ? whole(row.skills[at].first) : 0;
    cell.level = levelOf(cell.skillId);
    cell.label = kActive[k];
    cell.typeIcon = k + 1;
  }
  if (hero && quality && hero->quality < 2) {
    cells[2].unlockText = QualityData::getName(2);
    cells[2].unlockColour = QualityData::getColor(2);
  }
  const std::size_t passLen = row.odds.size();
  // Without a quality row, 6 exceeds the three passives and locks none; a row lacking skill_active
  // counts as 0 and locks them all for an owned hero.
  const double openCount = quality ? quality->skill_active.value_or(0) : 6;
  for (int p = 1; p <= 3; ++p) {
    SkillCell& cell = cells[2 + p];
    cell.passive = true;
    cell.label = "被动技能，激活后永久有效";
    cell.typeIcon = 4;
    // A passive the hero row lacks keeps its label and icon, but no skill is filled in.
    if (static_cast<std::size_t>(p) > passLen) continue;
    cell.skillId = whole(row.odds[p - 1].first);
    cell.level = levelOf(cell.skillId);
    // With openCount 1, passives 2 and 3 are locked for an owned hero.
    if (hero && p > openCount) {
      auto [text, colour] = SoldierData::SoldierQualityOpenNeed(static_cast<std::uint32_t>(p));
      cell.unlockText = text;
      cell.unlockColour = colour ? *colour : QualityData::getColor(5);
    }
  }
  return cells;
}

// Rounds up, so converting a percent back with skillScrollOffset may not return the exact offset.
int skillScrollPercent(double offsetY) { return static_cast<int>(std::ceil(offsetY / kSkillScrollRange * 100)); }

double skillScrollOffset(int percent) { return percent / 100.0 * kSkillScrollRange; }

// --- suit panel --------------------------------------------------------------------------

engine::Vec2 suitSlotPosition(int slot) {
  // Slots count from 1, down each column and then right: slot 1 is at (16, 165), slot 2 at (16,
  // 15), slot 3 at (132, 165).
  const int column = (slot - 1) / 2 + 1;
  const int row = (slot - 1) % 2 + 1;  // 1 top, 2 bottom
  return {16.0 + 116.0 * (column - 1), 315.0 - 150.0 * row};
}

// Takes the lower of the two levels, or the hero's own when there is no team level.
std::uint32_t suitLevel(std::uint32_t heroSuitLevel, std::optional<std::uint32_t> teamSuitLevel) {
  return teamSuitLevel && *teamSuitLevel <= heroSuitLevel ? *teamSuitLevel : heroSuitLevel;
}

bool suitNeedsHeroLevel(std::uint32_t teamLevel, std::uint32_t heroLevel) {
  return teamLevel >= kSuitOpenLevel && heroLevel < kSuitOpenLevel;
}

// --- level and star panel ----------------------------------------------------------------

double starBarPercent(std::int64_t held, std::uint32_t need) {
  // No need means a full bar and avoids dividing by zero. Otherwise 30 of 40 gives 75, and a
  // surplus stops at 100.
  if (need == 0) return 100;
  return std::min(1.0, static_cast<double>(std::max<std::int64_t>(held, 0)) / need) * 100;
}

std::string starUpAsk(std::int64_t money, std::uint32_t nextStar) {
  return fmt::sprintf("[font=ZH_5]是否消耗[font=ZH_3]%s[font=ZH_5]金币将英雄升至[font=ZH_3]%s[font=ZH_5]星？",
                      std::to_string(money), std::to_string(nextStar));
}

LevelUpStep levelUpStep(std::uint32_t heroLevel, const server::SoldierLvRecord* lvRow,
                        const server::LevelRecord* teamRow) {
  if (!lvRow || !teamRow) return LevelUpStep::Nothing;
  // A row without soldier_lv makes the cap 0, so any hero is at the cap. With a cap of 30, level
  // 29 sends and 30 does not.
  if (heroLevel >= whole(teamRow->soldier_lv.value_or(0))) return LevelUpStep::AtCap;
  return LevelUpStep::Send;
}

// --- quality step panel -----------------------------------------------------------------

std::optional<int> bookState(bool held, bool mergeable, bool levelEnough) {
  // A held book wins over a mergeable one. Odd states mean the level is enough, even ones that it
  // is not.
  if (held) return levelEnough ? 1 : 2;
  if (mergeable) return levelEnough ? 3 : 4;
  return std::nullopt;
}

// True exactly for states 1 and 3 of bookState; keep the two in step.
bool bookStatePoint(bool held, bool mergeable, bool levelEnough) { return (held || mergeable) && levelEnough; }

// --- the detail window -------------------------------------------------------------------

int defaultTab(std::uint32_t soldierLevel) { return soldierLevel >= 20 ? 2 : 1; }

PageButtons pageButtons(int pageIndex, int dataLen) { return {pageIndex > 1, pageIndex < dataLen}; }

// --- result windows ----------------------------------------------------------------------

std::vector<std::string> typingSteps(std::string_view text) {
  std::vector<std::string> steps;
  steps.reserve(text.size());
  std::size_t done = 0;  // bytes of the whole characters so far
  // Makes one step per byte, not per character, each holding the whole characters that fit so far.
  // "a中" is four bytes and gives "a", "a", "a", "a中", so no step cuts a character.
  for (std::size_t k = 1; k <= text.size(); ++k) {
    while (done < k) {
      const std::size_t next = done + seqLength(static_cast<unsigned char>(text[done]));
      if (next > k) break;
      done = next;
    }
    steps.emplace_back(text.substr(0, done));
  }
  return steps;
}

int coverSpaces(double labelWidth, double spaceWidth) {
  // Guards the division; otherwise the count rounds up so the spaces span the label: 100 over 30
  // gives 4.
  if (spaceWidth <= 0 || labelWidth <= 0) return 0;
  return static_cast<int>(std::ceil(labelWidth / spaceWidth));
}

std::optional<OpenedSkill> stepOpenedSkill(const server::SoldierRecord& row, const trans::SUserSoldier& hero,
                                           const server::SoldierQualityRecord& before,
                                           const server::SoldierQualityRecord& after) {
  const double was = before.skill_active.value_or(0);
  const double now = after.skill_active.value_or(0);
  const bool toTwo = whole(after.lv) == 2;
  if (!(now > was || toTwo)) return std::nullopt;
  OpenedSkill skill;
  // Reaching quality 2 takes precedence, even if skill_active rises in the same step.
  if (toTwo) {
    skill.id = row.skills.size() >= 2 ? whole(row.skills[1].first) : 0;
  } else {
    const std::uint32_t at = whole(now);
    // skill_active is a count, so the newest passive is at index count minus one: 2 reads odds[1].
    // A rise of several reports just the last, and a count outside the row gives id 0.
    skill.id = at >= 1 && at <= row.odds.size() ? whole(row.odds[at - 1].first) : 0;
    skill.passive = true;
  }
  skill.level = SoldierData::getLevel(hero.skill_list, skill.id);
  return skill;
}

}  // namespace game::soldier_rules

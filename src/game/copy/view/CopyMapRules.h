#pragma once
// The campaign map's drawing rules as plain functions: what the star box, a stage marker,
// the reward window, the arrows, the badges and a swipe show or decide for given model
// answers. The map's widgets and windows only apply them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trans/gen/Records.h"

namespace game::copymap {

inline constexpr std::uint32_t kAttrPass = 1;      // kCopyAreaAttrPass: the clear reward
inline constexpr std::uint32_t kAttrFullStar = 2;  // kCopyAreaAttrFullStar: the full-star reward
inline constexpr int kMaterial = 3;                // kCopyMaterial: the material tab
inline constexpr std::uint32_t kBackCopy = 1021;   // no back button in area 1 before it is cleared
inline constexpr std::uint32_t kNewPlayerCopy = 2000;
inline constexpr int kMaterialLevel = 20;          // material tab buttons from this team level
inline constexpr int kNewEliteLevel = 20;          // the new-elite badge below this team level
inline constexpr double kSwipe = 280;
inline constexpr double kPlateRestY = 150;
inline constexpr const char* kAreaLocked = "级开通此副本区域";
inline constexpr const char* kNeedCraft = "学习手工技能后开放";
inline constexpr const char* kClaimedText = "领取成功";
inline constexpr const char* kItemDouble = "copy_item_double";
inline constexpr const char* kMoneyFactor = "copy_money_factor";

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

// --- the area -------------------------------------------------------------------------
// Four pictures serve every area in turn.
std::string areaBackground(std::uint32_t area);
std::string areaNameImage(std::uint32_t area);
// Path design 0 for area 1, (area - 1) mod 4 + 1 for the others.
int pathDesign(std::uint32_t area);
std::string pathLayout(int design, std::uint32_t tab);

// --- the star box ---------------------------------------------------------------------
struct StarBoxLook {
  std::string box;
  std::string tip;
  bool bar = false;
  bool glow = false;
  std::uint32_t attr = kAttrPass;
};
// A state outside 0..5 draws as the locked box.
StarBoxLook starBoxLook(int state, std::uint32_t tab);
std::string starText(int earned, int obtainable);
double starPercent(int earned, int obtainable);

// --- the reward window ----------------------------------------------------------------
enum class PresentView { kLocked, kCounting, kDue, kTaken };
PresentView presentView(int state);
// x of each shown cell (y 155 for all); at most four.
std::vector<double> rewardCellXs(std::size_t rewards);
inline constexpr double kRewardCellY = 155;

// --- a stage marker -------------------------------------------------------------------
struct MarkerStar {
  std::string image;
  Point pos;
};
std::array<MarkerStar, 3> markerStars(int lit, bool icon);
std::string namePlate(bool icon, int quality);
struct MarkerProgress {
  bool shown = false;
  int percent = 0;
  std::string text;
};
MarkerProgress markerProgress(std::int64_t done, std::int64_t total, bool hasChunks, std::uint32_t tab);

// --- arrows, paging and tabs ----------------------------------------------------------
struct Arrows {
  bool left = false;
  bool right = false;
  bool sway = false;
};
// `nextFirst` is the first copy of the next area's list (0 without one).
Arrows arrows(std::uint32_t area, bool nextHasList, std::uint32_t nextFirst, std::uint32_t nextCopy);
// -1 to the previous area, 1 to the next, 0 for nothing.
int swipeDirection(double dx, std::uint32_t area, bool nextHasList);
std::string selectTrail(int value);

// --- entries --------------------------------------------------------------------------
bool backAllowed(std::uint32_t openCopy, bool cleared1021);
std::string lockedText(std::optional<double> level);

// --- reveals and badges ---------------------------------------------------------------
// The normal tab reveals `next` when the copy finished last lies in its area and group
// before it.
bool normalRevealDue(std::uint32_t next, std::uint32_t area, std::uint32_t pre);
// The elite tab reveals the new boss's building from group 2 on.
bool eliteRevealDue(std::uint32_t bossCopy, std::uint32_t area);

struct Badge {
  std::string name;
  Point pos;
  bool operator==(const Badge&) const = default;
};
std::vector<Badge> doubleBadges(bool itemDouble, bool moneyFactor);
bool newEliteBadge(bool newEliteOpen, bool newCopyOpen, bool normalShown);

// The team experience of a boss fight's rewards (first team-xp entry), none without.
std::optional<std::int64_t> bossTeamXp(const std::vector<trans::S3UInt32>& rewards);

}  // namespace game::copymap

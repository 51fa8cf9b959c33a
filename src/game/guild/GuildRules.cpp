/*
 * Holds the guild rules that depend only on their arguments and constant tables, so they can be
 * called without the guild model. Codes and numbers outside the expected range fall back to a
 * default text or emblem instead of failing. The day key takes its clock as a parameter, because
 * the device's zone decides where a day begins.
 */
#include "game/guild/GuildRules.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include <fmt/format.h>

namespace game::guild {

namespace {

struct ErrRow {
  std::uint32_t code;
  const char* text;
};

// Searched from the top, so if a code were entered twice, the first row's text would win.
constexpr ErrRow kErrors[] = {
    {128580917, "公会已存在"},
    {583620925, "公会名称不能为空"},
    {836211315, "公会名称不能存在特殊字符"},
    {772632695, "公会名称已存在"},
    {828404836, "公会不存在"},
    {1588120539, "公会会长不允许退出公会"},
    {1450063457, "不能对自己职务进行更改"},
    {1835575541, "职务修改权限不足"},
    {1736414275, "公会成员不存在"},
    {1315486980, "申请数量已达上限"},
    {1641952783, "权限不足"},
    {1722585395, "公会申请人数过多"},
    {1196514008, "数据错误"},
    {1909325558, "找不到申请人"},
    {1328370256, "公会人数已满"},
    {1215606341, "捐献次数已用完"},
    {1782616349, "升级经验不足"},
    // Catalogue codes the table above lacked; unknown codes no longer read as the last one.
    {140824409, "公会操作失败"},
    {990355926, "已申请过该公会"},
    {972656080, "该职务人数已满"},
    {2007476245, "VIP等级不足"},
};

}  // namespace

std::string jobName(std::uint32_t job) {
  switch (job) {
    case 2:
      return "官员";
    case 4:
      return "会长";
    default:
      return "副会长";
  }
}

std::string errText(std::uint32_t code, bool* known) {
  for (const auto& row : kErrors) {
    if (row.code == code) {
      if (known) *known = true;
      return row.text;
    }
  }
  if (known) *known = false;
  return "操作失败";
}

std::string emblemPath(std::uint32_t img) {
  // Emblem 19 gives 19.png, while 20 and above give 0.png; the type is unsigned, so one comparison
  // is enough.
  return fmt::format("image/icon/guild/{}.png", img < kEmblemCount ? img : 0);
}

std::string levelBadgePath(std::uint32_t level) {
  return std::string(kPrePath) + "level/" + std::to_string(level) + ".png";
}

std::int64_t dayKey(std::int64_t time, const core::DeviceClock& clock) {
  const std::tm day = clock.localTime(time);
  constexpr int kKey = 3600 + 60 + 1;
  // Entry at 15:30:00: taking off 55800 seconds and adding 3661 gives 01:01:01 of that day,
  // provided the zone's offset did not change in between.
  std::int64_t key = time - (day.tm_hour * 3600 + day.tm_min * 60 + day.tm_sec) + kKey;
  // A clock change between the key and the entry moves the guess: correct it by what the
  // zone shows there.
  const std::tm at = clock.localTime(key);
  // If clocks jumped from 02:00 to 03:00 that day, the 15:30:00 entry's guess shows 00:01:01, so
  // off is -3600 and subtracting it moves the key forward to 01:01:01.
  std::int64_t off = at.tm_hour * 3600 + at.tm_min * 60 + at.tm_sec - kKey;
  // A shift above 3661 seconds can push the guess into a neighbouring day, so a whole day is added
  // or taken off. The year is compared first because the day of the year restarts at 0 in January.
  if (at.tm_year != day.tm_year || at.tm_yday != day.tm_yday) {
    const bool later = at.tm_year != day.tm_year ? at.tm_year > day.tm_year : at.tm_yday > day.tm_yday;
    off += later ? 86400 : -86400;
  }
  return key - off;
}

std::vector<trans::SGuildMember> selfFirst(std::vector<trans::SGuildMember> list,
                                           std::uint32_t roleId) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const trans::SGuildMember& m) { return m.role_id == roleId; });
  // Rotating keeps the others in order, which a swap would not: 5, 7, 9 with role 9 becomes 9, 5,
  // 7. An absent role leaves the list unchanged.
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
  return list;
}

}  // namespace game::guild

/*
 * Turns plain values such as states, jobs, counts and positions into looks, refusal texts, markup
 * and scroll targets, keeping nothing between calls. The refusal functions return nothing when the
 * action may go ahead, otherwise the text of the first check that fails, so the order of their
 * checks decides what the player reads. On the members tab stateOnDraw settles the state,
 * memberButton maps it to an action and stateAfter gives the state that follows. The scroll
 * functions take y as the content's bottom edge and y + height as its top edge.
 */
#include "game/guild/view/GuildViewRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "utils/StringTools.h"

namespace game::guild_view {

namespace c = trans::consts;

namespace {
std::string lit(std::string_view text) { return ui::RichTextUtil::escape(text); }

// The "|" fields of a log entry, empty ones included; missing ones read empty.
std::vector<std::string> fields(std::string_view params, std::size_t n) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Cuts at most n - 1 times, so the last field keeps further bars: "a|b|c" with n = 2 gives "a"
  // and "b|c".
  while (out.size() + 1 < n) {
    const std::size_t bar = params.find('|', start);
    if (bar == std::string_view::npos) break;
    out.emplace_back(params.substr(start, bar - start));
    start = bar + 1;
  }
  // After a trailing bar start equals the size, where substr still returns an empty view instead
  // of throwing.
  out.emplace_back(start <= params.size() ? params.substr(start) : std::string_view());
  // Pads a short entry so that logSentence can index up to n - 1 unchecked: "a" with n = 4 becomes
  // "a" and three empty strings.
  out.resize(n);
  return out;
}
}  // namespace

TabLook tabLook(int index, bool selected) {
  TabLook t;
  t.x = selected ? 0 : 26;
  // The buttons stack downwards 88 apart: button 1 sits at 360, button 4 at 96.
  t.y = 360 - (index - 1) * 88;
  t.background = selected ? "sub_menu_selected.png" : "sub_menu_normal.png";
  t.text = selected ? fmt::format("guildmain_txt{}.png", index) : fmt::format("guildmain_untxt{}.png", index);
  if (index >= 2) t.icon = fmt::format("guildmain_btnimg{}.png", index);
  t.touchable = !selected;
  return t;
}

int stateOnDraw(int state, bool isMaster) {
  if (!isMaster) return kStateMember;
  // Manage mode survives a redraw, so fresh data does not throw the master out of it; a player who
  // has lost the job was already sent to member above.
  return state == kStateMember ? kStateMaster : state;
}

std::string memberButtonImage(bool isMaster) {
  return isMaster ? "member/guildmain_member_btn_mastermgr.png"
                  : "member/guildmain_member_btn_membermgr.png";
}

MemberButton memberButton(int state) {
  if (state == kStateMaster) return MemberButton::EnterManage;
  if (state == kStateManage) return MemberButton::LeaveManage;
  return MemberButton::Quit;
}

// Together with memberButton this makes a toggle for the master: state 0 enters manage mode (2),
// and the next press returns to 0.
int stateAfter(MemberButton action, int state) {
  switch (action) {
    case MemberButton::EnterManage: return kStateManage;
    case MemberButton::LeaveManage: return kStateMaster;
    case MemberButton::Quit: return state;
  }
  return state;
}

std::int64_t memberDays(std::int64_t joinTime, std::int64_t now) {
  // Counts full spans of 86400 s, not calendar dates as dayHeader does: 90000 s after joining
  // gives 1 + 1 = 2.
  return 1 + std::max<std::int64_t>(0, now - joinTime) / 86400;
}

MemberRowLook memberRowLook(int state, bool self, std::uint32_t job, bool isFriend,
                            bool requested) {
  MemberRowLook look;
  // Set before the early returns, so the player's own row shows its badge too.
  look.badge = job != c::kGuildJobCommon;
  if (state == kStateManage) {
    look.background = "member/guildmain_memberimg3.png";
    // The player's own row gets no button in either mode. In manage mode an office holder gets the
    // single button, a common member the kick and appoint panel instead.
    if (self) return look;
    if (job != c::kGuildJobCommon)
      look.button = "member/guildmain_member_btn_fire.png";
    else
      look.buttonPanel = true;
    return look;
  }
  look.background = "member/guildmain_memberimg1.png";
  if (self) return look;
  if (isFriend) {
    look.button = "member/guildmain_member_btn_msg.png";
  } else {
    look.button = "member/guildmain_member_btn_add.png";
    // Only a row with the add button can carry the note; for a friend a pending request is
    // ignored.
    look.requestNote = requested;
  }
  return look;
}

// Has to stay in step with memberRowLook: the message image goes with Chat, the add image with
// AddFriend.
RowButton rowButton(int state, bool isFriend) {
  if (state == kStateManage) return RowButton::Dismiss;
  return isFriend ? RowButton::Chat : RowButton::AddFriend;
}

std::optional<std::string> appointRefusal(std::uint32_t memberJob, std::uint32_t wanted,
                                          std::uint32_t holders) {
  const bool vice = wanted == c::kGuildJobVice;
  // Tested before the head count, so one of two serving vices reads as already appointed, not as a
  // full office.
  if (memberJob == wanted) return vice ? "已任职副会长" : "已任职官员";
  // Two holders per office: with one the appointment passes, with two it is refused.
  if (holders >= 2) return vice ? "副会长人数已满，无法任职。" : "官员人数已满，无法任职。";
  return std::nullopt;
}

std::string masterTransferAsk(std::string_view name) {
  return fmt::format("您确认将会长职位转给{}吗？", lit(name));
}

std::string applyHeader(std::size_t count) {
  if (count == 0) return "[font=GUILD_3]暂无待处理的入会申请";
  return fmt::format("[font=GUILD_3]尚有[font=GUILD_1] {} [font=GUILD_3]个待处理的入会申请", count);
}

std::optional<bool> applyButtonsShown(std::optional<std::uint32_t> ownJob) {
  if (!ownJob) return std::nullopt;
  return *ownJob != c::kGuildJobCommon;
}

// Ten rows to a page, counted from 0: 10 rows want page 1, and 25 want page 2, the one that is
// only partly held.
std::uint32_t pageWanted(std::size_t rows) { return static_cast<std::uint32_t>(rows / 10); }

bool askForPage(std::size_t rows, std::uint32_t sum) { return rows < sum; }

std::optional<std::string> nameRefusal(std::string_view name) {
  if (name.empty()) return std::string("请填写公会名字[btn=one]");
  if (core::StringTools::len(name) > kNameLimit) return std::string("公会名字过长[btn=one]");
  return std::nullopt;
}

std::optional<std::string> createRefusal(std::string_view name, std::int64_t held,
                                         std::int64_t price) {
  // The name is judged before the money; holding exactly the price is enough.
  if (auto no = nameRefusal(name)) return no;
  if (held < price) return std::string("创建公会的金钱不足[btn=one]");
  return std::nullopt;
}

std::string nameCounter(std::size_t length) {
  // Uses the same strict comparison as nameRefusal, so 8 characters keep the normal font and 9
  // switch it.
  return fmt::format("[font={}]{}[font=GUILD_FOUR]/{} 字", length > kNameLimit ? "GUILD_1" : "GUILD_2",
                     length, kNameLimit);
}

std::string createPriceText(std::int64_t price) { return fmt::format("消耗 {}", price); }

GuildRowLook guildRowLook(std::optional<bool> full, bool hasInviter, bool inviterKnown, bool applied) {
  GuildRowLook look;
  look.friendNote = hasInviter && inviterKnown;
  // Fixed before fullness can drop the note. A full guild may keep 70 without its note, which does
  // not show because its button is hidden.
  look.buttonY = look.friendNote ? 70 : 63;
  // Tests whether the answer is known, not whether it is yes; unknown leaves both optionals empty.
  if (full) {
    look.button = !*full;
    look.full = *full;
    if (look.friendNote) look.friendNote = !*full;
  }
  look.buttonImage = applied ? "create/guildmain_createbtn_cancel.png"
                             : "create/guildmain_createbtn_send.png";
  return look;
}

// A list 300 high under a top of 383 starts at 83; one at least as high as top starts at 0.
double firstPlacement(double total, double top) { return total < top ? top - total : 0; }

double flingDistance(double endY, double refY) {
  // A travel of 100 gives 150; from 200 on the cap of 300 holds, and the sign keeps the direction.
  return std::clamp((endY - refY) * 1.5, -300.0, 300.0);
}

std::optional<double> listSnap(double y, double height, bool afterFling) {
  // The bottom edge has risen above 259 (385 - 126), so it returns to 259 and part of the list
  // stays in view. This test wins when both apply.
  if (y + 126 > kPullLine) return kListSnapLow;
  const double margin = afterFling ? 126 : 55;
  // The top edge has sunk below twice the margin, 252 after a fling or 110 otherwise, and is put
  // back on the pull line. Height 500 at y -260 has its top at 240: after a fling it goes to -115,
  // on a plain release it stays.
  if (y + height - margin < margin) return kPullLine - height;
  return std::nullopt;
}

// Strict, so a list that listSnap has put with its top exactly on 385 does not count as pulled,
// while a short one first placed at 383 does.
bool listPulled(double y, double height) { return y + height < kPullLine; }

LevelView levelView(std::uint32_t members, std::uint32_t xp, std::optional<LevelRow> row,
                    bool nextRowExists) {
  LevelView v;
  if (!row) return v;
  v.count = fmt::format("{}/{}", members, row->memberCount);
  v.xp = fmt::format("{}/{}", xp, row->levelupXp);
  // A requirement of 0 reads as full and avoids dividing by zero. The product is taken in 64 bits
  // because xp * 100 can pass 32 bits; 150 of 400 gives 37, rounded down.
  v.percent = row->levelupXp == 0
                  ? 100
                  : static_cast<int>(std::min<std::uint64_t>(100, std::uint64_t{xp} * 100 / row->levelupXp));
  // Enough experience alone does not do at the last level, where no next row exists.
  v.can = xp >= row->levelupXp && nextRowExists;
  return v;
}

bool canEditPosts(std::uint32_t self, std::uint32_t creator, std::uint32_t job) {
  return self == creator || job == c::kGuildJobMaster;
}

std::string noticeMarkup(std::string_view notice) { return "[font=ZH_P1]" + lit(notice); }

std::size_t postLimit(int type) { return type == kPostDeclaration ? 30 : 99; }

std::optional<std::string> postRefusal(std::string_view text, int type) {
  if (text.empty()) return std::string("请填写内容[btn=one]");
  if (core::StringTools::len(text) > postLimit(type)) return std::string("内容过长[btn=one]");
  return std::nullopt;
}

std::string postCounter(std::size_t count, std::size_t limit) {
  return fmt::format("[font=GUILD_FOUR]已用 [font={}]{}[font=GUILD_FOUR]/{} 字",
                     count > limit ? "GUILD_1" : "GUILD_2", count, limit);
}

std::uint32_t limitForJob(const std::vector<double>& limits, std::uint32_t job) {
  // Jobs count from 1 and the list from 0; job 0 would wrap around in job - 1.
  if (job < 1 || job > limits.size()) return 0;
  const double v = limits[job - 1];
  // Keeps negative and NaN values away from the cast, which is undefined for them. The resulting 0
  // makes contributeRefusal turn down even the first contribution.
  return v > 0 ? static_cast<std::uint32_t>(v) : 0;
}

std::optional<std::string> contributeRefusal(const ContributeCheck& k) {
  if (k.vipNeeded > k.vip) return fmt::format("vip{} 可用[btn=one]", k.vipNeeded);
  // times counts contributions already made, so reaching the limit refuses the next one.
  if (k.times >= k.limit) return std::string("已超过当天可捐献次数[btn=one]");
  if (k.held < k.cost) return std::string("金钱不足[btn=one]");
  return std::nullopt;
}

std::string vipTip(std::uint32_t vipNeeded, std::uint32_t vip) {
  if (vipNeeded == 0 || vip >= vipNeeded) return {};
  return fmt::format("vip{} 可用", vipNeeded);
}

std::string contributeLine(std::uint32_t times, std::uint32_t limit) {
  // Guards the unsigned subtraction: 3 - 5 would wrap to 4294967294.
  const std::uint32_t left = times >= limit ? 0 : limit - times;
  return fmt::format("[font=GUILD_3]还可捐献 [font=GUILD_2]{}/{} [font=GUILD_3]次", left, limit);
}

Point emblemCell(std::uint32_t n) {
  // Whole-number division picks the row, counting n from 0: n = 7 is column 2, row 1, centred at x
  // 300, y 258.
  const double col = n % 5, row = n / 5;
  return {60 + col * 120, kLogoInnerH - 50 - row * 100};
}

LogoConfirm logoConfirm(std::uint32_t guildId, std::uint32_t job, std::optional<std::uint32_t> img,
                        std::uint32_t index) {
  // Comes before the job test, so a player without a guild can choose an emblem and is not
  // answered as a non-master.
  if (guildId == 0) return LogoConfirm::Choose;
  if (job != c::kGuildJobMaster) return LogoConfirm::NotMaster;
  // An unchanged emblem, or an unknown current one, closes without sending.
  if (!img || *img == index) return LogoConfirm::Close;
  return LogoConfirm::Send;
}

std::string inviteText(std::string_view name) {
  return fmt::format("已邀请 {} 入会，正在等待对方答复！", name);
}

namespace {
// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
std::int64_t civilDay(const std::tm& d) {
  std::int64_t y = d.tm_year + 1900;
  const int m = d.tm_mon + 1;
  // Years run from March here, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for negative years too, so yoe stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d.tm_mday - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01,
  // which therefore gives 0.
  return era * 146097 + doe - 719468;
}
}  // namespace

std::string dayHeader(std::int64_t key, std::int64_t today, const core::DeviceClock& clock) {
  const std::tm day = clock.localTime(key);
  // Compares dates, not elapsed time: 23:50 and 00:10 twenty minutes later are one day apart. A
  // key after today gives a negative gap and falls through to month/day.
  const std::int64_t gap = civilDay(clock.localTime(today)) - civilDay(day);
  if (gap == 0) return "今天";
  if (gap == 1) return "昨天";
  return fmt::format("{}/{}", day.tm_mon + 1, day.tm_mday);
}

std::string clockText(int hour, int minute) { return fmt::format("{}:{}", hour, minute); }

// Types with one field pass params whole, so a bar in it stays text; the others split into as many
// fields as their sentence has places. An unknown type gives an empty sentence.
std::string logSentence(std::uint32_t type, std::string_view params) {
  switch (type) {
    case c::kGuildLogJoin:
      return fmt::format("[font=GUILD_ONE]{}[font=GUILD_THREE]已被批准加入公会。", lit(params));
    case c::kGuildLogQuit:
      return fmt::format("[font=GUILD_THREE]公会成员[font=GUILD_ONE]{}[font=GUILD_THREE]已退出公会。",
                         lit(params));
    case c::kGuildLogKick:
      return fmt::format("[font=GUILD_THREE]公会成员[font=GUILD_ONE]{}[font=GUILD_THREE]已被移出公会。",
                         lit(params));
    case c::kGuildLogContribute: {
      const auto f = fields(params, 4);
      return fmt::format(
          "[font=GUILD_ONE]{}[font=GUILD_THREE]进行了[font=GUILD_TWO]{}[font=GUILD_THREE]捐献，获得了"
          "[font=GUILD_TWO]{}[font=GUILD_THREE]个人贡献，增加了[font=GUILD_TWO]{}[font=GUILD_THREE]公会经验。",
          lit(f[0]), lit(f[1]), lit(f[2]), lit(f[3]));
    }
    case c::kGuildLogLevelup:
      return fmt::format("[font=GUILD_ONE]{}[font=GUILD_THREE]升级了公会。", lit(params));
    case c::kGuildLogMasterChange: {
      const auto f = fields(params, 2);
      return fmt::format("[font=GUILD_ONE]{}[font=GUILD_THREE]已将会长转让给了[font=GUILD_TWO]{}。",
                         lit(f[0]), lit(f[1]));
    }
    case c::kGuildLogSetJob: {
      const auto f = fields(params, 2);
      return fmt::format("[font=GUILD_ONE]{}[font=GUILD_THREE]已被任命[font=GUILD_TWO]{}。", lit(f[0]),
                         lit(f[1]));
    }
    case c::kGuildLogResetJob: {
      const auto f = fields(params, 2);
      return fmt::format("[font=GUILD_ONE]{}[font=GUILD_THREE]已被撤去[font=GUILD_TWO]{}[font=GUILD_THREE]职务。",
                         lit(f[0]), lit(f[1]));
    }
    default: return {};
  }
}

std::optional<double> logSnap(double y, double height) {
  // The bottom edge may rise to 357 (412 - 55) at most, which keeps 55 units of the log below the
  // top line.
  if (y + 55 > kLogTop) return 357.0;
  if (y + height - 55 < 55) return 55 - height;
  return std::nullopt;
}

bool logPulled(double y, double height) { return y + height < kLogTop; }

// Either branch leaves the top edge at 414 or higher, so logPulled is false for a log just placed.
double logFirstPlacement(double height) { return height < kLogTop ? kLogView - height : 2; }

}  // namespace game::guild_view

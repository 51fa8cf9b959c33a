#pragma once
// The rules of the guild windows that need no window: the tab strip's looks, the members
// tab's states and row looks, the appoint refusals, the applications header, the guild
// list's paging and hand scrolling, the name, post and contribution checks, the summary
// block's level view, the emblem grid and the log's headers and sentences. Text written
// by other players is escaped here before it enters markup.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"

namespace game::guild_view {

// --- the window's pages ---------------------------------------------------------------
inline constexpr int kPageInfo = 1;
inline constexpr int kPageMember = 2;
inline constexpr int kPageApply = 3;
inline constexpr int kPageLog = 4;
inline constexpr int kPageCreate = 100;
inline constexpr int kTabCount = 4;

struct TabLook {
  double x = 0, y = 0;
  std::string background, text;
  std::optional<std::string> icon;  // buttons 2 to 4 only
  bool touchable = true;
};
// Tab button i (1 to 4): selected at x 0 and deaf to touches, otherwise 26 to the right.
TabLook tabLook(int index, bool selected);

// --- members tab ----------------------------------------------------------------------
inline constexpr int kStateMaster = 0;
inline constexpr int kStateMember = 1;
inline constexpr int kStateManage = 2;

// The state after a drawing that found the player's record: a master leaves 1 for 0 and
// keeps 0 or 2; anyone else reads 1.
int stateOnDraw(int state, bool isMaster);
std::string memberButtonImage(bool isMaster);

enum class MemberButton { Quit, EnterManage, LeaveManage };
MemberButton memberButton(int state);
int stateAfter(MemberButton action, int state);

// Days of membership: 1 + whole days from joining to now (a future join reads 1).
std::int64_t memberDays(std::int64_t joinTime, std::int64_t now);

struct MemberRowLook {
  std::string background;
  bool badge = false;
  std::optional<std::string> button;  // the image of `btn`, none: hidden
  bool buttonPanel = false;           // kick and appoint
  bool requestNote = false;           // `text_panel`
};
MemberRowLook memberRowLook(int state, bool self, std::uint32_t job, bool isFriend,
                            bool requested);

enum class RowButton { Dismiss, AddFriend, Chat };
RowButton rowButton(int state, bool isFriend);

// The appoint panel's vice and officer buttons: the refusal, or none to send.
std::optional<std::string> appointRefusal(std::uint32_t memberJob, std::uint32_t wanted,
                                          std::uint32_t holders);
std::string masterTransferAsk(std::string_view name);

// --- applications tab -----------------------------------------------------------------
std::string applyHeader(std::size_t count);
// Whether approve and refuse show: by the player's job, none (as laid out) without it.
std::optional<bool> applyButtonsShown(std::optional<std::uint32_t> ownJob);

// --- guild list, search and creation --------------------------------------------------
inline constexpr std::size_t kNameLimit = 8;
inline constexpr double kListTop = 383;   // the first placement's top edge
inline constexpr double kPullLine = 385;  // the pull check's line
inline constexpr double kListSnapLow = 259;

std::uint32_t pageWanted(std::size_t rows);
// Whether loadData asks for the wanted page it does not hold.
bool askForPage(std::size_t rows, std::uint32_t sum);
// Empty or longer than 8 characters (search and creation alike).
std::optional<std::string> nameRefusal(std::string_view name);
std::optional<std::string> createRefusal(std::string_view name, std::int64_t held,
                                         std::int64_t price);
std::string nameCounter(std::size_t length);
std::string createPriceText(std::int64_t price);

struct GuildRowLook {
  std::optional<bool> button, full;  // none: as laid out
  bool friendNote = false;
  double buttonY = 63;
  std::string buttonImage;
};
// `full` whether the guild is full at its level (none without a level row); `inviter` a
// known inviter's name.
GuildRowLook guildRowLook(std::optional<bool> full, bool hasInviter, bool inviterKnown, bool applied);

// The first placement of a hand-scrolled list: its top edge at `top` when it is shorter.
double firstPlacement(double total, double top);
// A fling: 1.5 times the finger's travel since the reference, at most 300 either way.
double flingDistance(double endY, double refY);
// A release of the guild list (or the end of its fling): where it snaps, or none.
std::optional<double> listSnap(double y, double height, bool afterFling);
// Whether the list's top edge came below the pull line.
bool listPulled(double y, double height);

// --- info tab, editor, contribution, emblem --------------------------------------------
struct LevelView {
  std::string count, xp;
  int percent = 0;
  bool can = false;
};
struct LevelRow {
  std::uint32_t levelupXp = 0, memberCount = 0;
};
LevelView levelView(std::uint32_t members, std::uint32_t xp, std::optional<LevelRow> row,
                    bool nextRowExists);
bool canEditPosts(std::uint32_t self, std::uint32_t creator, std::uint32_t job);
std::string noticeMarkup(std::string_view notice);

inline constexpr int kPostDeclaration = 1;
inline constexpr int kPostNotice = 2;
std::size_t postLimit(int type);
std::optional<std::string> postRefusal(std::string_view text, int type);
std::string postCounter(std::size_t count, std::size_t limit);

// The daily limit of a job (1 to 4) from a row's list; 0 when the list lacks it.
std::uint32_t limitForJob(const std::vector<double>& limits, std::uint32_t job);
struct ContributeCheck {
  std::uint32_t vipNeeded = 0, vip = 0, times = 0, limit = 0;
  std::int64_t held = 0, cost = 0;
};
std::optional<std::string> contributeRefusal(const ContributeCheck& c);
std::string vipTip(std::uint32_t vipNeeded, std::uint32_t vip);
// "还可捐献 left/limit 次"; a count over the limit reads 0 left.
std::string contributeLine(std::uint32_t times, std::uint32_t limit);

struct Point {
  double x = 0, y = 0;
};
inline constexpr double kLogoInnerW = 590, kLogoInnerH = 408;
// Emblem n's cell centre in the picker's inner area: rows of five from the top left.
Point emblemCell(std::uint32_t n);

enum class LogoConfirm { Choose, NotMaster, Close, Send };
LogoConfirm logoConfirm(std::uint32_t guildId, std::uint32_t job, std::optional<std::uint32_t> img,
                        std::uint32_t index);

std::string inviteText(std::string_view name);

// --- log ------------------------------------------------------------------------------
inline constexpr std::size_t kLogStep = 20;
inline constexpr double kLogTop = 412, kLogView = 414;
// "今天", "昨天" or month/day without leading zeros, by the calendar days the clock's zone
// shows (a day around a clock change is not 86400 s long).
std::string dayHeader(std::int64_t key, std::int64_t today, const core::DeviceClock& clock);
std::string clockText(int hour, int minute);
// The sentence of an entry; its fields are taken literally.
std::string logSentence(std::uint32_t type, std::string_view params);
// Where a released log settles (or none), and whether its top edge is in view.
std::optional<double> logSnap(double y, double height);
bool logPulled(double y, double height);
double logFirstPlacement(double height);

}  // namespace game::guild_view

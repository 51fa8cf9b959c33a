#pragma once
// The rules of the mail screens apart from their widgets: the one-key button's look, a
// row's look, the brief cut, attachment amounts, the content window's layout by the
// mail's state, what a tap sends through the one-request gate, and when the new-mail
// effect may play.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trans/gen/Records.h"

namespace game::mail_rules {

inline const std::string kPrePath = "image/ui/NMailBoxUI/";
constexpr const char* kEmpty = "还没有收到邮件";
constexpr const char* kMissing = "mail_id对应的邮件不存在";
// Touches that begin below the list's lower edge hit rows scrolled out of sight.
constexpr double kListBottom = 83;
inline bool touchInList(double screenY) { return screenY >= kListBottom; }

// The one-key button: hidden for an empty box, else take all or delete all.
struct OneKeyLook {
  bool shown = false;
  bool takeAll = false;
  std::string button, image;
};
OneKeyLook oneKeyLook(const std::vector<trans::SUserMail>& list);

// A list row.
struct RowLook {
  bool badge = false;  // the unread sign
  bool take = false;   // attachments to take: the take button, else delete
  std::string sign, button, buttonImage;
  bool briefShown = false;
  std::size_t annexCells = 0;  // attachments shown in the strip, three at most
};
RowLook rowLook(const trans::SUserMail& mail);
constexpr std::size_t kRowAnnexMax = 3;
constexpr double kRowAnnexSize = 49, kRowAnnexStep = 79;

// The first 19 characters and "...." when the brief is longer.
std::string cutBrief(std::string_view text);
constexpr std::int64_t kBriefChars = 19;

// The amount on an attachment cell: as it is up to 10000, else divided by 10000 and "w".
std::string amountText(std::uint32_t amount);

// Server text for a mail: links are buttons in system mail only; elsewhere a link
// placeholder becomes its plain form (label, ":", address).
std::string mailText(std::string_view text, bool systemMail);

// The content window by the mail's state.
enum class ContentMode { NoAnnex, Taken, NotTaken };
ContentMode contentMode(const trans::SUserMail& mail);
struct ContentLook {
  double bodyWidth = 389, bodyHeight = 355;
  std::string button;
  bool stamp = false, annexView = false, divider = false;
};
ContentLook contentLook(ContentMode mode);
constexpr int kAnnexColumns = 4;
constexpr double kAnnexCell = 70, kAnnexGap = 60;
// The bottom-left corner of attachment cell i (from 0) in a grid of 4 columns, no margins,
// a horizontal gap of 60 and no vertical gap, filled from the top of a view this high.
struct Point {
  double x = 0, y = 0;
};
Point annexCellOrigin(std::size_t index, double innerHeight);
double annexInnerHeight(std::size_t cells, double viewHeight);

// A mail request as a tap sends it.
struct Request {
  std::string command;  // "mail read", "mail take", "mail del"
  std::uint32_t mailId = 0;
  std::string operate;  // the new mailOperate; empty keeps it
};
// The row button: delete or take by the row's look, while the mail is in the box and the
// gate is open.
std::optional<Request> rowButtonRequest(const trans::SUserMail& mail, bool inBox, bool gateOpen);
// The one-key button: take all while anything is to take, else delete all.
std::optional<Request> oneKeyRequest(const std::vector<trans::SUserMail>& list, bool gateOpen);
// The content window's button: none when nothing is left to take (it closes instead).
std::optional<Request> contentButtonRequest(const trans::SUserMail& mail, bool gateOpen);

// The new-mail effect may be scheduled: no story on screen, no close-all running, a new
// mail waiting.
inline bool effectAllowed(bool storyShown, bool removingAll, bool newMail) {
  return !storyShown && !removingAll && newMail;
}

}  // namespace game::mail_rules

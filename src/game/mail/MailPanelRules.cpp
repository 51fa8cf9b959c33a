/*
 * Turns a mail, or a list of them, into what the screens show and what a tap sends. Looks and
 * requests rest on the same MailBoxMgr tests, so a button drawn as a take also sends a take while
 * the mail's state is unchanged. Nothing here touches a widget or sends a message: the caller
 * passes in the gate and box state and runs the returned Request.
 */
#include "game/mail/MailPanelRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/mail/MailBoxData.h"
#include "trans/gen/Constants.h"
#include "utils/StringTools.h"

namespace game::mail_rules {

OneKeyLook oneKeyLook(const std::vector<trans::SUserMail>& list) {
  OneKeyLook look;
  // An empty list leaves both frame names empty, so a caller must look at shown before using them.
  if (list.empty()) return look;
  look.shown = true;
  look.takeAll = std::any_of(list.begin(), list.end(),
                             [](const auto& m) { return MailBoxMgr::judgeMailShowType(&m); });
  look.button = look.takeAll ? "mail_btn_receive_big.png" : "mail_btn_del_big.png";
  look.image = look.takeAll ? "mail_one_key_recv.png" : "mail_one_key_del.png";
  return look;
}

RowLook rowLook(const trans::SUserMail& mail) {
  RowLook look;
  look.badge = MailBoxMgr::isReadSignShow(&mail);
  look.take = MailBoxMgr::judgeMailShowType(&mail);
  if (look.take) {
    look.sign = "mail_chest.png";
    look.button = "mail_btn_receive_small.png";
    look.buttonImage = "mail_receive.png";
    // Five attachments give 3 cells and two give 2, so the count never runs past the end of
    // mail.coins.
    look.annexCells = std::min(mail.coins.size(), kRowAnnexMax);
  } else {
    look.sign = "mail_reel.png";
    look.button = "mail_btn_del_small.png";
    look.buttonImage = "mail_del.png";
    look.briefShown = true;
  }
  return look;
}

std::string cutBrief(std::string_view text) {
  // A text of exactly 19 passes whole; one of 20 becomes its first 19 and four dots.
  if (core::StringTools::len(text) <= static_cast<std::size_t>(kBriefChars))
    return std::string(text);
  return core::StringTools::subUtf8String(text, kBriefChars) + "....";
}

std::string amountText(std::uint32_t amount) {
  // 10000 itself is still written out, while 10001 already becomes "1.0001w".
  if (amount <= 10000) return std::to_string(amount);
  // Shortest form of the quotient: 20000 is "2w", 15000 "1.5w".
  return fmt::format("{}w", static_cast<double>(amount) / 10000.0);
}

std::string mailText(std::string_view text, bool systemMail) {
  if (systemMail) return std::string(text);
  std::string out;
  std::size_t at = 0;
  // Copies the text piece by piece: "see {url:Forum,abc} now" becomes "see Forum:abc now". Only
  // the first comma splits, so later ones stay in the address.
  while (at < text.size()) {
    const std::size_t open = text.find("{url:", at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open);
    // A placeholder that is never closed ends the loop, and the rest is copied as it stands.
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    std::string_view value = text.substr(open + 5, close - open - 5);
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
      out.append(value);
    } else {
      out.append(value.substr(0, comma));
      out.append(":");
      out.append(value.substr(comma + 1));
    }
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

ContentMode contentMode(const trans::SUserMail& mail) {
  // Attachments are asked about first, so a taken mark on a mail without any still gives NoAnnex.
  if (!MailBoxMgr::judgeMailType(&mail)) return ContentMode::NoAnnex;
  return MailBoxMgr::isAnnexTake(&mail) ? ContentMode::Taken : ContentMode::NotTaken;
}

ContentLook contentLook(ContentMode mode) {
  ContentLook look;
  switch (mode) {
    case ContentMode::NoAnnex:
      look.button = "mail_close.png";
      break;
    case ContentMode::Taken:
      look.bodyHeight = 181;
      look.button = "mail_close.png";
      look.stamp = true;
      look.divider = true;
      break;
    case ContentMode::NotTaken:
      look.bodyHeight = 181;
      look.button = "mail_recv_big.png";
      look.annexView = true;
      look.divider = true;
      break;
  }
  return look;
}

double annexInnerHeight(std::size_t cells, double viewHeight) {
  // Division rounded up: 9 cells make (9 + 3) / 4 = 3 rows, 210 high.
  const std::size_t rows = (cells + kAnnexColumns - 1) / kAnnexColumns;
  return std::max(viewHeight, static_cast<double>(rows) * kAnnexCell);
}

Point annexCellOrigin(std::size_t index, double innerHeight) {
  // With an inner height of 210, cell 5 is in row 1, column 1: x = 130, y = 210 - 140 = 70.
  const std::size_t row = index / kAnnexColumns;
  const std::size_t column = index % kAnnexColumns;
  return {static_cast<double>(column) * (kAnnexCell + kAnnexGap),
          innerHeight - static_cast<double>(row + 1) * kAnnexCell};
}

std::optional<Request> rowButtonRequest(const trans::SUserMail& mail, bool inBox, bool gateOpen) {
  if (!gateOpen) return std::nullopt;
  if (MailBoxMgr::judgeMailShowType(&mail)) return Request{MailBoxData::kTake, mail.mail_id, "takeMail"};
  if (!inBox) return std::nullopt;
  return Request{MailBoxData::kDel, mail.mail_id, "delMail"};
}

std::optional<Request> oneKeyRequest(const std::vector<trans::SUserMail>& list, bool gateOpen) {
  if (!gateOpen || list.empty()) return std::nullopt;
  const bool take = std::any_of(list.begin(), list.end(),
                                [](const auto& m) { return MailBoxMgr::judgeMailShowType(&m); });
  // Id 0 addresses the whole box, and the empty operate leaves mailOperate unchanged.
  return Request{take ? MailBoxData::kTake : MailBoxData::kDel, 0, ""};
}

std::optional<Request> contentButtonRequest(const trans::SUserMail& mail, bool gateOpen) {
  if (!MailBoxMgr::judgeMailShowType(&mail) || !gateOpen) return std::nullopt;
  return Request{MailBoxData::kTake, mail.mail_id, "takeMail"};
}

}  // namespace game::mail_rules

#pragma once
// Mail: the mirror of the player's mail (`gameData.user.mail_map`), the tests the mail
// screens and the chat use (`MailBoxMgr`), the list order and unread count
// (`MailBoxData`), the request commands "mail read", "mail take", "mail del" and
// "mail write", and the replies PRMailData and PRMailDataList that patch the mirror.
//
// The mail screens close the one-request gate (`touchEnabled`) when they send and reopen
// it when the answer arrives; a refusal arrives as a mail error key instead, which reopens
// it too, so a refused request never leaves the screens dead.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// The tests of one mail; a null mail counts as an empty one.
struct MailBoxMgr {
  // Has attachments.
  static bool judgeMailType(const trans::SUserMail* mail);
  static bool isReaded(const trans::SUserMail* mail);
  static bool isAnnexTake(const trans::SUserMail* mail);
  // Has attachments not taken yet.
  static bool judgeMailShowType(const trans::SUserMail* mail);
  // Neither read nor taken: the unread sign shows.
  static bool isReadSignShow(const trans::SUserMail* mail);
  // Over the player's mail.
  static bool isAnnexNotTake();
  static bool isMailExist(std::uint32_t mailId);
  static bool hasNewMail();
  // What a single-mail reply announces, by set type.
  static void checkReceiveMail(std::uint32_t setType, const trans::SUserMail& mail);
};

class MailBoxData {
 public:
  static constexpr const char* kRead = "mail read";
  static constexpr const char* kTake = "mail take";
  static constexpr const char* kDel = "mail del";
  static constexpr const char* kWrite = "mail write";

  explicit MailBoxData(ReplyTable& call);
  ~MailBoxData();
  MailBoxData(const MailBoxData&) = delete;
  MailBoxData& operator=(const MailBoxData&) = delete;

  // The mail shown in the content window.
  std::optional<std::uint32_t> reading_mail_id;
  // The one-request gate of the mail screens.
  bool touchEnabled = true;
  // "readMail", "takeMail", "delMail" or "".
  std::string mailOperate;

  static std::map<std::uint32_t, trans::SUserMail>& getMailMap();
  static const trans::SUserMail* getMailById(std::uint32_t mailId);
  // Attachments still to take first, then the rest; each group newest first.
  static std::vector<trans::SUserMail> getMailList();
  static std::vector<trans::SUserMail> sortMailList(
      const std::map<std::uint32_t, trans::SUserMail>& map);
  static std::size_t countUnReadMail();
  void clear();

 private:
  core::EventMgr::Handler onLogout_;
  core::EventMgr::EventList refusals_;
};

MailBoxData& mailBoxData();

}  // namespace game

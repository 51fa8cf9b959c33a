#pragma once
// Mail: the mirror of the player's mail (`gameData.user.mail_map`), the tests the mail
// screens and the chat use (`MailBoxMgr`), the list order and unread count
// (`MailBoxData`), the request commands "mail read", "mail take", "mail del" and
// "mail write", and the replies PRMailData and PRMailDataList that patch the mirror.
//
// Each read, take or delete is a waited request on the session's ledger: it closes the
// mail screens' one-request gate (`touchEnabled`) when it is sent, and its own end opens it
// again: its answer (a moment later, for the panel to redraw first), its refusal, or its
// time-out, so a refused or lost request never leaves the screens dead. A writing is sent
// and not waited for (no screen waits on it).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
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
  // The feature's name on the ledger.
  static constexpr const char* kFeature = "mail";
  // After a single-mail answer the gate opens this much later (the panel redraws first).
  static constexpr double kReopenDelay = 0.3;
  static constexpr double kTimeout = 10;
  static constexpr const char* kOverTimeText = "请求超时";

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

  // What ends a read, take or delete besides its time-out: the answer about its mail of
  // the set type it asks for (a deletion's, else an update's), or one of its refusals.
  struct AskRule {
    bool del = false;         // answered by its mail's delete, not its update
    bool orDeleted = false;   // answered by its mail's update or, where the mail goes with it, its delete
    std::vector<std::string> refusals;
  };

 private:
  template <class Request>
  void bindAsk(const char* name, const AskRule& rule);
  // Puts the request just sent on the ledger, the gate closed until it ends.
  void waitFor(const char* name, std::string_view kind, std::uint32_t id, const AskRule& rule);
  // The gate opens once no mail request is waiting.
  void reopen();
  void reopenLater();

  core::EventMgr::Handler onLogout_;
  core::TimerId reopenTimer_ = 0;
};

MailBoxData& mailBoxData();

}  // namespace game

#pragma once
// The stand-in game server's answers for the mail box, over the admitted role's record
// (`mail_map`, kept for the run):
// - "mail read": the mail is marked read (PRMailData update); an unknown mail is refused
//   with kErrMailNotExist.
// - "mail take": the attachments are paid (PRNotifyCoin, PRItemSet) and the mail marked
//   taken and read (PRMailData update; one with the auto-delete mark goes, PRMailData
//   delete); id 0 takes every mail with something to take (PRMailDataList update).
//   Nothing to take is kErrMailAttachmentEmpty, an unknown mail kErrMailNotExist.
// - "mail del": the mail goes (PRMailData delete); id 0 empties the box (PRMailDataList
//   delete); an unknown mail or an empty box is kErrMailNotExist.
// - "mail write": nothing comes back to the writer; an unknown target is
//   kErrMailTargetNotExist, an empty or overlong subject kErrMailSubjectFormat, body
//   kErrMailBodyFormat. An online target gets the mail (PRMailData add, no attachments:
//   the writer's coins are not the stand-in's to move).
#include <cstdint>
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

struct MailPost {
  // Whether the stand-in knows the role.
  std::function<bool(std::uint32_t role)> known;
  // Delivers a mail to an online role (its record and connection); nothing when offline.
  std::function<void(std::uint32_t role, trans::SUserMail mail)> deliver;
};

// True when the request was a mail one (answered or refused).
bool answerMail(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                const MailPost& post, std::uint32_t now, const std::function<void(const std::string&)>& say);

// A mail id above every one of the record's.
std::uint32_t nextMailId(const trans::SUserData& user);

}  // namespace standin

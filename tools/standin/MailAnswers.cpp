/*
 * Reads, takes, deletes and writes mails, working on the requester's own mail_map and sending
 * every change back as an update or a delete. Attachments are paid through Purse, and the flags on
 * a mail keep it from being paid twice. A written mail never touches the writer's box: it is
 * handed to the MailPost hooks. For reading, taking and deleting, the mail is changed or copied
 * first and sent afterwards, so the client sees its final state.
 */
#include "MailAnswers.h"

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace c = trans::consts;
namespace e = trans::err;

namespace {

// Limits on the string's size, not on its characters: at three bytes each in UTF-8, 21 characters
// fit a subject (63 bytes) and 22 don't (66).
constexpr std::size_t kSubjectMax = 64, kBodyMax = 1024;  // bytes

void one(testing_support::StandInGameServer& wire, std::uint32_t setType, const trans::SUserMail& mail) {
  trans::PRMailData r;
  r.set_type = setType;
  r.data = mail;
  wire.sendOrdered(r);
}

void all(testing_support::StandInGameServer& wire, std::uint32_t setType, std::vector<trans::SUserMail> list) {
  trans::PRMailDataList r;
  r.set_type = setType;
  r.list = std::move(list);
  wire.sendOrdered(r);
}

// False for a mail without attachments and for one already taken, so a second take pays nothing.
bool toTake(const trans::SUserMail& mail) { return !mail.coins.empty() && !(mail.flag & c::kMailFlagTake); }

}  // namespace

// Takes the highest key plus one: a box with 3 and 7 gives 8. An empty box starts at 1, which
// keeps 0 free for its meaning of "every mail" in requests. Deleting the highest mail makes its id
// available again.
std::uint32_t nextMailId(const trans::SUserData& user) {
  return user.mail_map.empty() ? 1 : user.mail_map.rbegin()->first + 1;
}

bool answerMail(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                const MailPost& post, std::uint32_t now, const std::function<void(const std::string&)>& say) {
  auto& box = user.mail_map;
  const auto no = [&](const char* what, std::uint32_t code) {
    refuse(wire, code);
    say(std::string(what) + ": refused");
    return true;
  };
  if (const auto* q = m.as<trans::PQMailReaded>()) {
    auto it = box.find(q->mail_id);
    if (it == box.end()) return no("PQMailReaded", e::kErrMailNotExist);
    // Setting the bit again changes nothing, so reading a mail twice is answered the same way both
    // times.
    it->second.flag |= c::kMailFlagReaded;
    one(wire, c::kObjectUpdate, it->second);
    say("PQMailReaded " + std::to_string(q->mail_id) + ": read");
    return true;
  }
  if (const auto* q = m.as<trans::PQMailTake>()) {
    Purse purse(wire, user);
    if (q->mail_id == 0) {
      std::vector<trans::SUserMail> taken;
      for (auto& [id, mail] : box) {
        if (!toTake(mail)) continue;
        purse.pay(mail.coins, c::kPathMailUserSend);
        // Marked before the copy goes into taken, so the list sent to the client carries the new
        // flags.
        mail.flag |= c::kMailFlagTake | c::kMailFlagReaded;
        taken.push_back(mail);
      }
      if (taken.empty()) return no("PQMailTake 0", e::kErrMailAttachmentEmpty);
      say("PQMailTake 0: " + std::to_string(taken.size()) + " taken");
      all(wire, c::kObjectUpdate, std::move(taken));
      return true;
    }
    auto it = box.find(q->mail_id);
    if (it == box.end()) return no("PQMailTake", e::kErrMailNotExist);
    if (!toTake(it->second)) return no("PQMailTake", e::kErrMailAttachmentEmpty);
    purse.pay(it->second.coins, c::kPathMailUserSend);
    it->second.flag |= c::kMailFlagTake | c::kMailFlagReaded;
    say("PQMailTake " + std::to_string(q->mail_id) + ": taken");
    if (it->second.flag & c::kMailFlagAutoDel) {
      // The erase destroys the mail that it points to, and the delete message still has to carry
      // it.
      const trans::SUserMail gone = it->second;
      box.erase(it);
      one(wire, c::kObjectDel, gone);
    } else {
      one(wire, c::kObjectUpdate, it->second);
    }
    return true;
  }
  // Attachments that weren't taken go with the mail and aren't paid out.
  if (const auto* q = m.as<trans::PQMailDel>()) {
    if (q->mail_id == 0) {
      if (box.empty()) return no("PQMailDel 0", e::kErrMailNotExist);
      std::vector<trans::SUserMail> gone;
      for (auto& [id, mail] : box) gone.push_back(mail);
      box.clear();
      say("PQMailDel 0: " + std::to_string(gone.size()) + " deleted");
      all(wire, c::kObjectDel, std::move(gone));
      return true;
    }
    auto it = box.find(q->mail_id);
    if (it == box.end()) return no("PQMailDel", e::kErrMailNotExist);
    const trans::SUserMail gone = it->second;
    box.erase(it);
    one(wire, c::kObjectDel, gone);
    say("PQMailDel " + std::to_string(q->mail_id) + ": deleted");
    return true;
  }
  if (const auto* q = m.as<trans::PQMailWrite>()) {
    // Without a known hook every target counts as unknown.
    if (!post.known || !post.known(q->target_id)) return no("PQMailWrite", e::kErrMailTargetNotExist);
    if (q->subject.empty() || q->subject.size() > kSubjectMax) return no("PQMailWrite", e::kErrMailSubjectFormat);
    if (q->body.empty() || q->body.size() > kBodyMax) return no("PQMailWrite", e::kErrMailBodyFormat);
    // mail_id is left unset: nextMailId counts per record, and the one at hand is the writer's,
    // not the target's.
    trans::SUserMail mail;
    mail.path = c::kPathMailUserSend;
    mail.deliver_time = now;
    mail.sender_name = user.simple.name;
    mail.subject = q->subject;
    mail.body = q->body;
    if (post.deliver) post.deliver(q->target_id, std::move(mail));
    say("PQMailWrite to " + std::to_string(q->target_id) + ": sent");
    return true;
  }
  return false;
}

}  // namespace standin

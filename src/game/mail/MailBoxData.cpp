/*
 * Turns the four mail commands into messages to the server, and its two replies into changes of
 * the mail map followed by events. A read, take or delete is sent and then put on the session's
 * ledger by waitFor; the reply handlers patch the map, tell the listeners and last pass the reply
 * to answerWaited. The map lives in gameData(), so the static list, lookup and count methods need
 * no instance. An instance holds the gate, the mail being read and the last operation, and clear()
 * resets these at construction and at logout.
 */
#include "game/mail/MailBoxData.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/mail/ports/MailPorts.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/FloatingTips.h"
#include "platform/device/SystemServices.h"

namespace game {

namespace {

namespace c = trans::consts;

const trans::SUserMail kEmptyMail{};

const trans::SUserMail& orEmpty(const trans::SUserMail* mail) {
  return mail ? *mail : kEmptyMail;
}

// A mail id argument: a whole number from 0 to 2^32-1, or none.
std::optional<std::uint32_t> idArg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // A fraction fails the last test: 2.5 is cut to 2 by the cast and the two differ. The range
  // tests stand before it because casting a double beyond the int64 range is undefined.
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n)))
    return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Attachments: the typed list, or an array of {cate, objid, val} objects.
std::vector<trans::S3UInt32> coinsArg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size()) return {};
  if (const auto* list = args[i].opaqueAs<std::vector<trans::S3UInt32>>()) return *list;
  std::vector<trans::S3UInt32> out;
  if (!args[i].isArray()) return out;
  auto whole = [](const core::Value& v) {
    // Each field is forced into 32 bits rather than refused: -5 becomes 0 and 5000000000 becomes
    // 4294967295. Where there is no integer, intOr supplies 0.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v.intOr(0), 0, 4294967295LL));
  };
  for (const core::Value& item : args[i].asArray()) {
    out.push_back({whole(item.get("cate")), whole(item.get("objid")), whole(item.get("val"))});
  }
  return out;
}

// The refusals the server gives each kind.
const MailBoxData::AskRule kReadAsk{false, false, {"kErrMailNotExist"}};
// A mail with the auto-delete mark goes once its attachments are taken: its delete answers
// the take.
const MailBoxData::AskRule kTakeAsk{false, true, {"kErrMailNotExist", "kErrMailAttachmentEmpty"}};
const MailBoxData::AskRule kDelAsk{true, false, {"kErrMailNotExist"}};

// The answer about one mail by its id, or the list for 0 (which names every mail).
bool answers(const trans::AnyMessage& m, std::uint32_t id, const MailBoxData::AskRule& rule) {
  // For a take of mail 7, both an update and a delete of mail 7 match, while an add does not. For
  // a read the delete fails too, and for a delete nothing else will do.
  auto ofKind = [&rule](std::uint32_t setType) {
    if (rule.orDeleted && setType == c::kObjectDel) return true;
    return rule.del ? setType == c::kObjectDel : setType == c::kObjectUpdate;
  };
  // Mail 0 stands for the whole box, so a list reply of the right set type ends such a request
  // whatever mails it names, and a single-mail reply does not.
  if (id == 0) {
    const auto* r = m.as<trans::PRMailDataList>();
    return r && ofKind(r->set_type);
  }
  const auto* r = m.as<trans::PRMailData>();
  return r && r->data.mail_id == id && ofKind(r->set_type);
}

}  // namespace

// --- MailBoxMgr ---------------------------------------------------------------------

bool MailBoxMgr::judgeMailType(const trans::SUserMail* mail) {
  return !orEmpty(mail).coins.empty();
}

bool MailBoxMgr::isReaded(const trans::SUserMail* mail) {
  return device::state_has(orEmpty(mail).flag, c::kMailFlagReaded);
}

bool MailBoxMgr::isAnnexTake(const trans::SUserMail* mail) {
  return device::state_has(orEmpty(mail).flag, c::kMailFlagTake);
}

bool MailBoxMgr::judgeMailShowType(const trans::SUserMail* mail) {
  return judgeMailType(mail) && !isAnnexTake(mail);
}

bool MailBoxMgr::isReadSignShow(const trans::SUserMail* mail) {
  return !isReaded(mail) && !isAnnexTake(mail);
}

bool MailBoxMgr::isAnnexNotTake() {
  const auto& map = MailBoxData::getMailMap();
  return std::any_of(map.begin(), map.end(),
                     [](const auto& kv) { return judgeMailShowType(&kv.second); });
}

bool MailBoxMgr::isMailExist(std::uint32_t mailId) {
  const auto& map = MailBoxData::getMailMap();
  return std::any_of(map.begin(), map.end(),
                     [&](const auto& kv) { return kv.second.mail_id == mailId; });
}

bool MailBoxMgr::hasNewMail() {
  return MailBoxData::countUnReadMail() > 0;
}

void MailBoxMgr::checkReceiveMail(std::uint32_t setType, const trans::SUserMail& mail) {
  auto& events = core::eventMgr();
  const core::Value payload = core::Value::opaque(mail);
  if (setType == c::kObjectAdd) {
    auto& effect = ports::mailEffectPort();
    // The flag has to be set before the check runs, an order the port states.
    effect.setRecMail(true);
    effect.checkShowEffect();
    events.dispatch(core::EventType::addNewMail, payload);
  } else if (setType == c::kObjectUpdate) {
    events.dispatch(core::EventType::updateMail, payload);
  } else {
    // Whatever is neither an add nor an update is announced as a deletion.
    events.dispatch(core::EventType::deleteMail, payload);
  }
}

// --- MailBoxData --------------------------------------------------------------------

template <class Request>
void MailBoxData::bindAsk(const char* name, const AskRule& rule) {
  // The rule is captured by reference and the name as a pointer, so both must outlive the binding.
  // The constructor passes namespace constants and string literals, which do.
  core::command().bind(name, [this, name, &rule](const core::Command::Args& args) {
    // 0 is a valid id here and asks for every mail, so only an absent or malformed argument stops
    // the command.
    auto id = idArg(args, 0);
    if (!id) {
      core::logMgr().error(name, ": no mail id; nothing sent");
      return core::Value();
    }
    Request q;
    q.mail_id = *id;
    session().send_msg(q);
    waitFor(name, trans::AnyMessage(q).name(), *id, rule);
    return core::Value();
  });
}

MailBoxData::MailBoxData(ReplyTable& call) {
  bindAsk<trans::PQMailReaded>(kRead, kReadAsk);
  bindAsk<trans::PQMailTake>(kTake, kTakeAsk);
  bindAsk<trans::PQMailDel>(kDel, kDelAsk);
  core::command().bind(kWrite, [](const core::Command::Args& args) {
    auto target = idArg(args, 0);
    if (!target) {
      core::logMgr().error(kWrite, ": no target role; nothing sent");
      return core::Value();
    }
    trans::PQMailWrite q;
    q.target_id = *target;
    q.subject = args.size() > 1 ? args[1].stringOr("") : "";
    q.body = args.size() > 2 ? args[2].stringOr("") : "";
    q.coins = coinsArg(args, 3);
    session().send_msg(q);
    return core::Value();
  });

  // The record first, then the screens' events; then the ledger says whose answer it is
  // (a mail pushed by the server, or a late answer, ends no request).
  call.set("PRMailData", [](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRMailData>();
    if (!r) return;
    changeMap(getMailMap(), r->data.mail_id, r->set_type, r->data);
    MailBoxMgr::checkReceiveMail(r->set_type, r->data);
    core::eventMgr().dispatch(core::EventType::UserMailBoxUpdate, core::Value::opaque(r->data));
    answerWaited(m);
  });
  call.set("PRMailDataList", [](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRMailDataList>();
    if (!r) return;
    auto& map = getMailMap();
    for (const auto& mail : r->list) changeMap(map, mail.mail_id, r->set_type, mail);
    // A list of added mails raises no event. The two events sent here carry no mail, so their
    // listeners have to read the map again, which is why the whole list is patched first.
    if (r->set_type == c::kObjectUpdate) {
      core::eventMgr().dispatch(core::EventType::recvAllMail);
    } else if (r->set_type != c::kObjectAdd) {
      core::eventMgr().dispatch(core::EventType::delAllMail);
    }
    answerWaited(m);
  });

  // The handler is kept in a member because the destructor must hand the same one to
  // removeListener.
  onLogout_ =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);

  clear();
}

MailBoxData::~MailBoxData() {
  // At teardown some services may already be gone, so each one is looked up and skipped when
  // absent.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
  }
  // The timer's closure holds this, as do the bound read, take and delete commands, so none of
  // them may outlive the object.
  if (auto* timers = root->find<core::TimerMgr>()) timers->killTimer(reopenTimer_);
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : {kRead, kTake, kDel, kWrite}) cmd->unbind(name);
  }
}

std::map<std::uint32_t, trans::SUserMail>& MailBoxData::getMailMap() {
  return gameData().user.mail_map;
}

const trans::SUserMail* MailBoxData::getMailById(std::uint32_t mailId) {
  const auto& map = getMailMap();
  auto it = map.find(mailId);
  return it == map.end() ? nullptr : &it->second;
}

// Splits the mails in two groups and sorts each by itself. Mail 1 (time 100, no attachments), mail
// 2 (time 50, attachments to take) and mail 3 (time 200, no attachments) come out as 2, 3, 1. The
// map is walked by rising id and the sort is stable, so mails with equal times keep the order of
// their ids.
std::vector<trans::SUserMail> MailBoxData::sortMailList(
    const std::map<std::uint32_t, trans::SUserMail>& map) {
  std::vector<trans::SUserMail> first;
  std::vector<trans::SUserMail> second;
  for (const auto& [id, mail] : map)
    (MailBoxMgr::judgeMailShowType(&mail) ? first : second).push_back(mail);
  auto newest = [](const trans::SUserMail& a, const trans::SUserMail& b) {
    return a.deliver_time > b.deliver_time;
  };
  std::stable_sort(first.begin(), first.end(), newest);
  std::stable_sort(second.begin(), second.end(), newest);
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::vector<trans::SUserMail> MailBoxData::getMailList() {
  return sortMailList(getMailMap());
}

// A mail whose attachments were taken without reading it is not counted, since isReadSignShow
// needs both marks absent.
std::size_t MailBoxData::countUnReadMail() {
  const auto& map = getMailMap();
  return static_cast<std::size_t>(std::count_if(map.begin(), map.end(), [](const auto& kv) {
    return MailBoxMgr::isReadSignShow(&kv.second);
  }));
}

void MailBoxData::waitFor(const char* name, std::string_view kind, std::uint32_t id, const AskRule& rule) {
  auto* ledger = findWaitedRequests();
  // Without a ledger no closure would ever reopen the gate, so it is left as it stands.
  if (!ledger) return;
  touchEnabled = false;
  WaitedRequests::Request ask;
  ask.feature = kFeature;
  ask.kind = std::string(kind);
  // This must agree with answers(): a list for id 0, a single-mail reply for any other id.
  ask.replies = {id == 0 ? "PRMailDataList" : "PRMailData"};
  ask.refusals = rule.refusals;
  // The id and the rule are copied into the closure because it is used after this call has
  // returned.
  ask.takes = [id, rule](const trans::AnyMessage& m) { return answers(m, id, rule); };
  ask.timeout = kTimeout;
  ask.onReply = [this, id](WaitedRequests::Id, const trans::AnyMessage&) {
    // A single mail's row is redrawn by the panel first.
    if (id == 0) {
      reopen();
    } else {
      reopenLater();
    }
  };
  ask.onRefused = [this, name](WaitedRequests::Id, const std::string& key) {
    core::logMgr().info("mail refused:", name, key);
    reopen();
  };
  ask.onTimeout = [this, name](WaitedRequests::Id) {
    core::logMgr().info("mail unanswered:", name, "; its wait ends");
    manager::floatingTips().showError(kOverTimeText);
    reopen();
  };
  ledger->wait(std::move(ask));
}

// With two mail requests waiting, the end of one leaves the gate shut while the other is still
// counted.
void MailBoxData::reopen() {
  auto* ledger = findWaitedRequests();
  if (!ledger || ledger->count(kFeature) == 0) touchEnabled = true;
}

void MailBoxData::reopenLater() {
  auto* timers = core::Services::current().find<core::TimerMgr>();
  // With no timer service the gate opens at once instead of staying shut.
  if (!timers) return reopen();
  // Killing the former timer keeps one pending at most: answers at 0.0 s and 0.2 s open the gate
  // once, at 0.5 s.
  timers->killTimer(reopenTimer_);
  reopenTimer_ = timers->callLater(
      [this] {
        // The id is dropped as the timer fires, so that a later killTimer is not given a spent
        // one.
        reopenTimer_ = 0;
        reopen();
      },
      kReopenDelay);
}

// Resets the screen state and cancels a pending reopening; the mail map is not touched here.
void MailBoxData::clear() {
  reading_mail_id.reset();
  touchEnabled = true;
  mailOperate.clear();
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) reopenTimer_ = timers->killTimer(reopenTimer_);
}

MailBoxData& mailBoxData() {
  return core::use<MailBoxData>();
}

}  // namespace game

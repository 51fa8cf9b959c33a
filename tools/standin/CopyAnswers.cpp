/*
 * Opens a campaign copy for the role and keeps it in the user record, so that a second request
 * finds it still open. The candidates are read from copies.json at each open that needs one, and
 * the reply carries the chosen record compressed.
 */
#include "CopyAnswers.h"

#include <filesystem>

#include "core/FileUtils.h"
#include "server/JsonLoad.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

// The lowest copy of the file that the role has not cleared, or none.
std::optional<trans::SUserCopy> nextWalk(const std::string& dataDir, const trans::SUserData& user) {
  // A missing file reads as empty text and, like one that is no object, leaves no copy to open.
  auto walks = server::decodeJson(core::FileUtils::readFile(std::filesystem::path(dataDir) / "copies.json").value_or(""));
  if (!walks || !walks->isObject()) return std::nullopt;
  std::optional<trans::SUserCopy> best;
  for (const auto& [key, value] : walks->asObject()) {
    auto any = trans::AnyMessage::fromValue("SUserCopy", value);
    const auto* walk = static_cast<const trans::SUserCopy*>(any.data());
    // Skips records that do not convert, have no id or are already in the role's clear log.
    if (!walk || walk->copy_id == 0 || user.copy_log_map.count(walk->copy_id)) continue;
    // The ids are compared as numbers, because text keys would put "10" before "9". The copy into
    // best outlives any, which ends with each round.
    if (!best || walk->copy_id < best->copy_id) best = *walk;
  }
  return best;
}

}  // namespace

bool answerCopy(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, const std::string& dataDir,
                trans::SUserData& user, const std::function<void(const std::string&)>& say) {
  if (!m.as<trans::PQCopyOpen>()) return false;
  trans::PRCopyOpen r;
  // An open copy comes first: it is sent again with the error code, and no new one is chosen.
  if (user.copy.copy_id != 0) {
    r.result = static_cast<std::int32_t>(trans::err::kErrCopyExist);
    r.data = trans::zlib::compressRecord(user.copy);
    say("PQCopyOpen: copy " + std::to_string(user.copy.copy_id) + " is open; PRCopyOpen kErrCopyExist");
  } else if (auto walk = nextWalk(dataDir, user)) {
    user.copy = *walk;
    r.data = trans::zlib::compressRecord(user.copy);
    say("PQCopyOpen: PRCopyOpen copy " + std::to_string(walk->copy_id));
  } else {
    r.result = static_cast<std::int32_t>(trans::err::kErrCopyNotExist);
    say("PQCopyOpen: no copy left to open; PRCopyOpen kErrCopyNotExist");
  }
  wire.sendOrdered(r);
  return true;
}

}  // namespace standin

/*
 * Listens for the server's failed battle check; the handler sends the cached fight log first, then
 * shows the box whether or not a log was sent.
 */
#include "game/copy/err_copy.h"

#include "core/LogMgr.h"
#include "game/session/Session.h"
#include "manager/MessageBoxes.h"
#include "trans/Seq.h"
#include "trans/Zlib.h"

namespace game {

ErrCopy::ErrCopy() {
  listen({
      {"kErrFightFailure", handler([] {
         uploadFightLog();
         manager::messageBoxes().showMsgBox(kFightFailureBox);
       })},
  });
}

bool ErrCopy::uploadFightLog() {
  std::optional<std::string> text = core::logMgr().get_cache_log("fight");
  if (!text || text->empty()) return false;
  trans::seq::Stream stream = trans::seq::string_to_stream(*text);
  trans::PQFightErrorLog log;
  log.data = trans::zlib::compress(stream.bytes);
  // Set after compress: the size sent is the stream's length before packing.
  log.data.size = static_cast<std::uint32_t>(trans::seq::stream_length(stream));
  return session().send_msg(log);
}

}  // namespace game

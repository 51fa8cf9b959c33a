/*
 * Reports a caught failure as a line on the "error" channel, or straight to stderr when there is
 * no current Services root or it holds no LogMgr.
 */
#include "core/Protected.h"

#include <cstdio>
#include <string>

#include "core/LogMgr.h"
#include "core/Services.h"

namespace core {

void logProtectedFailure(std::string_view context, std::string_view what) {
  Services* root = Services::currentOrNull();
  LogMgr* log = root ? root->find<LogMgr>() : nullptr;
  if (log) {
    log->error(std::string(context), "failed:", std::string(what));
  } else {
    std::fprintf(stderr, "[error] %.*s failed: %.*s\n", static_cast<int>(context.size()),
                 context.data(), static_cast<int>(what.size()), what.data());
  }
}

}  // namespace core

#pragma once
// The server's refusal as the client gets it over the in-memory link: an error code, which
// names no request. A key the protocol does not know fails the test instead of sending 0.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/net/MemoryLink.h"
#include "trans/Registry.h"
#include "trans/gen/Records.h"

namespace testing_support {

inline void deliverRefusal(net::MemoryLink& link, std::string_view key) {
  trans::PRSystemErrCode e;
  e.err_no = trans::findErr(key).value_or(0);
  ASSERT_NE(e.err_no, 0u) << "no error key " << key;
  link.deliver(e);
}

}  // namespace testing_support

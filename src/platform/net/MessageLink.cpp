/*
 * Looks up the shared link in the services and tells the two connection notices from other
 * messages.
 */
#include "platform/net/MessageLink.h"

#include "core/Services.h"
#include "trans/gen/Records.h"

namespace net {

MessageLink& messageLink() {
  return core::use<MessageLink>();
}

bool isConnectionNotice(const trans::AnyMessage& message) {
  return message.is<trans::PRSystemNetConnected>() || message.is<trans::PRSystemNetDisconnected>();
}

}  // namespace net

#include "platform/net/MessageLink.h"

#include "core/Services.h"

namespace net {

MessageLink& messageLink() {
  return core::use<MessageLink>();
}

}  // namespace net

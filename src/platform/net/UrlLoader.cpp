/*
 * Gives callers the UrlLoader that core::use finds, by reference.
 */
#include "platform/net/UrlLoader.h"

#include "core/Services.h"

namespace net {

UrlLoader& urlLoader() {
  return core::use<UrlLoader>();
}

}  // namespace net

/*
 * Resolves the picker and notice ports through core::port, so callers depend on the interfaces
 * alone.
 */
#include "core/Services.h"
#include "game/chat/ports/ChatNotices.h"
#include "game/chat/ports/ChatPickers.h"

namespace game::ports {

ChatPickerPort& chatPickerPort() { return core::port<ChatPickerPort>(); }
ChatNoticePort& chatNoticePort() { return core::port<ChatNoticePort>(); }

}  // namespace game::ports

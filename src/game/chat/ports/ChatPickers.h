#pragma once
// The chat window's side pickers: the emoticon picker and the attachment picker. The chat
// feature provides both; the default offers none, so their buttons open nothing.
#include "core/DefaultUse.h"
#include "platform/engine/Node.h"

namespace game::ports {

class ChatPickerPort {
 public:
  virtual ~ChatPickerPort() = default;
  virtual engine::NodePtr newEmoticonPicker() { GC_DEFAULT(); return nullptr; }
  virtual engine::NodePtr newAttachmentPicker() { GC_DEFAULT(); return nullptr; }
};

ChatPickerPort& chatPickerPort();

}  // namespace game::ports

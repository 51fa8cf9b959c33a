/*
 * Builds a record by name; a known name with a non-object value still yields its defaults, not an
 * empty message.
 */
#include "trans/AnyMessage.h"

namespace trans {

AnyMessage AnyMessage::fromValue(std::string_view name, const core::Value& value) {
  const RecordInfo* info = findRecord(name);
  if (!info) return {};
  AnyMessage m(*info);
  if (value.isObject()) info->fromValue(value, m.data_);
  return m;
}

}  // namespace trans

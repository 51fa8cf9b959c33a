/*
 * Converts loose outside values to field types and stores field values in keyed objects, for the
 * templates that walk a record's fields; a value of an unsuitable kind becomes 0 or empty text.
 */
#include "trans/Record.h"

namespace trans::wire {

std::int64_t looseInt(const core::Value& v) {
  if (v.isNumber()) return v.asInt();
  if (v.isBool()) return v.asBool() ? 1 : 0;
  if (v.isString()) {
    // Text that does not parse falls through to the 0 below, as nil, an array or an object does.
    auto n = core::parseDecimal(v.asString());
    if (n) return n->asInt();
  }
  return 0;
}

double looseReal(const core::Value& v) {
  if (v.isNumber()) return v.asNumber();
  if (v.isBool()) return v.asBool() ? 1 : 0;
  if (v.isString()) {
    auto n = core::parseDecimal(v.asString());
    if (n) return n->asNumber();
  }
  return 0;
}

void looseText(const core::Value& v, std::string& out) {
  if (v.isString()) {
    out = v.asString();
  } else if (v.isNumber()) {
    out = v.toText();
  } else {
    // A boolean lands here too: true reads as 1 for a number field but as empty text.
    out.clear();
  }
}

void setInt(core::Object& o, std::string_view name, std::int64_t v) {
  o.emplace(std::string(name), core::Value(static_cast<long long>(v)));
}

void setReal(core::Object& o, std::string_view name, double v) {
  o.emplace(std::string(name), core::Value(v));
}

void setText(core::Object& o, std::string_view name, const std::string& v) {
  o.emplace(std::string(name), core::Value(v));
}

void setValue(core::Object& o, std::string_view name, core::Value&& v) {
  o.emplace(std::string(name), std::move(v));
}

}  // namespace trans::wire

#pragma once
// table2json: the JSON text of a record, as chat attachments carry heroes, totems and
// equipment sets between clients.
//
// A list gives "[...]" in index order, a keyed record "{...}" in key order; an empty
// record of either kind gives "{}", which is what every client has always written for
// it. Entries whose value has no JSON form (nil, engine objects) are left out. Texts
// and keys are escaped so the result is always valid JSON: quote, backslash and every
// control character (\n, \t, ... and \u00XX for the rest). Non-finite numbers are
// written as null. Records nested deeper than kMaxJsonDepth are written as null and
// logged, so no value can exhaust the stack.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/Value.h"

namespace core {

inline constexpr int kMaxJsonDepth = 256;

// How deep a JSON document read from outside may nest (the outermost list or object is
// level 1), as the message and layout readers allow.
inline constexpr int kMaxReadDepth = 64;

// The argument must be a record (list or keyed record); anything else is a programming
// error and throws AssertionFailure.
std::string table2json(const Value& record);

// safeDecodeJson: the JSON text as a value (objects, arrays, numbers, texts, booleans;
// null as nil), or nothing when the text does not decode or nests deeper than
// kMaxReadDepth.
std::optional<Value> safeDecodeJson(std::string_view text);

// Appends the JSON string literal of the text (quotes included).
void appendJsonString(std::string& out, std::string_view text);

// The dynamic value of a parsed JSON document; nothing when it nests deeper than
// kMaxReadDepth (the value type's own copies and destructor recurse, so a deeper tree is
// refused before any of it is built). Numbers: whole numbers that fit 64 bits stay
// whole, larger ones become reals.
std::optional<Value> valueFromJson(const nlohmann::json& doc);

}  // namespace core

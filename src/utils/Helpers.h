#pragma once
// General helpers that the whole client calls by name: reward triples from design-data
// texts, the guarded copy of known settings, rich-text tag helpers, path helpers, small
// list helpers and a few text and date helpers.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"

namespace core {

// A reward triple as the design tables write it ("3%1001%50"); the generated S3UInt32
// of the message catalogue converts from it.
struct Triple {
  std::uint32_t cate = 0;
  std::uint32_t objid = 0;
  std::uint32_t val = 0;
  friend bool operator==(const Triple&, const Triple&) = default;
};

// The first place where three runs of ASCII letters or digits stand joined by single
// "%" gives cate, objid and val, each read by toMyNumber; a text without such a place
// gives three zeros. A member that is no whole number in the uint32 range (a word,
// 1e10) reads as 0 and is logged on "error".
Triple toS3UInt32(std::string_view text);

// For every key of the source that the target already holds a value for, the target
// takes the source's value; keys the target lacks are skipped. Lists pair up by
// position. A nil source (or one of another kind than the target) changes nothing.
void copyToSource(Value& target, const Value& source);

// table.empty: true when the record holds no entry (nil and non-records hold none).
bool tableEmpty(const Value& record);
// table.find: true when some entry of the record equals the value.
bool tableFind(const Value& record, const Value& value);

// "[font=" + name + "]".
std::string fontNameString(std::string_view styleName);
// The text with every tag removed: each "[" through the next "]". An unclosed "[" stays.
std::string filterDesc(std::string_view text);
// A name with a bracketed addition: the text before the first balanced "(...)" group and
// the text inside it; without such a group, the whole text and nothing.
std::pair<std::string, std::optional<std::string>> splitName(std::string_view text);

// string.findLastFolder: the path without its last component, the final "/" kept
// ("a/b/c.png" gives "a/b/"); a path without "/" gives "".
std::string findLastFolder(std::string_view path);
// The updated-resource path: writable directory + "res/" + path. Nothing for an absent
// path, and nothing (with an error line) for one that would climb out of that tree.
std::optional<std::string> getResFilename(std::optional<std::string_view> path);

// table.indexOfKey: the first position (counting from 1, starting at `first`) whose
// element's field under `key` equals `value`, or -1. The use-length flag picks between
// the list's length and its largest whole-number key as the end; for our dense lists
// both are its size.
int indexOfKey(const Array& list, std::string_view key, const Value& value, int first = 1,
               bool useLength = false);

// Turns "&amp;", "&quot;", "&#039;", "&lt;" and "&gt;" back into their characters, in one
// pass (so "&amp;lt;" gives "&lt;", not "<").
std::string htmlspecialcharsDecode(std::string_view text);

// string.indexOf / string.lastIndexOf: position counting from 1 of the first or last
// plain occurrence of the separator; 0 when absent or when the separator is empty.
std::size_t indexOf(std::string_view text, std::string_view separator);
std::size_t lastIndexOf(std::string_view text, std::string_view separator);

// findKeyInList: the position (from 1) holding the value, or 0.
template <class T>
std::size_t findKeyInList(const std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin()) + 1;
}
// removeInList: removes the first element holding the value and returns it.
template <class T>
std::optional<T> removeInList(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return std::nullopt;
  T removed = std::move(*it);
  list.erase(it);
  return removed;
}
// addInList: appends the value unless the list already holds it; true when appended.
template <class T>
bool addInList(std::vector<T>& list, const T& value) {
  if (std::find(list.begin(), list.end(), value) != list.end()) return false;
  list.push_back(value);
  return true;
}

// Older record helpers.

// Fills every key of the defaults that the record lacks (holds nil for) with the default's
// value; keys the record holds stay. A record that is nil becomes a keyed record first.
Value& fillDefaults(Value& record, const Value& defaults);
// A copy of a configuration entry with one field set to the value.
Value copyWithField(const Value& entry, std::string_view field, Value value);
// A copy of the first record with every entry of the second laid over it.
Value mergedCopy(const Value& first, const Value& second);
// The value at a dotted path ("a.b.c") in the record, or at the same path in the
// fallback when the record has none there; nil when neither has it.
Value lookupPath(const Value& record, std::string_view path, const Value& fallback = Value());
// A key unique enough for the run: the device clock's seconds followed by a fraction
// drawn from the general random source.
std::string uniqueKey();

// Older text and date helpers.

// The first n characters, where every byte above 128 starts a 3-byte character (the
// common Chinese case); a character cut by the end of the text is kept whole as far as
// it goes.
std::string subChineseText(std::string_view text, std::size_t n);
// The file name with its extension replaced ("a/b.png", "jpg" gives "a/b.jpg"); a name
// without extension gets one.
std::string replaceExtension(std::string_view fileName, std::string_view extension);
// Plain split that drops a final empty piece ("a,b," gives a and b). An empty delimiter
// is a programming error: AssertionFailure "bad delimiter".
std::vector<std::string> splitDropLastEmpty(std::string_view text, std::string_view delimiter);
// Form encoding: "&", "=", "+", "%" and control characters as "%" and two upper-case
// hex digits, a blank as "+"; every other byte stays.
std::string formEncode(std::string_view text);
// string.urlencode: every line feed as CR LF, then every byte but ASCII letters, digits,
// ".", "-" and a blank as "%" and two upper-case hex digits, then every blank as "+".
std::string urlencode(std::string_view text);
// string.urldecode: "+" to a blank, "%" and two hex digits to that byte (a "%" without
// two hex digits stays as it is), then CR LF to a line feed.
std::string urldecode(std::string_view text);
// A device-local timestamp of "year-month-day hour:minute:second", or nothing when the
// text does not have that form or names no real date and time.
std::optional<std::int64_t> timestampFromText(std::string_view text);
// Chat-style time: "%H:%M" for today, "昨天 %H:%M" for yesterday, "%Y-%m-%d %H:%M"
// otherwise, by the device clock's calendar.
std::string chatTimeText(std::int64_t timestamp);

}  // namespace core

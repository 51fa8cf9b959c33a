#pragma once
// Arguments of the feature commands as the command bus hands them over: numbers, and pairs
// and triples given as {first, second} / {cate, objid, val} objects or as arrays, lists of
// records given as they are or as arrays of objects.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Command.h"
#include "trans/Record.h"
#include "trans/gen/Records.h"

namespace game::command_args {

inline std::uint32_t u32(const core::Value& v, std::uint32_t fallback = 0) {
  if (!v.isNumber()) return fallback;
  return static_cast<std::uint32_t>(std::clamp<double>(v.asNumber(), 0, 4294967295.0));
}

inline const core::Value& at(const core::Command::Args& a, std::size_t i) {
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}

inline std::optional<trans::S2UInt32> pairOf(const core::Value& v) {
  if (v.isObject() && v.get("first").isNumber() && v.get("second").isNumber())
    return trans::S2UInt32{u32(v.get("first")), u32(v.get("second"))};
  if (v.isArray() && v.size() == 2 && v.at(0).isNumber() && v.at(1).isNumber())
    return trans::S2UInt32{u32(v.at(0)), u32(v.at(1))};
  return std::nullopt;
}

inline std::optional<trans::S3UInt32> tripleOf(const core::Value& v) {
  if (v.isObject() && v.get("cate").isNumber() && v.get("objid").isNumber() && v.get("val").isNumber())
    return trans::S3UInt32{u32(v.get("cate")), u32(v.get("objid")), u32(v.get("val"))};
  if (v.isArray() && v.size() == 3 && v.at(0).isNumber() && v.at(1).isNumber() && v.at(2).isNumber())
    return trans::S3UInt32{u32(v.at(0)), u32(v.at(1)), u32(v.at(2))};
  return std::nullopt;
}

// The records of a list handed over as it is, or of an array (its non-objects skipped).
template <class T>
std::vector<T> recordsOf(const core::Value& v) {
  std::vector<T> out;
  if (const auto* l = v.opaqueAs<std::vector<T>>()) return *l;
  for (std::size_t i = 0; v.isArray() && i < v.size(); ++i)
    if (v.at(i).isObject()) out.push_back(trans::fromValue<T>(v.at(i)));
  return out;
}

}  // namespace game::command_args

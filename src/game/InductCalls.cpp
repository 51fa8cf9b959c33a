/*
 * Keeps the tutorial's entries in five maps and answers lookups by exact name. The add methods
 * fill the maps, addFrom merges another registry in, and the const methods find an entry and run
 * its callback. A missing entry and one holding an empty function give the same neutral result
 * (false, null, nullopt or nil), so callers need no check first.
 */
#include "game/InductCalls.h"

namespace game::guide {

// Assigns through operator[], so adding the same key again replaces the earlier callback; the
// other add methods do the same.
void InductCalls::addCall(std::string owner, std::string member, std::string method, Call fn) {
  calls_[{std::move(owner), std::move(member), std::move(method)}] = std::move(fn);
}

void InductCalls::addField(std::string owner, std::string field, Field fn) {
  fields_[{std::move(owner), std::move(field)}] = std::move(fn);
}

void InductCalls::addGetter(std::string owner, std::string getter, Getter fn) {
  getters_[{std::move(owner), std::move(getter)}] = std::move(fn);
}

void InductCalls::addFlag(std::string owner, std::string field, Flag fn) {
  flags_[{std::move(owner), std::move(field)}] = std::move(fn);
}

void InductCalls::addRead(std::string name, Read fn) { reads_[std::move(name)] = std::move(fn); }

// Map insert skips keys already present, so entries added before the merge win, and a later add
// call still replaces a merged one.
void InductCalls::addFrom(const InductCalls& other) {
  calls_.insert(other.calls_.begin(), other.calls_.end());
  fields_.insert(other.fields_.begin(), other.fields_.end());
  getters_.insert(other.getters_.begin(), other.getters_.end());
  flags_.insert(other.flags_.begin(), other.flags_.end());
  reads_.insert(other.reads_.begin(), other.reads_.end());
}

core::Value InductCalls::read(std::string_view name, const Args& args) const {
  auto it = reads_.find(name);
  if (it == reads_.end() || !it->second) return core::Value();
  return it->second(args);
}

std::optional<bool> InductCalls::flag(std::string_view owner, std::string_view field) const {
  // The pair and tuple maps compare owned strings, so a lookup builds them from the views; only
  // reads_ can search by view directly.
  auto it = flags_.find({std::string(owner), std::string(field)});
  if (it == flags_.end() || !it->second) return std::nullopt;
  return it->second();
}

bool InductCalls::call(std::string_view owner, std::string_view member, std::string_view method,
                       const Args& args) const {
  auto it = calls_.find({std::string(owner), std::string(member), std::string(method)});
  if (it == calls_.end() || !it->second) return false;
  it->second(args);
  return true;
}

// Tests the key alone: an entry with an empty function counts here, though call() returns false
// for it.
bool InductCalls::hasCall(std::string_view owner, std::string_view member, std::string_view method) const {
  return calls_.count({std::string(owner), std::string(member), std::string(method)}) != 0;
}

bool InductCalls::hasField(std::string_view owner, std::string_view field) const {
  return fields_.count({std::string(owner), std::string(field)}) != 0;
}

bool InductCalls::hasGetter(std::string_view owner, std::string_view getter) const {
  return getters_.count({std::string(owner), std::string(getter)}) != 0;
}

bool InductCalls::set(std::string_view owner, std::string_view field, const core::Value& value) const {
  auto it = fields_.find({std::string(owner), std::string(field)});
  if (it == fields_.end() || !it->second) return false;
  it->second(value);
  return true;
}

engine::NodePtr InductCalls::get(std::string_view owner, std::string_view getter, const Args& args) const {
  auto it = getters_.find({std::string(owner), std::string(getter)});
  if (it == getters_.end() || !it->second) return nullptr;
  return it->second(args);
}

}  // namespace game::guide

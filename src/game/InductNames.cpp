/*
 * Builds the table of names the tutorial data may use and answers queries on it. The add methods
 * pass each text through keep() and store views of the result in sets or lists, which the query
 * methods then search by exact match. Queries accept views of any text, since views compare by
 * content. The one shared table is filled inside inductNames() and is const afterwards.
 */
#include "game/InductNames.h"


namespace game::guide {

// Set nodes never move, so a view of a stored string holds as long as the table does; a repeated
// text yields the string already there. Nothing may be erased from texts_, and every view put in a
// table must come from here, or it could dangle once the caller's text goes.
InductNames::sv InductNames::keep(sv text) { return *texts_.emplace(text).first; }

void InductNames::addWindow(sv window) { windows_.insert(keep(window)); }

void InductNames::addControl(sv window, sv path) {
  addWindow(window);
  controls_.insert({keep(window), keep(path)});
}

// Leaves windows_ alone, unlike addControl: isWindow() knows the window only if it is declared
// separately.
void InductNames::addWindowGetter(sv window, sv getter, sv params, sv path) {
  windowGetters_.emplace_back(keep(window), keep(getter), Getter{keep(params), keep(path)});
}

void InductNames::addRootGetter(sv root, sv getter) { rootGetters_.insert({keep(root), keep(getter)}); }

void InductNames::addRootPath(sv root, sv getter, sv path) { rootPaths_.insert({keep(root), keep(getter), keep(path)}); }

void InductNames::addWindowCall(sv window, sv member, sv method, sv params) {
  windowCalls_.push_back({keep(window), keep(member), keep(method), keep(params)});
}

void InductNames::addObjectCall(sv owner, sv member, sv method, sv params) {
  objectCalls_.push_back({keep(owner), keep(member), keep(method), keep(params)});
}

void InductNames::addField(sv owner, sv field, sv params) { fields_.emplace_back(keep(owner), keep(field), keep(params)); }

void InductNames::addClosable(sv window) { closable_.insert(keep(window)); }

void InductNames::addOpenable(sv window, sv style) { openable_.insert({keep(window), keep(style)}); }

void InductNames::addValueField(sv name) { valueFields_.insert(keep(name)); }

void InductNames::addConstant(sv name, double value) { constants_.emplace_back(keep(name), value); }

bool InductNames::isWindow(sv window) const { return windows_.count(window) != 0; }

bool InductNames::isControl(sv window, sv path) const { return controls_.count({window, path}) != 0; }

std::optional<std::string_view> InductNames::windowGetterParams(sv window, sv getter) const {
  for (const auto& [w, g, d] : windowGetters_) {
    // The first match in declaration order wins, so a second declaration of the same pair has no
    // effect.
    if (w == window && g == getter) return d.params;
  }
  return std::nullopt;
}

bool InductNames::isWindowGetterPath(sv window, sv getter, sv path) const {
  // An empty path means the node itself and passes even for an undeclared getter. For a getter
  // declared with path "a/b", "" and "a/b" pass while "a" fails.
  if (path.empty()) return true;
  for (const auto& [w, g, d] : windowGetters_) {
    if (w == window && g == getter) return !d.path.empty() && d.path == path;
  }
  return false;
}

bool InductNames::isRootGetter(sv root, sv getter) const { return rootGetters_.count({root, getter}) != 0; }

bool InductNames::isRootPath(sv root, sv getter, sv path) const { return rootPaths_.count({root, getter, path}) != 0; }

namespace {

std::optional<std::string_view> callParams(const std::vector<InductNames::WindowCall>& list, std::string_view owner,
                                           std::string_view member, std::string_view method) {
  for (const auto& c : list) {
    if (c.window == owner && c.member == member && c.method == method) return c.params;
  }
  // nullopt means undeclared; a call declared without parameters returns an empty view instead, so
  // test has_value(), not the length.
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> InductNames::windowCallParams(sv window, sv member, sv method) const {
  return callParams(windowCalls_, window, member, method);
}

std::optional<std::string_view> InductNames::objectCallParams(sv owner, sv member, sv method) const {
  return callParams(objectCalls_, owner, member, method);
}

std::optional<std::string_view> InductNames::fieldParams(sv owner, sv field) const {
  for (const auto& [o, f, p] : fields_) {
    if (o == owner && f == field) return p;
  }
  return std::nullopt;
}

bool InductNames::isClosable(sv window) const { return closable_.count(window) != 0; }

bool InductNames::isOpenable(sv window, sv style) const { return openable_.count({window, style}) != 0; }

bool InductNames::isValueField(sv name) const { return valueFields_.count(name) != 0; }

std::optional<double> InductNames::constant(sv name) const {
  for (const auto& [n, v] : constants_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

const InductNames& inductNames() {
  // The constructor of the derived type fills the table before it becomes const. A declaring
  // function must not call inductNames(), as that would re-enter the static's own initialization.
  struct Declared final : InductNames {
    Declared() { declareInductNames(*this); }
  };
  static const Declared names;
  return names;
}

}  // namespace game::guide

/*
 * Answers name queries by passing a table-specific find function and the id to one shared
 * template, nameOf, which holds the checks for a missing store, row or name. The four methods
 * differ only in the table they search. designLookup() returns the lookup installed on the current
 * service root, adding the default one when the root has none.
 */
#include "ui/ports/DesignLookup.h"

#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"

namespace ui {

namespace {

// The row's name, when the store is loaded and has the row.
template <class Find>
std::optional<std::string> nameOf(Find find, std::uint32_t id) {
  // The store is checked before find runs, so a lookup made before the design tables exist gives
  // none.
  if (!core::Services::current().find<server::StaticDataMgr>()) return std::nullopt;
  auto row = find(static_cast<double>(id));
  if (!row || !row->name) return std::nullopt;
  return *row->name;
}

}  // namespace

std::optional<std::string> DefaultDesignLookup::itemName(std::uint32_t id) const {
  return nameOf(server::findItem, id);
}

std::optional<std::string> DefaultDesignLookup::soldierName(std::uint32_t id) const {
  return nameOf(server::findSoldier, id);
}

std::optional<std::string> DefaultDesignLookup::totemName(std::uint32_t id) const {
  return nameOf(server::findTotem, id);
}

std::optional<std::string> DefaultDesignLookup::templeGlyphName(std::uint32_t id) const {
  return nameOf(server::findTempleGlyph, id);
}

DesignLookup& designLookup() {
  core::Services& root = core::Services::current();
  if (DesignLookup* d = root.find<DesignLookup>()) return *d;
  return root.install<DesignLookup>(std::make_unique<DefaultDesignLookup>());
}

}  // namespace ui

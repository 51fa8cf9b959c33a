#pragma once
// DesignLookup (port): the few design-table reads of the UI toolkit, the display names
// of items, heroes, totems and temple runes by id. DefaultDesignLookup reads the
// design-table store of the root; without a store, or without the row, the answer is
// none. A test or a tool installs its own.
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class DesignLookup {
 public:
  virtual ~DesignLookup() = default;
  virtual std::optional<std::string> itemName(std::uint32_t id) const = 0;
  virtual std::optional<std::string> soldierName(std::uint32_t id) const = 0;
  virtual std::optional<std::string> totemName(std::uint32_t id) const = 0;
  virtual std::optional<std::string> templeGlyphName(std::uint32_t id) const = 0;
};

class DefaultDesignLookup final : public DesignLookup {
 public:
  std::optional<std::string> itemName(std::uint32_t id) const override;
  std::optional<std::string> soldierName(std::uint32_t id) const override;
  std::optional<std::string> totemName(std::uint32_t id) const override;
  std::optional<std::string> templeGlyphName(std::uint32_t id) const override;
};

// The root's lookup; DefaultDesignLookup is installed on first use when none is.
DesignLookup& designLookup();

}  // namespace ui

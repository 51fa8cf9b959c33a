#pragma once
// The returning account's road into the city while no opening sequence is built: the
// main scene is pushed, and shown for a campaign at or past copy 3000; a campaign below
// it goes to the campaign map. The real opening replaces this default.
#include <cstdint>

#include "game/player/ports/Neighbours.h"

namespace game::city {

inline constexpr std::uint32_t kCityCopy = 3000;

// The open copy, or the highest passed copy when none is open.
std::uint32_t openingCopyId();

class CityOpening final : public game::ports::OpeningPort {
 public:
  void initialize() override;
};

}  // namespace game::city

#pragma once
// QualityData: name, text colour and glyph attribute count of a quality grade; 0 (no
// quality) and anything outside 0..5 show as white.
#include <string>

#include "platform/engine/Geometry.h"

namespace game::QualityData {

std::string getName(int quality);
engine::Color3B getColor(int quality);
int getMaxArr(int quality);

}  // namespace game::QualityData

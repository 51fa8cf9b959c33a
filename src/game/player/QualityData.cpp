#include "game/player/QualityData.h"

#include <array>

#include "ui/ports/ItemData.h"

namespace game::QualityData {

namespace {
// The colours are the toolkit's (ui::getQualityColor), kept in one place.
struct Grade {
  const char* name;
  int maxArr;
};
constexpr std::array<Grade, 6> kGrades{{
    {"白色", 0}, {"白色", 0}, {"绿色", 2}, {"蓝色", 3}, {"紫色", 3}, {"橙色", 4},
}};
const Grade& grade(int q) { return kGrades[q >= 0 && q <= 5 ? q : 0]; }
}  // namespace

std::string getName(int quality) { return grade(quality).name; }
engine::Color3B getColor(int quality) { return ui::getQualityColor(quality); }
int getMaxArr(int quality) { return grade(quality).maxArr; }

}  // namespace game::QualityData

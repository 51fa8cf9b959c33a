// The world tree's names for the tutorial: the map's first material point and its press
// (the entry itself is registered with the material tab, in TreeFeature.cpp).
#include <string>

#include "game/InductEntry.h"
#include "game/tree/TreeNames.h"

namespace game {

void declareTreeInduct(guide::InductNames& names) {
  const std::string tab = "mainUI.resCollectUI";
  const std::string point = tab + "." + std::string(tree::kMaterialPointNames[0]);
  names.addRootPath(guide::InductNames::kSceneRoot, "", point);
  names.addObjectCall("scene", point, tree::kPointPress, "");
}

}  // namespace game

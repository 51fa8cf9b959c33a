#pragma once
// The floating texts of the account windows: red errors through the message layer's
// floating tips, success (yellow) and green texts through the tips manager, or the
// effects neighbour where no tips manager runs.
#include <string>

namespace game {

void showErrorTip(const std::string& text);
void showSuccessTip(const std::string& text);
void showGreenTip(const std::string& text);

}  // namespace game

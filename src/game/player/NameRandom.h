#pragma once
// NameRandom: random team names from the three lists of name parts in "cbm/name.json"
// (members "1", "2" and "3", arrays of strings), one part of each in that order. The file
// is read once, on the first draw. A name needs a part of every list: without the file, or
// with a list missing, empty or of another shape, every draw is empty. Draws that the word
// filter refuses are drawn again, at most kMaxDraws times in all; when every one of them is
// refused the result is empty, so a list of banned parts never hangs the roll.
#include <array>
#include <string>
#include <vector>

namespace game {

class NameRandom {
 public:
  static constexpr const char* kFile = "cbm/name.json";
  static constexpr int kMaxDraws = 50;

  // Reads the file (again); a malformed file logs on "error" and leaves the lists empty.
  void init();
  // One draw without the filter; empty when a list has no part.
  std::string doGetRandomName();
  // A draw the word filter accepts, or empty (see above).
  std::string getRandomName();

  bool hasInit = false;
  // `NameRandom.json`: the three part lists as read.
  std::array<std::vector<std::string>, 3> json;
};

NameRandom& nameRandom();

}  // namespace game

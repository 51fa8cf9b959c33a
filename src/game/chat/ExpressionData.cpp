/*
 * Holds the fixed emoticon table and answers lookups in it by code number or by key. The picker's
 * codes come from getShowList, and changeString later turns those same codes into tags that carry
 * the key. From a key, getNum and getFrameList lead to the image names of the animation. The pick
 * allowance is separate state, spent by canAdd and refilled by resetCount.
 */
#include "game/chat/ExpressionData.h"

#include <array>

#include <fmt/format.h>

namespace game {

namespace {

struct Emoticon {
  std::string_view key;
  std::string_view frames;
};

// Code n is entry n - 1.
constexpr std::array<Emoticon, ExpressionData::kCount> kTable{{
    {"AM", "5"},  {"BIZ", "11"},  {"BS", "2"},    {"BY", "9"},   {"BZ", "3"},    {"CH", "29"},
    {"DB", "17"}, {"DK", "10"},   {"DY", "7"},    {"FD", "6"},   {"FENGD", "2"}, {"GG", "14"},
    {"GZ", "26"}, {"HANX", "7"},  {"HUAIX", "4"}, {"HX", "16"},  {"JX", "11"},   {"JE", "9"},
    {"JK", "17"}, {"JY", "8"},    {"KA", "5"},    {"KEL", "4"},  {"KKL", "12"},  {"KL", "1"},
    {"KB", "14"}, {"KU", "2"},    {"KUN", "6"},   {"KZ", "17"},  {"LH", "10"},   {"LIUH", "7"},
    {"LL", "10"}, {"NG", "4"},    {"QD", "3"},    {"QDL", "17"}, {"QQ", "2"},    {"QY", "2"},
    {"SE", "4"},  {"SHUAI", "4"}, {"SJ", "9"},    {"TP", "7"},   {"TU", "17"},   {"TX", "2"},
    {"WX", "4"},  {"XU", "10"},   {"YUN", "7"},   {"YW", "14"},  {"ZJ", "2"},    {"ZM", "21"},
}};

}  // namespace

std::vector<std::string> ExpressionData::getShowList() {
  std::vector<std::string> out;
  // The closing blank is part of the code: changeString leaves a number without it as typed.
  for (int n = 1; n <= kCount; ++n) out.push_back("#" + std::to_string(n) + " ");
  return out;
}

std::optional<std::string> ExpressionData::getValuebyKey(int n) {
  if (n < 1 || n > kCount) return std::nullopt;
  return std::string(kTable[static_cast<std::size_t>(n - 1)].key);
}

std::optional<std::string> ExpressionData::getNum(std::string_view key) const {
  for (const Emoticon& e : kTable) {
    if (e.key == key) return std::string(e.frames);
  }
  return std::nullopt;
}

// The map keeps its nodes in place, so a returned reference stays valid while other keys are
// added. "AM" with 5 frames gives "AM/01.png" to "AM/05.png"; an unknown key is stored with an
// empty list.
const std::vector<std::string>& ExpressionData::getFrameList(const std::string& key) {
  if (auto it = frameMap.find(key); it != frameMap.end()) return it->second;
  std::vector<std::string> frames;
  if (auto num = getNum(key)) {
    const int count = std::stoi(*num);
    for (int i = 1; i <= count; ++i) frames.push_back(fmt::format("{}/{:02d}.png", key, i));
  }
  return frameMap.emplace(key, std::move(frames)).first->second;
}

std::string ExpressionData::changeString(std::string_view text) {
  // One pass: "#" + 1 to 48 + " " becomes the tag; anything else stays as typed. Tags hold
  // no "#", so this matches replacing the codes one number after the other.
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '#') {
      std::size_t j = i + 1;
      int n = 0;
      // At most two digits are read, so in "#480 " the scan stops at the last 0, finds no blank
      // there and leaves the text alone.
      while (j < text.size() && j - i <= 2 && text[j] >= '0' && text[j] <= '9') {
        n = n * 10 + (text[j] - '0');
        ++j;
      }
      // "#12 " passes and becomes "[exp=GG]", while "#0 ", "#49 " and the zero-led "#05 " stay as
      // typed.
      if (j > i + 1 && j < text.size() && text[j] == ' ' && n >= 1 && n <= kCount &&
          !(j - i == 3 && text[i + 1] == '0')) {
        out += "[exp=";
        out += kTable[static_cast<std::size_t>(n - 1)].key;
        out += "]";
        i = j + 1;
        continue;
      }
    }
    // After a failed match only the "#" is copied and the scan goes on right behind it, so "##1 "
    // still yields "#[exp=AM]".
    out += text[i];
    ++i;
  }
  return out;
}

// A true answer has already spent one pick, so call it once per emoticon added.
bool ExpressionData::canAdd() {
  if (left_ <= 0) return false;
  --left_;
  return true;
}

}  // namespace game

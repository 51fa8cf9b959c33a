#include "ui/ports/ExpressionData.h"

#include <array>
#include <utility>

#include "core/Services.h"

namespace ui {

namespace {

struct Emoticon {
  std::string_view key;
  std::string_view frames;
};

// In code order (code 1 is "AM"); the chat model keeps the codes themselves.
constexpr std::array<Emoticon, 48> kEmoticons{{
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

std::optional<std::string> DefaultExpressionData::getNum(std::string_view key) const {
  for (const Emoticon& e : kEmoticons) {
    if (e.key == key) return std::string(e.frames);
  }
  return std::nullopt;
}

ExpressionData& expressionData() {
  core::Services& root = core::Services::current();
  if (ExpressionData* e = root.find<ExpressionData>()) return *e;
  return root.install<ExpressionData>(std::make_unique<DefaultExpressionData>());
}

}  // namespace ui

/*
 * Turns chat data into values a view can apply directly: rich-text markup, row and bubble sizes,
 * bar percentages, pool numbers and jump choices. The functions keep no state of their own; the
 * header memory and the dot animation's value and counter belong to the caller, who must pass the
 * same ones again on the next call. Names, message texts and link names are escaped before they
 * are joined to markup, so typed tags show as plain characters. In the sizing functions r is a
 * ratio to one full bubble width, so above 1 it means more than one line.
 */
#include "game/chat/view/ChatViewRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/chat/ExpressionData.h"
#include "ui/RichText.h"
#include "utils/Helpers.h"
#include "utils/StringTools.h"

namespace game::chat_view {

namespace {

std::string font(std::string_view style) { return core::fontNameString(style); }

// Outside text: literal inside markup, only its emoticon codes become tags.
std::string literal(std::string_view text) { return ExpressionData::changeString(ui::RichTextUtil::escape(text)); }

}  // namespace

bool isInstructor(std::uint32_t purview) { return purview == kBackInstructor; }

// The first call for a message settles isshow, and later calls repeat that answer, so a redrawn
// row keeps or lacks its header as before. Undecided messages are compared with the last header
// shown: after 12:05, another 12:05 gets none and 12:06 gets one. A memory of 0:00 counts as no
// header yet.
bool decideHeader(HeaderMemory& memory, std::optional<bool>& isshow, int hour, int minute) {
  bool show = false;
  if (isshow) {
    show = *isshow;
  } else {
    show = (memory.hour == 0 && memory.minute == 0) || memory.hour != hour || memory.minute != minute;
  }
  if (show) {
    memory = {hour, minute};
    if (!isshow) isshow = true;
  } else {
    isshow = false;
  }
  return show;
}

std::string headerText(int hour, int minute) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hour, minute);
  return buf;
}

std::string nameLine(bool own, bool voice, std::uint32_t purview, std::uint32_t level, std::string_view name) {
  const std::string mine = font("CHAT_1_3");
  const std::string side = own ? mine : font("CHAT_1_1");
  std::string prefix = side;
  // The side style is written again after the badge so that level and name carry it. On a voice
  // row the badge itself follows CHAT_1_3, even for another player's message.
  if (isInstructor(purview)) prefix = voice ? mine + " " + kBadge + side : side + kBadge + side;
  return prefix + "lv " + std::to_string(level) + " " + ui::RichTextUtil::escape(name);
}

std::string linkStyle(int colour) {
  switch (colour) {
    case 1: return "CHAT_1_10";
    case 2: return "CHAT_1_6";
    case 3: return "CHAT_1_7";
    case 4: return "CHAT_1_8";
    case 5: return "CHAT_1_9";
    default: return "CHAT_1_4";
  }
}

std::string textMarkup(std::string_view text, const std::optional<ChatLink>& link) {
  std::string out = font("CHAT_1_2") + "{}" + literal(text);
  if (link && !link->name.empty()) {
    out += font(linkStyle(link->colour)) + " 【" + ui::RichTextUtil::escape(link->name) + "】";
  }
  return out;
}

std::string transcriptMarkup(std::string_view text) { return font("CHAT_1_5") + "{}" + ui::RichTextUtil::escape(text); }

std::string measuredText(std::string_view text, const std::optional<ChatLink>& link) {
  if (link && !link->name.empty()) return std::string(text) + "【】 " + link->name;
  const auto close = text.find(']');
  // With no closing bracket, or with the first one ending the text, the text is returned
  // unchanged.
  if (close == std::string_view::npos || close + 1 >= text.size()) return std::string(text);
  std::string out;
  int depth = 0;
  for (char ch : text) {
    if (ch == '[') {
      if (depth++ == 0) out += "一1";
    } else if (ch == ']' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      out += ch;
    }
  }
  return out;
}

// Rounds up to whole lines, then maps them to a height multiple: 1.2 gives 1.5, 2.5 gives 2, and
// 3.1 or more stays at 3.
double heightFactor(double r) {
  const double n = std::ceil(r);
  if (n == 2) return 1.5;
  if (n == 3) return 2;
  if (n > 3) return 3;
  return 1;
}

Size2 bubbleSize(bool own, double r, Size2 base) {
  const double k = heightFactor(r);
  if (own) {
    double w = base.width * r;
    if (r <= 0.1) w = base.width * 0.11;
    if (r > 1) w = base.width;
    return {w, base.height * k};
  }
  // From here down r is below 1, so the height factor is 1 and the last return can leave it out.
  if (r >= 1) return {base.width, base.height * k};
  if (r <= 0.08) return {base.width * 0.11, base.height * k};
  return {base.width * (r + 0.01), base.height};
}

std::optional<Size2> textRowSize(double r, Size2 viewBase) {
  if (r <= 1) return std::nullopt;
  return Size2{viewBase.width, viewBase.height * r * 0.6};
}

std::optional<Size2> voiceRowSize(double r, Size2 viewBase) {
  if (r <= 1.5) return std::nullopt;
  double f = 0.6;
  if (r > 2 && r < 3) f = 0.5;
  if (r > 3) f = 0.4;
  return Size2{viewBase.width, viewBase.height * r * f};
}

double viewLift(double r, double baseHeight) { return baseHeight * (r - 1) * 0.1; }

// Three seconds give 80, and the cap of 100 is already reached at five.
double voiceBarPercent(double seconds) {
  if (seconds <= 2) return 50;
  if (seconds >= 7) return 100;
  return std::min(100.0, 50 + 10 * seconds);
}

// Falls as the message gets longer: 3 seconds give 44, 5 give 22, and 7 or more give 0.
double voiceMarkShift(double seconds) {
  if (seconds <= 2) return 110;
  if (seconds >= 7) return 0;
  return 110 * (70 - 10 * seconds) / 100;
}

int volumeBars(double level) {
  if (!(level > 0)) return 0;  // silence, below 0 and NaN alike
  if (level <= 10) return 1;
  if (level < 30) return 2;
  return 3;  // 30 and louder
}

int dotStep(int& value, int& counter) {
  // Taken before the step, so a change shows on the next call. Values 0 and 4 are the blank phase
  // and return 0; after 4 the cycle restarts at 1.
  const int shown = value >= 1 && value <= 3 ? value : 0;
  if (--counter <= 0) {
    ++value;
    counter = kDotFrames;
  }
  if (value > 4) {
    value = 1;
    counter = kDotFrames;
  }
  return shown;
}

std::string stripPrefix(std::uint32_t purview, int channel) {
  // Tested before the channel, so an instructor gets the badge in place of the channel name.
  if (isInstructor(purview)) return font("CHAT_0") + kBadge;
  if (channel == 1) return font("CHAT_0") + "(世界)";
  if (channel == 3) return font("CHAT_1") + "(公会)";
  return "";
}

std::string stripQualityStyle(int quality) {
  switch (quality) {
    case 1: return "CHAT_3";
    case 2: return "CHAT_10";
    case 3: return "CHAT_11";
    case 4: return "CHAT_12";
    default: return "CHAT_9";
  }
}

std::string stripTextMarkup(std::string_view prefix, std::string_view name, std::string_view text,
                            const std::optional<ChatLink>& link) {
  std::string out = std::string(prefix) + font("CHAT_2") + " " + ui::RichTextUtil::escape(name) + ": " +
                    font("CHAT_3") + literal(text);
  if (link && !link->name.empty()) {
    out += font(stripQualityStyle(link->colour)) + " 【" + ui::RichTextUtil::escape(link->name) + "】";
  }
  return out;
}

// The transcript is only escaped, so unlike typed text its emoticon codes stay as characters.
std::string stripVoiceMarkup(std::string_view prefix, std::string_view name, std::string_view text) {
  return std::string(prefix) + font("CHAT_2") + ui::RichTextUtil::escape(name) + ":" + font("CHAT_4") +
         "\u3000\u3000\u3000\u3000\u3000" + ui::RichTextUtil::escape(text);
}

// Fills as time runs out: with a limit of 60, 31 left gives 50 and 0 left gives 100. The added 2
// keeps the divisor above zero for a limit of 0.
double gaugePercent(std::int64_t left, double limit) {
  return 100 - static_cast<double>(left) / (limit + 2) * 100;
}

int noticeLines(std::string_view text, std::string_view reference) {
  const double per = static_cast<double>(core::StringTools::len(reference));
  const double n = static_cast<double>(core::StringTools::len(text));
  // Rounds up, so 41 against a reference of 20 takes 3 lines. An empty reference gives 0 instead
  // of dividing by zero.
  return per > 0 ? static_cast<int>(std::ceil(n / per)) : 0;
}

Jump newRowJump(std::size_t rows, double percent) {
  // The row count is tested first, so with four rows or fewer the scroll place is ignored.
  if (rows <= 4) return Jump::bottom;
  if (percent <= 95) return Jump::keep;
  return Jump::top;
}

// The share of the list taken up by the added rows: 300 of 1200 gives 25.
double pageJumpPercent(double addedHeight, double totalHeight) {
  return totalHeight > 0 ? addedHeight / totalHeight * 100 : 0;
}

// Returns 0 to 3, or nothing for an unknown type, so check the result before using it as an index.
std::optional<int> poolOf(std::string_view type, std::uint32_t length) {
  if (type == "me") return length == 0 ? 0 : 1;
  if (type == "other") return length == 0 ? 2 : 3;
  return std::nullopt;
}

RedPoint mailPoint(bool hasNewMail, std::size_t unread) { return {hasNewMail, std::to_string(unread)}; }

RedPoint friendPoint(std::uint32_t awaiting) { return {awaiting > 0, std::to_string(awaiting)}; }

}  // namespace game::chat_view

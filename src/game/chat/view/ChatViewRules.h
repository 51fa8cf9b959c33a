#pragma once
// The chat views' rules as plain functions: the markup of rows and strip lines (other
// players' names and texts escaped before they enter markup), the time header, bubble and
// row sizes, the voice bar, the recording overlay's dots and bars, the strip's gauge and
// notice board, the window's scroll jumps and the red-point counts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/chat/ChatAddData.h"

namespace game::chat_view {

inline constexpr const char* kBadge = "[image=image/ui/ChatUI/chatui_zhidaoyuan.png]";
inline constexpr std::uint32_t kBackInstructor = 16;
// Reference texts whose widths the sizes are measured against.
inline constexpr const char* kBubbleRef = "一二三四五六七八九十一二三四五六七八九";
inline constexpr const char* kVoiceRef = "一二三四五六七八九十一二三";
inline constexpr const char* kNameRef = "lv 120 一二三四五六";
inline constexpr const char* kStripNoticeRef = "一二三四五六七八九十十一";
inline constexpr const char* kWindowNoticeRef = "一二三四五六七八九十十一十二十三十四";
inline constexpr double kRowFont = 18;

bool isInstructor(std::uint32_t purview);

// --- time header -------------------------------------------------------------------------
// The hour and minute of the last header shown (00:00: none yet).
struct HeaderMemory {
  int hour = 0;
  int minute = 0;
};
// Decides (once, through isshow) whether an entry of that time shows the header; a shown
// header becomes the remembered time.
bool decideHeader(HeaderMemory& memory, std::optional<bool>& isshow, int hour, int minute);
std::string headerText(int hour, int minute);  // "09:05"

// --- window rows -----------------------------------------------------------------------
std::string nameLine(bool own, bool voice, std::uint32_t purview, std::uint32_t level, std::string_view name);
// The link's style by colour step: 1..5 white, green, blue, purple, orange; else CHAT_1_4.
std::string linkStyle(int colour);
std::string textMarkup(std::string_view text, const std::optional<ChatLink>& link);
std::string transcriptMarkup(std::string_view text);
// The text whose width sizes the bubble.
std::string measuredText(std::string_view text, const std::optional<ChatLink>& link);

// Height factor by the rounded-up number of reference widths.
double heightFactor(double r);
struct Size2 {
  double width = 0;
  double height = 0;
};
Size2 bubbleSize(bool own, double r, Size2 base);
// The row's size once the text outgrows one reference (r > 1); none otherwise.
std::optional<Size2> textRowSize(double r, Size2 viewBase);
// The voice row's size for a transcript of r references (r > 1.5); none otherwise.
std::optional<Size2> voiceRowSize(double r, Size2 viewBase);
double viewLift(double r, double baseHeight);  // how far `view` moves up
double voiceBarPercent(double seconds);
double voiceMarkShift(double seconds);  // left in others' rows, right in own rows

// --- recording overlay -------------------------------------------------------------------
inline constexpr int kDotFrames = 10;
int volumeBars(double level);
// One step of the dots while the recording panel shows: the dots to show (0 to 3) before
// the step; value and the shared counter move on.
int dotStep(int& value, int& counter);

// --- strip -------------------------------------------------------------------------------
std::string stripPrefix(std::uint32_t purview, int channel);
std::string stripQualityStyle(int quality);
std::string stripTextMarkup(std::string_view prefix, std::string_view name, std::string_view text,
                            const std::optional<ChatLink>& link);
std::string stripVoiceMarkup(std::string_view prefix, std::string_view name, std::string_view text);
// The record button's fill while the world cooldown runs.
double gaugePercent(std::int64_t left, double limit);
// Lines a notice takes at the length of the reference text a line.
int noticeLines(std::string_view text, std::string_view reference);

// --- chat window ---------------------------------------------------------------------------
inline constexpr std::size_t kWindowRows = 60;
enum class Jump { bottom, keep, top };
// Where the list goes after a new row: 4 rows or fewer the bottom; a reader at 95 or
// less keeps his place (jump to 100 - percent); above it the top.
Jump newRowJump(std::size_t rows, double percent);
double pageJumpPercent(double addedHeight, double totalHeight);
// The row pool of an entry: 0 own text, 1 own voice, 2 others' text, 3 others' voice;
// none for another type.
std::optional<int> poolOf(std::string_view type, std::uint32_t length);

// --- red points ----------------------------------------------------------------------------
struct RedPoint {
  bool show = false;
  std::string text;
};
RedPoint mailPoint(bool hasNewMail, std::size_t unread);
RedPoint friendPoint(std::uint32_t awaiting);

}  // namespace game::chat_view

/*
 * Turns bracket markup into engine rows in one pass. TagScanner finds each tag and its matching
 * bracket, parseTag splits it into name and value, and Rendering acts on it with the plain text up
 * to the next tag. Rendering keeps the newest row, its y and the indent while it works, and each
 * row carries its own used width, so a later call can continue it. The last style lives outside a
 * rendering, in the RichTextUtil of the current root, because text after an emoticon takes its
 * style from there.
 */
#include "ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "ui/ScaleButton.h"
#include "ui/ports/ExpressionData.h"
#include "ui/ports/SystemUrl.h"
#include "utils/StringTools.h"

namespace ui {

using display::FontStyle;
using display::FontStylePtr;

namespace {

using core::StringTools;

constexpr double kEmoticonFrameDelay = 0.5;
// An emoticon takes up more room than its picture, which leaves a gap after it: one 50 wide uses
// 60.
constexpr double kEmoticonWidthFactor = 1.2;
constexpr int kMaxStyleSize = 1000;  // keeps a wild size from the markup a sane number

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// The result has at least one part, so callers may read parts[0] and parts.back() unchecked: an
// empty string gives one empty part, and "a,,b" gives three.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    parts.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::optional<double> parseNumber(std::string_view s) {
  s = trim(s);
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be a number, so "12px" is refused. from_chars also reads "inf" and
  // "nan", which the finite test turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// ---------------------------------------------------------------------------------------
// Finding tags. A "[" opens a tag when a matching "]" follows it; with the bracket depth
// D before each byte, that holds when the depth after it comes back down to D somewhere
// later, which the minimum of the depths from there on tells at once.

class TagScanner {
 public:
  // For "[a[b]" the depths are 0 1 1 2 2 1 and the minimums from each place on are 0 1 1 1 1 1.
  // The "[" at 0 has depth 0 but a minimum of 1 after it, so it stays open; the one at 2 has depth
  // 1 and a minimum of 1, so it closes.
  explicit TagScanner(std::string_view text) : text_(text), depth_(text.size() + 1) {
    long d = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      depth_[i] = d;
      if (text[i] == '[') ++d;
      if (text[i] == ']') --d;
    }
    // The extra slot holds the depth after the last byte; without it a tag that closes on the
    // final byte would not be found.
    depth_[text.size()] = d;
    minFrom_.assign(text.size() + 1, 0);
    long m = depth_[text.size()];
    for (std::size_t i = text.size() + 1; i-- > 0;) {
      m = std::min(m, depth_[i]);
      minFrom_[i] = m;
    }
  }

  struct Tag {
    std::size_t open = 0;   // the "["
    std::size_t close = 0;  // its "]"
  };

  // The first tag opening at or after `from`.
  std::optional<Tag> next(std::size_t from) const {
    for (std::size_t p = text_.find('[', from); p != std::string_view::npos;
         p = text_.find('[', p + 1)) {
      if (minFrom_[p + 1] > depth_[p]) continue;  // never closed
      // This walk runs only for a bracket known to close, so a text full of unmatched "[" does not
      // cost one walk for each of them.
      long d = 0;
      for (std::size_t i = p; i < text_.size(); ++i) {
        if (text_[i] == '[') ++d;
        if (text_[i] == ']' && --d == 0) return Tag{p, i};
      }
    }
    return std::nullopt;
  }

 private:
  // Only a view: the text must outlive the scanner.
  std::string_view text_;
  // Depth before each byte, plus one entry for the end of the text.
  std::vector<long> depth_;
  // Lowest depth from each place to the end of the text.
  std::vector<long> minFrom_;
};

// Both parts are views into the markup, so anything kept for later must be copied out.
struct TagParts {
  std::string_view name;
  std::string_view value;
};

// The first run of lower-case letters, and everything from the second character after it.
TagParts parseTag(std::string_view content) {
  TagParts t;
  std::size_t b = 0;
  while (b < content.size() && !(content[b] >= 'a' && content[b] <= 'z')) ++b;
  std::size_t e = b;
  while (e < content.size() && content[e] >= 'a' && content[e] <= 'z') ++e;
  t.name = content.substr(b, e - b);
  // The character after the name is skipped unchecked; a bare "br" ends with its name and keeps an
  // empty value.
  if (e < content.size()) t.value = content.substr(e + 1);
  return t;
}

// ---------------------------------------------------------------------------------------
// Styles named by tags.

FontStylePtr styleFromValue(std::string_view value, bool quiet = false) {
  // With one or two parts only the last one counts: "24" gives white at size 24, while
  // "255,0,0,24" gives red at size 24.
  std::vector<std::string_view> parts = split(value, ',');
  std::optional<double> size = parseNumber(parts.back());
  std::optional<double> r = 255, g = 255, b = 255;
  if (parts.size() >= 3) {
    r = parseNumber(parts[0]);
    g = parseNumber(parts[1]);
    b = parseNumber(parts[2]);
  }
  // One unreadable number drops the whole style in favour of ZH_1; no part of it is kept.
  if (!size || !r || !g || !b) {
    if (!quiet) core::logMgr().error("rich text: bad style value", std::string(value));
    return FontStyle::ZH_1();
  }
  // Clamping comes before rounding so that a huge value cannot overflow the int: a colour of 300
  // becomes 255, a size of 1e9 becomes 1000.
  auto whole = [](double v, int lo, int hi) {
    return static_cast<int>(
        std::lround(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi))));
  };
  return FontStyle::get(whole(*r, 0, 255), whole(*g, 0, 255), whole(*b, 0, 255),
                        whole(*size, 0, kMaxStyleSize));
}

// getFirstFont of a parsed tag; quiet, since the tag reports its own faults when it runs.
FontStylePtr firstFontOf(const std::optional<TagParts>& tag) {
  if (tag) {
    if (tag->name == "style") return styleFromValue(tag->value, true);
    // A tag of another kind has its value looked up as a style name too; when nothing matches,
    // ZH_1 decides.
    if (FontStylePtr s = FontStyle::byName(tag->value)) return s;
  }
  return FontStyle::ZH_1();
}

FontStylePtr styleFromName(std::string_view value) {
  if (FontStylePtr s = FontStyle::byName(value)) return s;
  core::logMgr().error("rich text: no font style named", std::string(value));
  return FontStyle::ZH_1();
}

// ---------------------------------------------------------------------------------------
// One rendering.

class Rendering {
 public:
  Rendering(const engine::NodePtr& container, const RichTextLayout& layout)
      : container_(container),
        row_(layout.line),
        firstRowHeight_(layout.firstRowHeight),
        width_(layout.width == 0 ? RichTextUtil::kDefaultWidth : layout.width),
        gap_(layout.rowGap.value_or(0)),
        fixed_(layout.fixedIndent),
        carried_(layout.carriedIndent),
        actions_(std::make_shared<const ButtonActions>(layout.actions.value_or(ButtonActions{}))) {
    // A continued row brings its own y unless the caller passes one. Without a row, rowY_ stays
    // empty and lastRowY is ignored.
    if (row_) rowY_ = layout.lastRowY.value_or(row_->getPositionY());
  }

  void run(std::string_view text) {
    TagScanner scanner(text);
    std::optional<TagScanner::Tag> tag = scanner.next(0);
    while (tag) {
      // Looking one tag ahead gives the end of this tag's text and lets a br size its row by what
      // follows: in "[br][style=20]hi" the new row is 20 high.
      std::optional<TagScanner::Tag> next = scanner.next(tag->close + 1);
      const std::size_t textEnd = next ? next->open : text.size();
      std::string_view content = text.substr(tag->open + 1, tag->close - tag->open - 1);
      std::string_view runText = text.substr(tag->close + 1, textEnd - tag->close - 1);
      std::optional<TagParts> nextTag;
      if (next) nextTag = parseTag(text.substr(next->open + 1, next->close - next->open - 1));
      runTag(parseTag(content), runText, nextTag);
      tag = next;
    }
  }

 private:
  // --- rows -------------------------------------------------------------------------

  // getRichText: opens a row at x below the newest one.
  void openRow(double x, double height) {
    const double base = rowY_.value_or(0);
    // y is the row's bottom edge, so the height is taken off first: from 0 with height 24 and gap
    // 4 the row sits at -28, and the next one of height 20 at -52.
    const double y = base - height - gap_;
    auto row = engine::RichTextRow::create();
    row->setAnchorPoint({0, 0});
    row->setPosition(x, y);
    row->setExtra(RichTextUtil::kInfoWidthExtra, 0.0);
    container_->addChild(row);
    row_ = row;
    rowY_ = y;
    // The height has to follow each new row, since callers read the size of the whole text from
    // it.
    container_->setContentSize({0, -y});
  }

  void ensureRow(const FontStylePtr& style) {
    // Does nothing once a row exists; the style matters only when the layout gave no first height.
    if (!row_) openRow(0, firstRowHeight_ > 0 ? firstRowHeight_ : style->fontSize);
  }

  // Returns a reference into the row's extra, so adding to it is remembered on the row itself. A
  // continued row that lacks the extra starts at 0.
  double& used() {
    double* w = row_->getExtra<double>(RichTextUtil::kInfoWidthExtra);
    if (!w) {
      row_->setExtra(RichTextUtil::kInfoWidthExtra, 0.0);
      w = row_->getExtra<double>(RichTextUtil::kInfoWidthExtra);
    }
    return *w;
  }

  // Every row ends at the rendering's width, wherever it starts.
  double remaining() { return width_ - row_->getPositionX() - used(); }

  // Picture elements count even if their width is 0, and so does width already used on a continued
  // row.
  bool rowIsEmpty() { return row_->getElements().empty() && used() <= 0; }

  // --- tags -------------------------------------------------------------------------

  // `next` is the tag that begins the rest of the text, if any.
  void runTag(const TagParts& tag, std::string_view text, const std::optional<TagParts>& next) {
    if (tag.name == "style" || tag.name == "font") {
      FontStylePtr style =
          tag.name == "style" ? styleFromValue(tag.value) : styleFromName(tag.value);
      // Stored before the text is shown and kept after this rendering ends, so an exp tag in a
      // later text can still use it.
      richTextUtil().setLastStyleTag(style);
      styledText(style, text, false);
    } else if (tag.name == "image") {
      // The text after an image tag is not passed on, and the same holds for br and btn.
      ensureRow(FontStyle::ZH_1());
      setElementSprite(tag.value);
    } else if (tag.name == "br") {
      // A break before any row adds nothing, so a leading br leaves no blank row.
      if (!row_) return;
      FontStylePtr style = firstFontOf(next);
      openRow(0, style->fontSize);
      // A break ends the hanging indent; only a fixed one goes on.
      carried_.reset();
    } else if (tag.name == "exp") {
      FontStylePtr style = richTextUtil().lastStyleTag();
      ensureRow(style ? style : FontStyle::ZH_1());
      setElementExp(tag.value);
      // With no style or font tag so far the emoticon appears without its text.
      if (style) styledText(style, text, true);
    } else if (tag.name == "btn") {
      ensureRow(FontStyle::ZH_1());
      setButton(tag.value);
    }
    // Any other tag shows nothing, its text included.
  }

  // The text after a style, font or exp tag, with its indent group.
  void styledText(const FontStylePtr& style, std::string_view rawText, bool afterEmoticon) {
    // A fixed indent wins over one carried from earlier text.
    std::optional<double> indent = fixed_ ? fixed_ : carried_;
    std::string text(rawText);
    bool group = false;
    // Only a brace at the very first character starts a group. With "{ab}cd" at size 24 the indent
    // is the width of "ab", 24, and "abcd" is shown.
    if (!text.empty() && text.front() == '{') {
      long d = 0;
      std::size_t close = std::string::npos;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') ++d;
        if (text[i] == '}' && --d == 0) {
          close = i;
          break;
        }
      }
      // Without a matching "}" the braces stay visible and the indent does not change.
      if (close != std::string::npos) {
        group = true;
        indent = fixed_ ? *fixed_
                        : StringTools::getStringWidth(std::string_view(text).substr(1, close - 1),
                                                      style->fontSize);
        // This must follow the measuring above, because close is an index into the text with its
        // braces.
        std::erase_if(text, [](char c) { return c == '{' || c == '}'; });
        // A row still at the left edge is shifted to the fixed indent, along with whatever it
        // already holds.
        if (fixed_ && row_ && row_->getPositionX() == 0) row_->setPositionX(*fixed_);
      }
    }
    // Empty text opens a row too, so a style tag directly before a picture sets that row's height.
    if (!row_) {
      openRow(fixed_ && group ? *fixed_ : 0,
              firstRowHeight_ > 0 ? firstRowHeight_ : style->fontSize);
    }
    if (!text.empty()) {
      if (afterEmoticon) {
        setLength(text, style, indent);
      } else {
        setText(text, style, indent);
      }
    }
    // Later text up to the next br wraps to the same indent.
    carried_ = indent;
  }

  // --- text ---------------------------------------------------------------------------

  // setElementLalbe: one text element in the style.
  void setElementLalbe(std::string_view text, const FontStyle& style) {
    // Adds the text without checking that it fits; callers have cut it already or accept the
    // overrun.
    row_->pushBackElement(engine::RichElement::makeText(0, style.fontColor, 255, std::string(text),
                                                        style.fontName, style.fontSize));
    used() += StringTools::getStringWidth(text, style.fontSize);
  }

  // setText: as much as fits on the row, the rest on continuation rows at the indent.
  void setText(std::string_view text, const FontStylePtr& style, std::optional<double> indent) {
    const double size = style->fontSize;
    while (!text.empty()) {
      // The cut is one more than the number of bytes that fit, and past the end when everything
      // does. At size 24 with 65 left, "abcdefgh" at 12 a letter gives 6: five letters stay, three
      // move down.
      const std::size_t cut = StringTools::cutStringForWidth(text, size, remaining());
      if (cut > text.size()) {
        setElementLalbe(text, *style);
        return;
      }
      std::size_t fit = cut - 1;
      if (fit == 0 && rowIsEmpty()) {
        // A row narrower than one character still takes one, or wrapping never ends.
        fit = std::clamp<std::size_t>(StringTools::charLength(static_cast<unsigned char>(text[0])),
                                      1, text.size());
        // Returning here avoids opening an empty row after the last character.
        if (fit == text.size()) {
          setElementLalbe(text, *style);
          return;
        }
      }
      if (fit > 0) setElementLalbe(text.substr(0, fit), *style);
      text.remove_prefix(fit);
      // The new row starts empty, so the next pass takes at least one character and the loop ends.
      // If nothing fitted on a partly filled row, the text moves down whole.
      openRow(indent.value_or(0), size);
    }
  }

  // setLength: the text after an emoticon stays on the row when a wide character and a
  // blank still fit there, however long it is.
  void setLength(std::string_view text, const FontStylePtr& style, std::optional<double> indent) {
    // The probe is four bytes, three for the character and one for the blank. At size 24 it needs
    // 24 + 12 = 36.
    static constexpr std::string_view kProbe = "一 ";
    const std::size_t cut = StringTools::cutStringForWidth(kProbe, style->fontSize, remaining());
    if (cut > kProbe.size()) {
      setElementLalbe(text, *style);
      return;
    }
    // On an empty row, for instance after a refused emoticon, there is nothing to stay beside, so
    // normal wrapping applies.
    if (rowIsEmpty()) {
      setText(text, style, indent);
      return;
    }
    if (cut == 4) {  // only the wide character fits
      // The first three bytes, cut between whole characters.
      std::string head = StringTools::subByteString(text, 3);
      if (!head.empty()) setElementLalbe(head, *style);
      text.remove_prefix(head.size());
      // A text used up by the head must not leave an empty row behind.
      if (text.empty()) return;
    }
    openRow(indent.value_or(0), style->fontSize);
    setText(text, style, indent);
  }

  // --- pictures -----------------------------------------------------------------------

  void appendNode(const engine::NodePtr& node, double width) {
    // The remaining width is not consulted, so a picture stays on the current row even when it
    // passes the edge.
    row_->pushBackElement(engine::RichElement::makeCustom(0, engine::Color3B::white(), 255, node));
    used() += width;
  }

  // setElementSprite: a picture from the package's image folders.
  void setElementSprite(std::string_view rawPath) {
    std::string_view path = trim(rawPath);
    // The check runs before any file is opened; a refused path is logged and leaves the row as it
    // was.
    if (!RichTextUtil::isPackageImage(path)) {
      core::logMgr().error("rich text: image refused, not in the image folders:",
                           std::string(rawPath));
      return;
    }
    auto sprite = engine::Sprite::create(std::string(path));
    appendNode(sprite, sprite->getContentSize().width);
  }

  // setElementExp: a still or looping emoticon of the table's frame count.
  void setElementExp(std::string_view key) {
    std::optional<std::string> num = expressionData().getNum(key);
    // A key missing from the table is skipped without a log entry.
    if (!num) return;
    std::optional<double> count = parseNumber(*num);
    // The count drives the loop below, so it must be a whole number from 1 to 999; "2.5" is
    // refused.
    if (!count || *count < 1 || *count > 999 || *count != std::floor(*count)) {
      core::logMgr().error("rich text: bad emoticon frame count", std::string(key), *num);
      return;
    }
    engine::SpriteFrameCache& cache = engine::director().getSpriteFrameCache();
    std::vector<engine::SpriteFramePtr> frames;
    for (int i = 1; i <= static_cast<int>(*count); ++i) {
      // Numbers are padded to two digits: key/01.png, key/10.png, key/100.png.
      std::string name = std::string(key) + "/" + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
      if (auto f = cache.getSpriteFrameByName(name)) {
        frames.push_back(std::move(f));
      } else if (i == 1) {
        // The first frame is required, which guarantees that frames.front() exists below. Later
        // gaps are skipped and just shorten the loop.
        core::logMgr().error("rich text: emoticon has no frame", name);
        return;
      }
    }
    auto sprite = engine::Sprite::createWithSpriteFrame(frames.front());
    if (frames.size() > 1) {
      auto animation = engine::Animation::create(frames, kEmoticonFrameDelay);
      sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
    appendNode(sprite, kEmoticonWidthFactor * frames.front()->getOriginalSize().width);
  }

  // setButton: a reserved place in the row and a pressable picture over it.
  void setButton(std::string_view value) {
    std::vector<std::string_view> parts = split(value, ',');
    std::string_view image = trim(parts[0]);
    if (!RichTextUtil::isPackageImage(image)) {
      core::logMgr().error("rich text: button image refused, not in the image folders:",
                           std::string(parts[0]));
      return;
    }
    // The hidden copy is a row element, so it makes the layout hold the space; the visible button
    // is a child of the row and takes no space by itself.
    auto reserve = engine::Sprite::create(std::string(image));
    reserve->setVisible(false);
    row_->pushBackElement(
        engine::RichElement::makeCustom(0, engine::Color3B::white(), 255, reserve));

    auto button = engine::Sprite::create(std::string(image));

    std::function<void()> release;
    // Exactly four parts mean an address in the last one. Otherwise the third part is the action
    // name, empty when there are fewer.
    if (parts.size() == 4) {
      release = [address = std::string(trim(parts[3]))] { openWebAddress(address); };
    } else {
      std::string name(parts.size() >= 3 ? trim(parts[2]) : std::string_view());
      // The map is shared and the name copied, because a press comes long after the Rendering and
      // the markup views are gone. The lookup happens at the press, so an unknown name is logged
      // only then.
      release = [actions = actions_, name] {
        auto it = actions->find(name);
        if (it == actions->end() || !it->second) {
          core::logMgr().error("rich text: no button action named", name);
          return;
        }
        it->second();
      };
    }
    // Set before the director check, so the release can be run through the extra even in a
    // headless rendering.
    button->setExtra(RichTextUtil::kReleaseExtra, release);
    // Touches need the engine's dispatcher; a headless rendering keeps the picture only.
    if (engine::Director::current()) {
      createScaleButton(button);
      addTouchEnded(button, [release](const display::TouchArgs&) { release(); });
    }
    button->setAnchorPoint({0, 0});
    // Read before the width is added below, so the button lands on its reserved place, 5 further
    // right.
    button->setPosition(used() + 5, 0);
    row_->addChild(button, 5);
    used() += button->getContentSize().width;
  }

  engine::NodePtr container_;
  // The newest row, or null until something needs one.
  std::shared_ptr<engine::RichTextRow> row_;
  // Bottom edge of the newest row; the next row hangs from it.
  std::optional<double> rowY_;
  double firstRowHeight_;
  // Right edge measured from the container's origin, so an indented row has less room.
  double width_;
  double gap_;
  std::optional<double> fixed_;
  std::optional<double> carried_;
  // Shared with the button closures, which outlive this object.
  std::shared_ptr<const ButtonActions> actions_;
};

}  // namespace

void RichTextUtil::DisposeRichText(std::string_view text, const engine::NodePtr& container,
                                   RichTextLayout layout) {
  core::gcAssert(container != nullptr, "DisposeRichText: no container");
  if (text.empty()) return;
  // The object lasts only for this call; the rows, their extras, the button closures and the last
  // style remain.
  Rendering(container, layout).run(text);
}

FontStylePtr RichTextUtil::getFirstFont(std::string_view text) {
  std::optional<TagParts> first;
  // Takes the first tag wherever it stands, even after plain text; a text without tags gives ZH_1.
  if (std::optional<TagScanner::Tag> tag = TagScanner(text).next(0)) {
    first = parseTag(text.substr(tag->open + 1, tag->close - tag->open - 1));
  }
  return firstFontOf(first);
}

std::string RichTextUtil::escape(std::string_view text, bool braces) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough for UTF-8, where these ASCII values do not occur inside a longer
  // character.
  for (char c : text) {
    switch (c) {
      case '[':
        out += "［";
        break;
      case ']':
        out += "］";
        break;
      case '{':
        // With braces off they stay as they are, so such a text can still set an indent.
        if (braces) {
          out += "｛";
        } else {
          out += c;
        }
        break;
      case '}':
        if (braces) {
          out += "｝";
        } else {
          out += c;
        }
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool RichTextUtil::isPackageImage(std::string_view path) {
  static constexpr std::string_view kRoot = "image/";
  // The bare folder "image/" is refused too, since a name must follow.
  if (path.size() <= kRoot.size() || path.substr(0, kRoot.size()) != kRoot) return false;
  for (char ch : path) {
    // Unsigned, so that bytes of non-ASCII names do not turn negative and fail the control
    // character test.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || ch == '\\' || ch == ':') return false;
  }
  for (std::string_view segment : split(path, '/')) {
    // Whole segments are compared: "image/../a.png", "image//a.png" and "image/a/" fail, while
    // "image/a..b.png" passes.
    if (segment.empty() || segment == "." || segment == "..") return false;
  }
  return true;
}

double RichTextUtil::infoWidth(engine::Node& row) {
  double* w = row.getExtra<double>(kInfoWidthExtra);
  // A row without the extra reads as 0 and, unlike in used(), is not given one.
  return w ? *w : 0;
}

RichTextUtil& richTextUtil() {
  core::Services& root = core::Services::current();
  // Kept per root, so a new root starts with no last style.
  if (RichTextUtil* r = root.find<RichTextUtil>()) return *r;
  return root.emplace<RichTextUtil>();
}

}  // namespace ui

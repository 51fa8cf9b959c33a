#pragma once
// RichTextUtil: renders the client's bracket markup into rows of styled text, pictures,
// animated emoticons and buttons, wrapped to a width and stacked downward in a
// container node.
//
// Markup: a run of tags in square brackets, each followed by plain text up to the next
// tag. Brackets nest when balanced, so a tag ends at its matching "]"; a "[" without a
// match is plain text. The tag's name is its first run of lower-case letters and its
// value what follows the "=" after the name:
//   [style=r,g,b,size]  text in that colour and size (one or two parts: white, the last
//                       part the size)
//   [font=NAME]         text in the named FontStyle
//   [image=PATH]        a picture (only from the package's "image/" folders)
//   [br]                a new row
//   [exp=KEY]           an emoticon; the text after it keeps the last style tag's style
//   [btn=IMG,LABEL,ACTION] / [btn=IMG,LABEL,X,ADDRESS]
//                       a pressable picture that runs the rendering's own action, or
//                       opens an http(s) address
// Text before the first tag is not shown. A "{...}" group at the very start of the text
// after a style, font or exp tag sets a hanging indent (the group's measured width, or
// the fixed indent) and every brace of that text is dropped.
//
// Rows are engine RichTextRows anchored at their bottom-left corner, added downward from
// the container's origin (negative y); each keeps the width used so far as the extra
// "infoWidth", and the container's height follows the newest row's bottom. Widths are
// the string estimates of core::StringTools (full size for characters of three bytes or
// more, half otherwise); every row ends at the rendering's width, and a row takes at
// least one character however narrow it is.
//
// Text from outside (other players, server notices, mail) goes through escape() before
// it is put into markup.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/FontStyle.h"
#include "platform/engine/Node.h"
#include "platform/engine/RichTextRow.h"

namespace ui {

// Button actions by name; each rendering keeps the map it was given for its own buttons.
using ButtonActions = std::map<std::string, std::function<void()>, std::less<>>;

struct RichTextLayout {
  std::shared_ptr<engine::RichTextRow> line;  // the row to continue; none starts a first row
  double firstRowHeight = 0;                  // 0: the first style's font size
  double width = 0;                           // 0: RichTextUtil::kDefaultWidth
  std::optional<double> rowGap;               // extra space above every row (0)
  std::optional<double> fixedIndent;          // continuation rows start here (0 included)
  std::optional<double> carriedIndent;        // the renderer's own state between calls
  std::optional<double> lastRowY;             // y of the newest row, with `line`
  std::optional<ButtonActions> actions;       // for this rendering's btn tags
};

class RichTextUtil {
 public:
  static constexpr double kDefaultWidth = 1500;
  // Name of the node extra (std::function<void()>) that a button runs when released.
  static constexpr const char* kReleaseExtra = "onRelease";
  static constexpr const char* kInfoWidthExtra = "infoWidth";

  // Renders the markup into the container; the first row of a rendering hangs from the
  // container's origin (or continues layout.line), so callers empty the container first.
  // An empty text adds nothing.
  static void DisposeRichText(std::string_view text, const engine::NodePtr& container,
                              RichTextLayout layout = {});

  // The style named by the tag at the start of a text: a style tag's own style, the
  // FontStyle named by another tag's value, else ZH_1.
  static display::FontStylePtr getFirstFont(std::string_view text);
  static int getTextSize(const display::FontStylePtr& style) {
    return style ? style->fontSize : 18;
  }

  // Makes outside text safe to put into markup: brackets (and, unless told otherwise,
  // braces) become their full-width forms, so the text can open no tag and set no
  // indent.
  static std::string escape(std::string_view text, bool braces = true);
  // A relative path under "image/" that climbs nowhere.
  static bool isPackageImage(std::string_view path);
  // The width a row has used so far.
  static double infoWidth(engine::Node& row);

  // The style set by the most recent style or font tag of any rendering (none at start);
  // the text after an emoticon is shown in it.
  const display::FontStylePtr& lastStyleTag() const { return lastStyle_; }
  void setLastStyleTag(display::FontStylePtr style) { lastStyle_ = std::move(style); }

 private:
  display::FontStylePtr lastStyle_;
};

// The current root's renderer state, made there on first use.
RichTextUtil& richTextUtil();

}  // namespace ui

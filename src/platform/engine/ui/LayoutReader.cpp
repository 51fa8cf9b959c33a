/*
 * Turns a JSON document into a tree of widgets and finds nodes in such a tree by name, tag or
 * dotted path. The text is parsed and its top level checked, the sprite sheets it lists are
 * loaded, and then Reader builds the tree depth first from "root". Reader holds one error for the
 * whole document: property readers carry on after a fault, but build() checks for it and returns
 * null, so a caller gets a full tree or nothing. The lookups share layoutChildren() as their view
 * of a node's children.
 */
#include "platform/engine/ui/LayoutReader.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/PageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"

namespace engine::ui {

namespace {

using json = nlohmann::json;

// Does nothing when there are no services or no log manager, so reading a layout does not depend
// on logging being set up.
void logError(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b, c);
}

// An empty file counts as unreadable: the text is the only result looked at, so the two cases are
// not told apart here.
std::optional<std::string> readFile(const std::string& path) {
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  if (!files) return std::nullopt;
  std::string text = files->getStringFromFile(path);
  if (text.empty()) return std::nullopt;
  return text;
}

// Reads one node's members; the first fault stops the whole file.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // The error text doubles as the failed state. fail() puts ": " into it, so a recorded fault
  // can't be taken for none, even with empty arguments.
  bool failed() const { return !error_.empty(); }
  void report() const { logError("LayoutReader:", source_, error_); }

  // Keeps the first fault and drops later ones. Callers can therefore report a general fault after
  // a precise one without hiding it, and can go on reading after a failure.
  void fail(const std::string& where, const std::string& why) {
    if (error_.empty()) error_ = where + ": " + why;
  }

  // --- typed members (absent: false, nothing read; wrong: a fault) -------------------
  bool number(const json& j, const char* key, const std::string& at, double& out) {
    // A missing key returns false without a fault, and the caller's setter is then skipped,
    // leaving the widget's default. Whole numbers are accepted too: 3 is read as 3.0.
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_number()) return wrong(at, key, "a number");
    out = it->get<double>();
    return true;
  }
  // The value is read as 64 bits and checked before it is narrowed, so 3000000000 is a fault and
  // does not wrap round. The parser treats 3.0 as a float, so it is refused as well.
  bool integer(const json& j, const char* key, const std::string& at, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<int>::min() ||
        it->get<std::int64_t>() > std::numeric_limits<int>::max())
      return wrong(at, key, "a whole number");
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
  }
  // Takes only JSON true and false; 0 and 1 are faults.
  bool boolean(const json& j, const char* key, const std::string& at, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) return wrong(at, key, "true or false");
    out = it->get<bool>();
    return true;
  }
  // An empty text counts as present: the result is true and the caller's setter runs with "".
  bool text(const json& j, const char* key, const std::string& at, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string()) return wrong(at, key, "a text");
    out = it->get<std::string>();
    return true;
  }
  // The list must have exactly n entries. The numbers before a bad entry are already in out when
  // this fails, so out may be used only when the result is true.
  bool numbers(const json& j, const char* key, const std::string& at, std::size_t n, double* out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_array() || it->size() != n)
      return wrong(at, key, "a list of " + std::to_string(n) + " numbers");
    for (std::size_t i = 0; i < n; ++i) {
      if (!(*it)[i].is_number())
        return wrong(at, key, "a list of " + std::to_string(n) + " numbers");
      out[i] = (*it)[i].get<double>();
    }
    return true;
  }
  // Reads into a local pair first, so out keeps its old value when the list is missing or wrong.
  bool vec2(const json& j, const char* key, const std::string& at, Vec2& out) {
    double v[2];
    if (!numbers(j, key, at, 2, v)) return false;
    out = {v[0], v[1]};
    return true;
  }
  // Zero sides pass; only negative ones are a fault.
  bool size(const json& j, const char* key, const std::string& at, Size& out) {
    double v[2];
    if (!numbers(j, key, at, 2, v)) return false;
    if (v[0] < 0 || v[1] < 0) return wrong(at, key, "a size of no negative side");
    out = {v[0], v[1]};
    return true;
  }
  // The four numbers go to Rect in the order written, with no check on their sign.
  bool rect(const json& j, const char* key, const std::string& at, Rect& out) {
    double v[4];
    if (!numbers(j, key, at, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  // integer() has already refused fractions and texts, which leaves only the range to check before
  // the cast.
  bool byte(const json& j, const char* key, const std::string& at, std::uint8_t& out) {
    int v = 0;
    if (!integer(j, key, at, v)) return false;
    if (v < 0 || v > 255) return wrong(at, key, "a whole number from 0 to 255");
    out = static_cast<std::uint8_t>(v);
    return true;
  }
  // [r, g, b] or [r, g, b, a]
  bool color(const json& j, const char* key, const std::string& at, Color4B& out,
             bool alphaAllowed) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    std::string what =
        alphaAllowed ? "[r, g, b] or [r, g, b, a] from 0 to 255" : "[r, g, b] from 0 to 255";
    if (!it->is_array() || it->size() < 3 || it->size() > (alphaAllowed ? 4u : 3u))
      return wrong(at, key, what);
    // The alpha starts at 255, so [10, 20, 30] is read as an opaque colour and a fourth entry
    // replaces it.
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      if (!c.is_number_integer() || c.get<std::int64_t>() < 0 || c.get<std::int64_t>() > 255)
        return wrong(at, key, what);
      v[i] = static_cast<int>(c.get<std::int64_t>());
    }
    out = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
           static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
    return true;
  }
  // A list of four is a fault here and not a colour with its alpha dropped, because alpha is not
  // allowed in the call.
  bool color3(const json& j, const char* key, const std::string& at, Color3B& out) {
    Color4B c;
    if (!color(j, key, at, c, false)) return false;
    out = c.rgb();
    return true;
  }
  // A frame name, or {"file": path} / {"frame": name}.
  bool image(const json& j, const char* key, const std::string& at, ImageSource& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    // The short form names a sprite frame; a file path needs the object form.
    if (it->is_string()) {
      out = {it->get<std::string>(), TextureResType::kPlist};
      return true;
    }
    // The object must have exactly one member, so one with both "file" and "frame" is a fault and
    // neither has to win.
    if (it->is_object() && it->size() == 1) {
      if (auto f = it->find("file"); f != it->end() && f->is_string()) {
        out = {f->get<std::string>(), TextureResType::kLocal};
        return true;
      }
      if (auto f = it->find("frame"); f != it->end() && f->is_string()) {
        out = {f->get<std::string>(), TextureResType::kPlist};
        return true;
      }
    }
    return wrong(at, key, "a frame name, {\"file\": path} or {\"frame\": name}");
  }
  // Maps a text to a value through a table of names. The match is exact, case included, and out is
  // left alone when the name is unknown.
  template <class E>
  bool choice(const json& j, const char* key, const std::string& at,
              const std::map<std::string, E, std::less<>>& names, E& out) {
    std::string s;
    if (!text(j, key, at, s)) return false;
    auto it = names.find(s);
    if (it == names.end()) {
      // The message lists the allowed names in the map's sorted order, for example "one of
      // absolute, horizontal, vertical".
      std::string all;
      for (const auto& [name, value] : names) all += (all.empty() ? "" : ", ") + name;
      return wrong(at, key, "one of " + all);
    }
    out = it->second;
    return true;
  }

  // --- the tree ---------------------------------------------------------------------
  WidgetPtr build(const json& j, const std::string& at, int depth) {
    // Builds one node and, by recursion, everything under it. A null result means that a fault is
    // recorded, so each caller just passes the null up and the partly built widgets are released
    // on the way.
    if (failed()) return nullptr;
    if (!j.is_object()) {
      fail(at, "a node must be an object");
      return nullptr;
    }
    // The root is at depth 1, so a tree of exactly kMaxDepth levels passes. The check comes before
    // the children are visited and so bounds the recursion.
    if (depth > LayoutReader::kMaxDepth) {
      fail(at, "the tree is deeper than " + std::to_string(LayoutReader::kMaxDepth));
      return nullptr;
    }
    // Counts over the whole tree and not per parent, since one Reader serves all the calls.
    // Exactly kMaxNodes nodes pass.
    if (++nodes_ > LayoutReader::kMaxNodes) {
      fail(at, "the tree has more than " + std::to_string(LayoutReader::kMaxNodes) + " nodes");
      return nullptr;
    }
    std::string kind;
    // When "class" is present but not a text, text() has already recorded that, and the "missing"
    // message below is dropped as the second fault.
    if (!text(j, "class", at, kind)) {
      fail(at, "\"class\" is missing");
      return nullptr;
    }
    WidgetPtr w = make(kind);
    if (!w) {
      fail(at, "unknown class \"" + kind + "\"");
      return nullptr;
    }
    // The kind's own properties go first, so the shared ones, such as "size" and "color", are
    // applied after its images and texts have been loaded.
    kindProperties(*w, j, at);
    commonProperties(*w, j, at);
    // The property methods don't stop at a fault, so this is where a widget with a wrong value is
    // given up, before any of its children are built.
    if (failed()) return nullptr;
    auto kids = j.find("children");
    // A node without "children" is a leaf, which is no fault.
    if (kids == j.end()) return w;
    if (!kids->is_array()) {
      fail(at, "\"children\" must be a list of nodes");
      return nullptr;
    }
    // A page view takes its children as pages through addPage() and not as plain children, which
    // is why each one must be a Layout.
    auto* pages = dynamic_cast<PageView*>(w.get());
    for (std::size_t i = 0; i < kids->size(); ++i) {
      // The path grows with the depth and ends up in the error text, as in
      // root.children[2].children[0], so that the faulty node can be found.
      std::string childAt = at + ".children[" + std::to_string(i) + "]";
      // The child comes back complete with its own subtree. Its size, margin and gravity are thus
      // already set when a linear layout places it on being added.
      WidgetPtr c = build((*kids)[i], childAt, depth + 1);
      if (!c) return nullptr;
      if (pages) {
        auto page = std::dynamic_pointer_cast<Layout>(c);
        if (!page) {
          fail(childAt, "a page view's children must be layouts");
          return nullptr;
        }
        pages->addPage(page);
      } else {
        // Passes on the order the child got from its own "zOrder", or its default.
        w->addChild(c, c->getLocalZOrder());
      }
    }
    // Read only after the pages have been added, because the index refers to them. A negative
    // index is ignored without a fault, while one that is not a whole number fails the node at the
    // return below.
    if (pages) {
      int current = 0;
      if (integer(j, "currentPage", at, current) && current >= 0)
        pages->setCurrentPageIndex(static_cast<std::size_t>(current));
    }
    return failed() ? nullptr : w;
  }

 private:
  // Returns false so that a typed reader can record the fault and leave in one statement.
  bool wrong(const std::string& at, const char* key, const std::string& what) {
    fail(at, std::string("\"") + key + "\" must be " + what);
    return false;
  }

  // The table is built once, on first use, and each call of a maker gives a new widget. An unknown
  // name gives null, which build() turns into a fault. A new class needs an entry here, and a
  // branch in kindProperties() if it has keys of its own.
  static WidgetPtr make(const std::string& kind) {
    static const std::map<std::string, std::function<WidgetPtr()>, std::less<>> kMakers = {
        {"Widget", [] { return Widget::create(); }},
        {"Layout", [] { return Layout::create(); }},
        {"ImageView", [] { return ImageView::create(); }},
        {"Button", [] { return Button::create(); }},
        {"Text", [] { return Text::create(); }},
        {"TextAtlas", [] { return TextAtlas::create(); }},
        {"LoadingBar", [] { return LoadingBar::create(); }},
        {"ScrollView", [] { return ScrollView::create(); }},
        {"PageView", [] { return PageView::create(); }},
        {"Slider", [] { return Slider::create(); }},
        {"EditBox", [] { return EditBox::create({}); }},
    };
    auto it = kMakers.find(kind);
    return it == kMakers.end() ? nullptr : it->second();
  }

  // Reads the keys that widgets of all kinds share. The locals are scratch space used again from
  // key to key, so each may be read only when its reader has returned true; otherwise it may hold
  // the value of an earlier key.
  void commonProperties(Widget& w, const json& j, const std::string& at) {
    std::string s;
    int i = 0;
    double d = 0;
    bool b = false;
    Vec2 v;
    Size size;
    std::uint8_t o = 0;
    Color3B c;
    if (text(j, "name", at, s)) w.setName(s);
    if (integer(j, "tag", at, i)) w.setTag(i);
    if (vec2(j, "anchor", at, v)) w.setAnchorPoint(v);
    if (this->size(j, "size", at, size)) w.setContentSize(size);
    if (vec2(j, "position", at, v)) w.setPosition(v);
    // A single number scales both axes alike, and a pair scales them apart: 2 doubles both, while
    // [2, 1] doubles only the width.
    if (auto it = j.find("scale"); it != j.end()) {
      if (it->is_number()) {
        w.setScale(it->get<double>());
      } else if (vec2(j, "scale", at, v)) {
        w.setScale(v.x, v.y);
      } else {
        wrong(at, "scale", "a number or a list of 2 numbers");
      }
    }
    if (number(j, "rotation", at, d)) w.setRotation(d);
    if (boolean(j, "visible", at, b)) w.setVisible(b);
    if (byte(j, "opacity", at, o)) w.setOpacity(o);
    if (color3(j, "color", at, c)) w.setColor(c);
    if (integer(j, "zOrder", at, i)) w.setLocalZOrder(i);
    if (boolean(j, "touchEnabled", at, b)) w.setTouchEnabled(b);
    if (boolean(j, "swallowTouches", at, b)) w.setSwallowTouches(b);
    if (boolean(j, "propagateTouches", at, b)) w.setPropagateTouchEvents(b);
    if (boolean(j, "enabled", at, b)) w.setEnabled(b);
    if (boolean(j, "bright", at, b)) w.setBright(b);
    double m[4];
    // All four margins must be given; a shorter list is a fault, not a partial margin.
    if (numbers(j, "margin", at, 4, m)) w.setLayoutMargin({m[0], m[1], m[2], m[3]});
    // Which names have an effect depends on the parent. A vertical layout acts on "right" and
    // "centerHorizontal" and puts the others at the left; a horizontal one acts on "bottom" and
    // "centerVertical" and puts the others at the top.
    static const std::map<std::string, LinearGravity, std::less<>> kGravity = {
        {"none", LinearGravity::kNone},
        {"left", LinearGravity::kLeft},
        {"top", LinearGravity::kTop},
        {"right", LinearGravity::kRight},
        {"bottom", LinearGravity::kBottom},
        {"centerVertical", LinearGravity::kCenterVertical},
        {"centerHorizontal", LinearGravity::kCenterHorizontal},
    };
    LinearGravity g{};
    if (choice(j, "gravity", at, kGravity, g)) w.setLayoutGravity(g);
  }

  // The order of the tests matters: a ScrollView is also a Layout, so testing for Layout first
  // would skip its scroll keys. A plain Widget matches no branch and has only the common
  // properties.
  void kindProperties(Widget& w, const json& j, const std::string& at) {
    if (auto* x = dynamic_cast<ScrollView*>(&w)) {
      layoutProperties(*x, j, at);
      scrollProperties(*x, j, at);
    } else if (auto* l = dynamic_cast<Layout*>(&w)) {
      layoutProperties(*l, j, at);
    } else if (auto* iv = dynamic_cast<ImageView*>(&w)) {
      imageViewProperties(*iv, j, at);
    } else if (auto* bt = dynamic_cast<Button*>(&w)) {
      buttonProperties(*bt, j, at);
    } else if (auto* t = dynamic_cast<Text*>(&w)) {
      textProperties(*t, j, at);
    } else if (auto* ta = dynamic_cast<TextAtlas*>(&w)) {
      textAtlasProperties(*ta, j, at);
    } else if (auto* lb = dynamic_cast<LoadingBar*>(&w)) {
      loadingBarProperties(*lb, j, at);
    } else if (auto* sl = dynamic_cast<Slider*>(&w)) {
      sliderProperties(*sl, j, at);
    } else if (auto* eb = dynamic_cast<EditBox*>(&w)) {
      editBoxProperties(*eb, j, at);
    }
  }

  void layoutProperties(Layout& l, const json& j, const std::string& at) {
    Color3B c, end;
    std::uint8_t o = 0;
    ImageSource img;
    bool b = false;
    Rect r;
    // Both colours are read before either is applied, because the fill type follows from which of
    // them are present.
    bool hasColor = color3(j, "backgroundColor", at, c);
    bool hasEnd = color3(j, "backgroundEndColor", at, end);
    // An end colour alone is enough to make the fill a gradient.
    if (hasEnd) {
      l.setBackGroundColor(hasColor ? c : Color3B{}, end);
      l.setBackGroundColorType(Layout::BackGroundColorType::kGradient);
    } else if (hasColor) {
      l.setBackGroundColor(c);
      l.setBackGroundColorType(Layout::BackGroundColorType::kSolid);
    }
    static const std::map<std::string, Layout::BackGroundColorType, std::less<>> kColorTypes = {
        {"none", Layout::BackGroundColorType::kNone},
        {"solid", Layout::BackGroundColorType::kSolid},
        {"gradient", Layout::BackGroundColorType::kGradient},
    };
    Layout::BackGroundColorType ct{};
    // Comes after the guess from the colours, so an explicit type wins: a "backgroundColor" with
    // type "none" stores the colour but draws no fill.
    if (choice(j, "backgroundColorType", at, kColorTypes, ct)) l.setBackGroundColorType(ct);
    if (byte(j, "backgroundOpacity", at, o)) l.setBackGroundColorOpacity(o);
    // The nine-slice flag and the insets are set before the image. Each of these setters rebuilds
    // the background, and on a new layout there is no image to make until its name arrives, so it
    // is made once, with its final settings.
    if (boolean(j, "backgroundScale9", at, b)) l.setBackGroundImageScale9Enabled(b);
    if (rect(j, "backgroundCapInsets", at, r)) l.setBackGroundImageCapInsets(r);
    if (image(j, "backgroundImage", at, img)) l.setBackGroundImage(img.name, img.type);
    if (boolean(j, "clipping", at, b)) l.setClippingEnabled(b);
    static const std::map<std::string, Layout::Type, std::less<>> kTypes = {
        {"absolute", Layout::Type::kAbsolute},
        {"vertical", Layout::Type::kVertical},
        {"horizontal", Layout::Type::kHorizontal},
    };
    Layout::Type t{};
    // No children have been added at this point; they are placed as build() adds them.
    if (choice(j, "layoutType", at, kTypes, t)) l.setLayoutType(t);
  }

  void scrollProperties(ScrollView& s, const json& j, const std::string& at) {
    static const std::map<std::string, ScrollView::Direction, std::less<>> kDirections = {
        {"none", ScrollView::Direction::kNone},
        {"vertical", ScrollView::Direction::kVertical},
        {"horizontal", ScrollView::Direction::kHorizontal},
        {"both", ScrollView::Direction::kBoth},
    };
    ScrollView::Direction d{};
    bool b = false;
    Size size;
    // For a page view the "direction" key is not even looked up, so a value there has no effect
    // and can't cause a fault.
    if (!dynamic_cast<PageView*>(&s) && choice(j, "direction", at, kDirections, d))
      s.setDirection(d);
    if (boolean(j, "bounce", at, b)) s.setBounceEnabled(b);
    if (boolean(j, "inertia", at, b)) s.setInertiaScrollEnabled(b);
    // After the view size, which the inner size may not be below.
    if (this->size(j, "size", at, size)) s.setContentSize(size);
    // commonProperties() sets "size" once more afterwards, with the same value; setting it above
    // as well is what gives the inner size its right order.
    if (this->size(j, "innerSize", at, size)) s.setInnerContainerSize(size);
  }

  // As with a layout's background, the nine-slice settings are in place before the image is
  // loaded.
  void imageViewProperties(ImageView& v, const json& j, const std::string& at) {
    bool b = false;
    Rect r;
    ImageSource img;
    if (boolean(j, "scale9", at, b)) v.setScale9Enabled(b);
    if (rect(j, "capInsets", at, r)) v.setCapInsets(r);
    if (image(j, "image", at, img)) v.loadTexture(img.name, img.type);
  }

  // The three state images are independent keys, and a missing one is simply not loaded. The title
  // font size and the zoom scale are checked only for being numbers; their values are passed on as
  // read.
  void buttonProperties(Button& bt, const json& j, const std::string& at) {
    bool b = false;
    Rect r;
    ImageSource img;
    std::string s;
    double d = 0;
    Color3B c;
    if (boolean(j, "scale9", at, b)) bt.setScale9Enabled(b);
    if (rect(j, "capInsets", at, r)) bt.setCapInsets(r);
    if (image(j, "normal", at, img)) bt.loadTextureNormal(img.name, img.type);
    if (image(j, "pressed", at, img)) bt.loadTexturePressed(img.name, img.type);
    if (image(j, "disabled", at, img)) bt.loadTextureDisabled(img.name, img.type);
    if (text(j, "titleFont", at, s)) bt.setTitleFontName(s);
    if (number(j, "titleFontSize", at, d)) bt.setTitleFontSize(d);
    if (color3(j, "titleColor", at, c)) bt.setTitleColor(c);
    if (text(j, "titleText", at, s)) bt.setTitleText(s);
    if (boolean(j, "pressedAction", at, b)) bt.setPressedActionEnabled(b);
    if (number(j, "zoomScale", at, d)) bt.setZoomScale(d);
  }

  // Shared by the text and edit box readers, so that both accept the same names. The map is a
  // function-local static, so the returned reference stays valid after the call.
  static const std::map<std::string, TextHAlignment, std::less<>>& hAligns() {
    static const std::map<std::string, TextHAlignment, std::less<>> k = {
        {"left", TextHAlignment::kLeft},
        {"center", TextHAlignment::kCenter},
        {"right", TextHAlignment::kRight},
    };
    return k;
  }

  void textProperties(Text& t, const json& j, const std::string& at) {
    std::string s;
    double d = 0;
    Color4B c;
    if (text(j, "font", at, s)) t.setFontName(s);
    if (number(j, "fontSize", at, d)) {
      // Zero is refused along with negative sizes, and the setter is then not called.
      if (d <= 0) {
        wrong(at, "fontSize", "above 0");
      } else {
        t.setFontSize(d);
      }
    }
    // Alpha is allowed here, unlike in the common "color" key, which takes three numbers only.
    if (color(j, "textColor", at, c, true)) t.setTextColor(c);
    TextHAlignment h{};
    if (choice(j, "hAlign", at, hAligns(), h)) t.setTextHorizontalAlignment(h);
    static const std::map<std::string, TextVAlignment, std::less<>> kV = {
        {"top", TextVAlignment::kTop},
        {"center", TextVAlignment::kCenter},
        {"bottom", TextVAlignment::kBottom},
    };
    TextVAlignment v{};
    if (choice(j, "vAlign", at, kV, v)) t.setTextVerticalAlignment(v);
    // The string is set last, when the font, size and alignment are already in place.
    if (text(j, "text", at, s)) t.setString(s);
  }

  void textAtlasProperties(TextAtlas& t, const json& j, const std::string& at) {
    // The atlas takes its five settings in a single call, so they are gathered first. Missing ones
    // stay empty or 0.
    std::string str, map, start;
    int w = 0, h = 0;
    // The results of these reads are not needed: a missing key leaves its default, and a wrong one
    // shows up through failed() below.
    text(j, "text", at, str);
    bool hasMap = text(j, "charMap", at, map);
    integer(j, "itemWidth", at, w);
    integer(j, "itemHeight", at, h);
    text(j, "startChar", at, start);
    if (w < 0 || h < 0) fail(at, "\"itemWidth\" and \"itemHeight\" must not be negative");
    // Without a map and without a text there is nothing to show, so the widget stays as created,
    // even when item sizes are given. A text without a map still goes through, with an empty map
    // name.
    if (!failed() && (hasMap || !str.empty())) t.setProperty(str, map, w, h, start);
  }

  void loadingBarProperties(LoadingBar& lb, const json& j, const std::string& at) {
    bool b = false;
    Rect r;
    ImageSource img;
    double d = 0;
    static const std::map<std::string, LoadingBar::Direction, std::less<>> kDirections = {
        {"left", LoadingBar::Direction::kLeft},
        {"right", LoadingBar::Direction::kRight},
    };
    LoadingBar::Direction dir{};
    if (boolean(j, "scale9", at, b)) lb.setScale9Enabled(b);
    if (rect(j, "capInsets", at, r)) lb.setCapInsets(r);
    if (image(j, "image", at, img)) lb.loadTexture(img.name, img.type);
    if (choice(j, "direction", at, kDirections, dir)) lb.setDirection(dir);
    // A bar's percent may be a fraction such as 12.5. The range is not checked here.
    if (number(j, "percent", at, d)) lb.setPercent(d);
  }

  void sliderProperties(Slider& sl, const json& j, const std::string& at) {
    bool b = false;
    Rect r;
    ImageSource img;
    int p = 0;
    if (boolean(j, "scale9", at, b)) sl.setScale9Enabled(b);
    if (rect(j, "capInsets", at, r)) sl.setCapInsets(r);
    if (image(j, "bar", at, img)) sl.loadBarTexture(img.name, img.type);
    if (image(j, "progressBar", at, img)) sl.loadProgressBarTexture(img.name, img.type);
    if (image(j, "ballNormal", at, img)) sl.loadBallTextureNormal(img.name, img.type);
    if (image(j, "ballPressed", at, img)) sl.loadBallTexturePressed(img.name, img.type);
    if (image(j, "ballDisabled", at, img)) sl.loadBallTextureDisabled(img.name, img.type);
    // A slider's percent must be a whole number, so 12.5, which a loading bar accepts, is a fault
    // here.
    if (integer(j, "percent", at, p)) sl.setPercent(p);
  }

  void editBoxProperties(EditBox& e, const json& j, const std::string& at) {
    std::string s;
    int i = 0;
    double d = 0;
    Color4B c;
    ImageSource img;
    if (image(j, "background", at, img)) e.setBackground(img.name, img.type);
    if (text(j, "font", at, s)) e.setFontName(s);
    if (number(j, "fontSize", at, d)) e.setFontSize(d);
    // Both edit box colours may carry an alpha; c is used again for the second because each setter
    // runs only after a successful read.
    if (color(j, "fontColor", at, c, true)) e.setFontColor(c);
    if (color(j, "placeholderColor", at, c, true)) e.setPlaceholderFontColor(c);
    if (text(j, "placeholder", at, s)) e.setPlaceHolder(s);
    // Checked only for being a whole number that fits an int; zero and negative values are passed
    // on.
    if (integer(j, "maxLength", at, i)) e.setMaxLength(i);
    static const std::map<std::string, EditBox::InputMode, std::less<>> kModes = {
        {"any", EditBox::InputMode::kAny},
        {"email", EditBox::InputMode::kEmailAddress},
        {"numeric", EditBox::InputMode::kNumeric},
        {"phone", EditBox::InputMode::kPhoneNumber},
        {"url", EditBox::InputMode::kUrl},
        {"decimal", EditBox::InputMode::kDecimal},
        {"singleLine", EditBox::InputMode::kSingleLine},
    };
    // The starting values of the enum locals are never applied: a setter runs only when choice()
    // has found a name and stored its value.
    EditBox::InputMode m{};
    if (choice(j, "inputMode", at, kModes, m)) e.setInputMode(m);
    static const std::map<std::string, EditBox::InputFlag, std::less<>> kFlags = {
        {"password", EditBox::InputFlag::kPassword},
        {"sensitive", EditBox::InputFlag::kSensitive},
        {"initialCapsWord", EditBox::InputFlag::kInitialCapsWord},
        {"initialCapsSentence", EditBox::InputFlag::kInitialCapsSentence},
        {"initialCapsAll", EditBox::InputFlag::kInitialCapsAllCharacters},
        {"lowercaseAll", EditBox::InputFlag::kLowercaseAllCharacters},
    };
    EditBox::InputFlag f{};
    if (choice(j, "inputFlag", at, kFlags, f)) e.setInputFlag(f);
    static const std::map<std::string, EditBox::KeyboardReturnType, std::less<>> kReturns = {
        {"default", EditBox::KeyboardReturnType::kDefault},
        {"done", EditBox::KeyboardReturnType::kDone},
        {"send", EditBox::KeyboardReturnType::kSend},
        {"search", EditBox::KeyboardReturnType::kSearch},
        {"go", EditBox::KeyboardReturnType::kGo},
        {"next", EditBox::KeyboardReturnType::kNext},
    };
    EditBox::KeyboardReturnType rt{};
    if (choice(j, "returnType", at, kReturns, rt)) e.setReturnType(rt);
    TextHAlignment h{};
    if (choice(j, "hAlign", at, hAligns(), h)) e.setTextHorizontalAlignment(h);
    // The text goes in last, after the length limit, the input mode and the input flag have been
    // set.
    if (text(j, "text", at, s)) e.setText(s);
  }

  // The name of the document, used only in the error report: a file path, or whatever the caller
  // of widgetFromText() gave.
  std::string source_;
  // The first fault, as "place: reason"; empty as long as there is none.
  std::string error_;
  // Nodes visited so far in the whole tree, compared with kMaxNodes.
  std::size_t nodes_ = 0;
};

// The "textures" / "texturesPng" lists of a parsed document.
std::optional<LayoutTextures> textureLists(const json& doc, Reader& r) {
  // The two lists are matched by index later on, but their lengths are not compared here.
  LayoutTextures out;
  // A missing key leaves its list empty, which is no fault. Reading stops at the first entry that
  // is not a text; what was collected by then is thrown away, since the function returns nothing
  // after a fault.
  auto list = [&](const char* key, std::vector<std::string>& into) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_array()) {
      r.fail("document", std::string("\"") + key + "\" must be a list of texts");
      return;
    }
    for (const json& v : *it) {
      if (!v.is_string()) {
        r.fail("document", std::string("\"") + key + "\" must be a list of texts");
        return;
      }
      into.push_back(v.get<std::string>());
    }
  };
  list("textures", out.sheets);
  list("texturesPng", out.images);
  if (r.failed()) return std::nullopt;
  return out;
}

}  // namespace

// Keeps the closing slash so that a name can be appended directly: "ui/menu/main.json" gives
// "ui/menu/". A path without a slash gives an empty folder, and names are then used as they are.
std::string LayoutReader::folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path serves twice: as the name shown in error reports, and as the base that the sheet names
// are relative to.
WidgetPtr LayoutReader::widgetFromFile(const std::string& path) {
  std::optional<std::string> text = readFile(path);
  if (!text) {
    logError("LayoutReader: cannot read", path);
    return nullptr;
  }
  return widgetFromText(*text, path, folderOf(path));
}

WidgetPtr LayoutReader::widgetFromText(std::string_view text, const std::string& source,
                                       const std::string& folder) {
  Reader r(source);
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // next.
  json doc = json::parse(text, nullptr, false);
  // Each test relies on the one before: members are looked up only once the document is known to
  // be an object.
  if (doc.is_discarded()) {
    r.fail("document", "not JSON");
  } else if (!doc.is_object()) {
    r.fail("document", "must be an object");
  } else if (auto root = doc.find("root"); root == doc.end() || !root->is_object()) {
    r.fail("document", "\"root\" must be a node");
  }
  std::optional<LayoutTextures> sheets;
  if (!r.failed()) sheets = textureLists(doc, r);
  if (r.failed()) {
    r.report();
    return nullptr;
  }
  // The sheets first: the tree's images name their frames.
  SpriteFrameCache& frames = director().getSpriteFrameCache();
  // Pairs each sheet with the image at the same index. With the folder "ui/", sheets a.plist and
  // b.plist and the single image a.png, the first is loaded with ui/a.png and the second without a
  // named image. An empty text in the image list skips one position, and images beyond the last
  // sheet are ignored. The sheets are not taken back here if the tree then fails.
  for (std::size_t i = 0; i < sheets->sheets.size(); ++i) {
    std::string sheet = folder + sheets->sheets[i];
    if (i < sheets->images.size() && !sheets->images[i].empty()) {
      frames.addSpriteFrames(sheet, folder + sheets->images[i]);
    } else {
      frames.addSpriteFrames(sheet);
    }
  }
  // "root" is known to be there: operator[] on a missing key would add a null member to the
  // document.
  WidgetPtr tree = r.build(doc["root"], "root", 1);
  if (!tree) {
    r.report();
    return nullptr;
  }
  return tree;
}

// Reads only the names of the sheets and images; nothing is loaded or built, and "root" is not
// required. The names come back as written, without the folder, so a caller has to put
// folderOf(path) in front as widgetFromText() does.
std::optional<LayoutTextures> LayoutReader::readTextures(const std::string& path) {
  std::optional<std::string> text = readFile(path);
  if (!text) {
    logError("LayoutReader: cannot read", path);
    return std::nullopt;
  }
  Reader r(path);
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    r.fail("document", "not a JSON object");
    r.report();
    return std::nullopt;
  }
  std::optional<LayoutTextures> out = textureLists(doc, r);
  if (!out) r.report();
  return out;
}

// --- lookups ---------------------------------------------------------------------------

const std::vector<NodePtr>& layoutChildren(const Node& node) {
  // A widget is asked for its layout children, and any other node for its plain ones. The list is
  // returned by reference, so the node's children must not be added or removed while a caller
  // walks it.
  if (auto* w = dynamic_cast<const Widget*>(&node)) return w->getLayoutChildren();
  return node.getChildren();
}

// Looks at direct children only and returns the first match, whereas the field lookups take the
// last sibling of a name. An empty name finds the first unnamed child.
NodePtr findLayoutChild(const Node& parent, std::string_view name) {
  for (const NodePtr& c : layoutChildren(parent)) {
    if (c->getName() == name) return c;
  }
  return nullptr;
}

namespace {

// Tests the node itself, then each child's whole subtree in order, so a deep match under an early
// child wins over a shallow one under a later child. Nodes that are not widgets can't match, but
// their children are still searched.
WidgetPtr seek(const NodePtr& node, const std::function<bool(const Widget&)>& match) {
  if (!node) return nullptr;
  auto w = std::dynamic_pointer_cast<Widget>(node);
  if (w && match(*w)) return w;
  for (const NodePtr& c : layoutChildren(*node)) {
    if (WidgetPtr found = seek(c, match)) return found;
  }
  return nullptr;
}

// The one field rule (docs/layout-format.md, "Finding nodes"): a child is a field of its
// parent when its name is not empty, holds no "." (a path could not tell it from two
// names) and no later sibling has the same name (the last one is the field).
NodePtr fieldChild(const Node& parent, std::string_view name) {
  if (name.empty() || name.find('.') != std::string_view::npos) return nullptr;
  const std::vector<NodePtr>& kids = layoutChildren(parent);
  // Goes backwards so that the last sibling of a name is found first. The test comes before the
  // decrement, so the unsigned index stops at 0: three children are visited as 2, 1, 0.
  for (std::size_t i = kids.size(); i-- > 0;) {
    if (kids[i]->getName() == name) return kids[i];
  }
  return nullptr;
}

void collectFields(const Node& node, const std::string& prefix,
                   std::vector<std::pair<std::string, NodePtr>>& out) {
  const std::vector<NodePtr>& kids = layoutChildren(node);
  // Maps each name to the index of its last holder, as later siblings overwrite earlier ones. The
  // keys are views into the nodes' names, which must not change while the map is in use.
  std::unordered_map<std::string_view, std::size_t> last;
  for (std::size_t i = 0; i < kids.size(); ++i) last[kids[i]->getName()] = i;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const std::string& name = kids[i]->getName();
    // Applies the same rule as fieldChild(), and the two must stay in step. For siblings named a,
    // b, a the entries are b and then the second a.
    if (name.empty() || name.find('.') != std::string::npos || last[name] != i) continue;
    std::string path = prefix + name;
    // A parent is added before its fields, so "panel" comes ahead of "panel.title".
    out.emplace_back(path, kids[i]);
    collectFields(*kids[i], path + ".", out);  // nothing under a node that is no field
  }
}

}  // namespace

// The root itself can be the result. A null root gives null.
WidgetPtr seekWidgetByName(const NodePtr& root, std::string_view name) {
  return seek(root, [name](const Widget& w) { return w.getName() == name; });
}

// Searches in the same order as the search by name, so the first widget with the tag wins when
// several share it.
WidgetPtr seekWidgetByTag(const NodePtr& root, int tag) {
  return seek(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

// The root is not listed, and the paths are relative to it. Each can be handed to getFieldByPath()
// with the same root to reach its node, as long as the tree has not changed. A null root gives an
// empty list.
std::vector<std::pair<std::string, NodePtr>> namedFields(const NodePtr& root) {
  std::vector<std::pair<std::string, NodePtr>> out;
  if (root) collectFields(*root, "", out);
  return out;
}

// Takes one name off the path per step: "panel.title" first finds "panel" under the root, then
// "title" under that. A name that is not found makes the node null and ends the loop.
NodePtr getFieldByPath(const NodePtr& root, std::string_view path) {
  NodePtr node = root;
  while (node) {
    std::size_t dot = path.find('.');
    // Without a dot, the length passed is npos and the part is all that remains of the path.
    std::string_view part = path.substr(0, dot);
    // An empty path gives null and not the root, as do "a..b" and "a." once they reach the empty
    // part.
    if (part.empty()) return nullptr;
    node = fieldChild(*node, part);
    if (dot == std::string_view::npos) return node;
    path.remove_prefix(dot + 1);
  }
  return nullptr;
}

}  // namespace engine::ui

/*
 * Decodes the tutorials' JSON and turns it into step lists and start records, kept by tutorial id.
 * load hands each entry to readTutorial, which drives one Reader over the steps and then the start
 * record; the Reader asks the vocab functions which names, paths and argument letters exist. A
 * problem is collected and reading goes on, so one load reports many at once. A tutorial with a
 * problem is refused as a whole while the others still load. The lookups at the end return
 * pointers into the tables that load refills.
 */
#include "game/guide/InductData.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/guide/InductVocab.h"
#include "utils/Json.h"

namespace game::guide {

namespace {

using sv = std::string_view;

// The checker of one tutorial: every problem names the tutorial, the step and the field.
class Reader {
 public:
  // `out` is shared by the whole load and may already hold other tutorials' problems, so its size
  // alone does not tell whether this tutorial failed; failed_ does.
  Reader(std::uint32_t id, std::vector<Problem>& out) : id_(id), out_(out) {}

  // Stamps the problem with the step set by the last atStep, so atStep must be called before the
  // fields of a step are read.
  void fail(const std::string& field, const std::string& message) {
    out_.push_back({id_, step_, field, message});
    failed_ = true;
  }
  bool failed() const { return failed_; }
  // Takes the step counted from 1, or none for fields that belong to the tutorial itself or its
  // start record.
  void atStep(std::optional<std::size_t> s) { step_ = s; }

  // A nil value is no string, so a missing required text is reported as "must be a text". The
  // empty result lets callers skip their vocabulary check, which keeps one missing field from
  // being reported twice.
  std::string text(const core::Value& v, const std::string& field, bool required = true) {
    if (v.isNil() && !required) return {};
    if (!v.isString()) {
      fail(field, "must be a text");
      return {};
    }
    return v.asString();
  }

  // Absent means false; a value of another type also yields false, but records a problem that
  // refuses the tutorial.
  bool flag(const core::Value& v, const std::string& field) {
    if (v.isNil()) return false;
    if (!v.isBool()) {
      fail(field, "must be true or false");
      return false;
    }
    return v.asBool();
  }

  // Nil fails too, so a caller with an optional number must test that the member exists first, as
  // step does for x1 and y1.
  std::optional<double> number(const core::Value& v, const std::string& field) {
    if (!v.isNumber()) {
      fail(field, "must be a number");
      return std::nullopt;
    }
    return v.asNumber();
  }

  // Members outside the list are refused, so a misspelt field never passes unseen.
  void onlyKeys(const core::Value& obj, std::initializer_list<sv> keys, const std::string& field) {
    // A value that is no object passes silently here; its shape is for the caller to report.
    if (!obj.isObject()) return;
    for (const auto& [k, _] : obj.asObject()) {
      // At the top level `field` is empty and the key stands alone ("foo"); deeper it is joined to
      // its parent ("offPoint.foo").
      if (std::find(keys.begin(), keys.end(), sv(k)) == keys.end()) fail(field.empty() ? k : field + "." + k, "unknown field");
    }
  }

  // One argument against its parameter letter; `window` names the window (or "scene")
  // whose widgets and getters the argument may name.
  void arg(const core::Value& v, char kind, const std::string& field, sv window) {
    // Finds the member that marks a record's kind, null when v is no object or the member is nil.
    // The pointer leads into v. Most cases below also demand size 1, so a record with a second
    // member is refused.
    auto objectKey = [&](sv key) -> const core::Value* {
      if (!v.isObject() || v.size() == 0) return nullptr;
      const auto& o = v.get(key);
      return o.isNil() ? nullptr : &o;
    };
    // The letter decides the accepted shape: a plain literal (i, s, b) or a small record whose
    // single key tells what it stands for. Only the shape and the names are checked here; nothing
    // is resolved to a value.
    switch (kind) {
      case 'i':
        if (!v.isNumber()) fail(field, "must be a number");
        return;
      case 's':
        if (!v.isString()) fail(field, "must be a text");
        return;
      case 'b':
        if (!v.isBool()) fail(field, "must be true or false");
        return;
      case 'k':
      case 'v': {
        // 'v' takes any literal and otherwise falls back to the rule of 'k', a record such as
        // {"const": "kAttrSoldier"}.
        if (kind == 'v' && (v.isNumber() || v.isString() || v.isBool())) return;
        const auto* c = objectKey("const");
        if (!c || v.size() != 1 || !c->isString() || !vocab::isConstant(c->asString())) {
          fail(field, "must name a known constant");
        }
        return;
      }
      case 'c':
        // A plain copy id settles 'c'. Anything else falls through to the reference check, where
        // `kind` is still 'c' and so "nextNormalCopy" is the wanted name.
        if (v.isNumber()) return;
        [[fallthrough]];
      case 'a': {
        const auto* r = objectKey("ref");
        const sv want = kind == 'a' ? "nextAreaCopy" : "nextNormalCopy";
        if (!r || v.size() != 1 || !r->isString() || r->asString() != want) {
          fail(field, kind == 'a' ? "must be {\"ref\": \"nextAreaCopy\"}" : "must be a copy id or {\"ref\": \"nextNormalCopy\"}");
        }
        return;
      }
      case 'w': {
        const auto* w = objectKey("widget");
        if (!w || v.size() != 1 || !w->isString()) {
          fail(field, "must be {\"widget\": path}");
          return;
        }
        // For the scene an empty path is refused even if the vocabulary accepts it, so the
        // argument has to name something below the root. For a window the vocabulary alone
        // decides.
        const bool known = window == "scene" ? vocab::isSceneRootPath(w->asString()) && !w->asString().empty()
                                             : vocab::isWindowControl(window, w->asString());
        if (!known) fail(field, fmt::format("\"{}\" is no control of {}", w->asString(), window));
        return;
      }
      case 'n': {
        const auto* g = objectKey("node");
        if (!g || !g->isString()) {
          fail(field, "must be {\"node\": getter, \"args\": [...]}");
          return;
        }
        // A node record may carry "args" beside "node", so its members are checked by list instead
        // of by the size of 1 used for the other records.
        onlyKeys(v, {"node", "args"}, field);
        auto params = vocab::windowGetterParams(window, g->asString());
        if (!params) {
          fail(field, fmt::format("\"{}\" is no node getter of {}", g->asString(), window));
          return;
        }
        // Recursion: the getter's own letters check its arguments, against the same window, so a
        // node argument may hold further records.
        args(v.get("args"), *params, field + ".args", window);
        return;
      }
      case 't':
      case 'g': {
        const auto* id = objectKey(kind == 't' ? "totem" : "gut");
        if (!id || v.size() != 1 || !id->isNumber()) fail(field, kind == 't' ? "must be {\"totem\": id}" : "must be {\"gut\": id}");
        return;
      }
      case 'e': {
        const auto* cb = objectKey("callback");
        if (!cb || v.size() != 1 || !cb->isString() || cb->asString() != "empty") {
          fail(field, "must be {\"callback\": \"empty\"}");
        }
        return;
      }
      case 'r': {
        const auto* rec = objectKey("record");
        if (!rec || v.size() != 1 || !rec->isObject()) {
          fail(field, "must be {\"record\": {...}}");
          return;
        }
        // Members are checked as 'v', so a record holds literals and constants but no nested
        // record, widget or node.
        for (const auto& [k, member] : rec->asObject()) arg(member, 'v', field + ".record." + k, window);
        return;
      }
      default:
        fail(field, "unknown parameter kind");
    }
  }

  // A list of arguments against the letters ("?" makes the rest optional).
  void args(const core::Value& list, sv params, const std::string& field, sv window) {
    // A nil list counts as no arguments and is accepted when the letters require none.
    if (!list.isNil() && !list.isArray()) {
      fail(field, "must be a list");
      return;
    }
    // The position of "?" equals the number of required letters before it. For "is?b" it is 2, the
    // letters become "isb", and a list of 2 or 3 arguments passes. Without "?" every letter is
    // required.
    std::size_t required = params.find('?');
    std::string letters(params);
    letters.erase(std::remove(letters.begin(), letters.end(), '?'), letters.end());
    if (required == sv::npos) required = letters.size();
    const std::size_t n = list.size();
    if (n < required || n > letters.size()) {
      fail(field, fmt::format("takes {} argument(s), has {}", required == letters.size() ? std::to_string(required)
                                                                                        : fmt::format("{} to {}", required, letters.size()),
                              n));
      return;
    }
    // The count check above keeps i inside `letters`. Problems are named by position, such as
    // "args[0]", counted from 0 unlike the steps.
    for (std::size_t i = 0; i < n; ++i) arg(list.at(i), letters[i], fmt::format("{}[{}]", field, i), window);
  }

  // Reads the kind and then its arguments by the letters of that kind. None is returned when the
  // shape or the arguments are wrong; a wrong name found at the end still returns the condition,
  // and the recorded problem refuses the tutorial.
  std::optional<Condition> condition(const core::Value& v, const std::string& field) {
    if (!v.isArray() || v.size() == 0) {
      fail(field, "must be a list [kind, arguments...] or [\"not\", kind, ...]");
      return std::nullopt;
    }
    Condition c;
    std::size_t first = 0;
    // ["not", "sceneIs", "x"] gives negated = true, first = 1, kind "sceneIs" and the one argument
    // "x". Only one leading "not" is taken; a second would be read as the kind.
    if (v.at(0).isString() && v.at(0).asString() == "not") {
      c.negated = true;
      first = 1;
    }
    if (first >= v.size() || !v.at(first).isString()) {
      fail(field, "has no condition kind");
      return std::nullopt;
    }
    c.kind = v.at(first).asString();
    auto params = vocab::conditionParams(c.kind);
    if (!params) {
      fail(field, fmt::format("unknown condition \"{}\"", c.kind));
      return std::nullopt;
    }
    // The arguments are gathered twice: as a Value list, which args can check, and as the vector
    // the condition keeps.
    core::Value rest = core::Value::array();
    for (std::size_t i = first + 1; i < v.size(); ++i) {
      rest.push(v.at(i));
      c.args.push_back(v.at(i));
    }
    // Compares the problem count instead of asking failed(), which may already be true from an
    // earlier field. Leaving here on a bad argument matters: the checks below read a0 as a text or
    // a number without testing its type again.
    const auto before = out_.size();
    args(rest, *params, field, "");
    if (out_.size() != before) return std::nullopt;
    // The texts of these kinds name entries of closed lists too.
    const auto& a0 = c.args.empty() ? core::Value() : c.args[0];
    if (c.kind == "sceneIs" && !vocab::isScene(a0.asString())) fail(field, fmt::format("unknown scene \"{}\"", a0.asString()));
    if (c.kind == "windowShown" && !vocab::isWindow(a0.asString()))
      fail(field, fmt::format("unknown window \"{}\"", a0.asString()));
    if (c.kind == "valueIs" && !vocab::isValueField(a0.asString()))
      fail(field, fmt::format("unknown field \"{}\"", a0.asString()));
    if (c.kind == "tutorialDone" && (a0.asNumber() < 1 || a0.asNumber() > kTutorialCount))
      fail(field, "names no tutorial");
    if (c.kind == "mainPageIs" && (a0.asNumber() < 1 || a0.asNumber() > 8)) fail(field, "the city has pages 1 to 8");
    return c;
  }

  // Each kind has its own member list, so a member that belongs to another kind is refused. The
  // branches fill window, owner, member, name, style or value; the arguments are copied once at
  // the end.
  std::optional<Action> action(const core::Value& v, const std::string& field) {
    if (!v.isObject()) {
      fail(field, "must be an action record");
      return std::nullopt;
    }
    Action a;
    a.kind = text(v.get("do"), field + ".do");
    // Marks the start of this action's own problems, so that earlier ones in the same tutorial do
    // not make it drop out.
    const auto before = out_.size();
    auto str = [&](sv key) { return text(v.get(key), field + "." + std::string(key)); };
    if (a.kind == "closeAllWindows") {
      onlyKeys(v, {"do"}, field);
    } else if (a.kind == "closeWindow") {
      onlyKeys(v, {"do", "window"}, field);
      a.window = str("window");
      if (!a.window.empty() && !vocab::isClosableWindow(a.window))
        fail(field + ".window", fmt::format("\"{}\" is not closed by the tutorial", a.window));
    } else if (a.kind == "openWindow") {
      onlyKeys(v, {"do", "window", "style"}, field);
      a.window = str("window");
      // An absent style becomes "default". Window and style are checked as a pair, so a window
      // known in one style can still be refused in another.
      a.style = v.get("style").isNil() ? "default" : str("style");
      if (!a.window.empty() && !vocab::isOpenableWindow(a.window, a.style))
        fail(field + ".window", fmt::format("\"{}\" is not opened by the tutorial in style \"{}\"", a.window, a.style));
    } else if (a.kind == "runCommand") {
      onlyKeys(v, {"do", "command", "args"}, field);
      a.name = str("command");
      auto params = vocab::commandParams(a.name);
      if (!params) {
        if (!a.name.empty()) fail(field + ".command", fmt::format("unknown command \"{}\"", a.name));
      } else {
        // The letters only prove that an argument is a text; the two checks that follow also hold
        // the names for "scene enter" and "ui show" to the known lists. They test for a string
        // again because this call may have failed and reading goes on.
        args(v.get("args"), *params, field + ".args", "");
        if (a.name == "scene enter" && v.get("args").at(0).isString() && !vocab::isScene(v.get("args").at(0).asString()))
          fail(field + ".args[0]", "unknown scene");
        if (a.name == "ui show" && v.get("args").at(0).isString() &&
            !vocab::isOpenableWindow(v.get("args").at(0).asString(), "special"))
          fail(field + ".args[0]", "is not opened by the tutorial");
      }
    } else if (a.kind == "dispatchEvent") {
      onlyKeys(v, {"do", "event"}, field);
      a.name = str("event");
      if (!a.name.empty() && !vocab::isDispatchedEvent(a.name))
        fail(field + ".event", fmt::format("\"{}\" is not dispatched by the tutorial", a.name));
    } else if (a.kind == "callWindow") {
      onlyKeys(v, {"do", "window", "member", "method", "args"}, field);
      a.window = str("window");
      a.member = text(v.get("member"), field + ".member", false);
      a.name = str("method");
      auto params = vocab::windowCallParams(a.window, a.member, a.name);
      // The letters are looked up by window, member and method together, with an empty member for
      // a call on the window itself. An unknown window therefore shows up as a missing call.
      if (!params) {
        fail(field + ".method", fmt::format("no call {}{}{}.{}", a.window, a.member.empty() ? "" : ".", a.member, a.name));
      } else {
        // Passing the window lets widget and node arguments be checked against its own controls
        // and getters.
        args(v.get("args"), *params, field + ".args", a.window);
      }
    } else if (a.kind == "callObject") {
      onlyKeys(v, {"do", "owner", "member", "method", "args"}, field);
      a.owner = str("owner");
      a.member = text(v.get("member"), field + ".member", false);
      a.name = str("method");
      auto params = vocab::objectCallParams(a.owner, a.member, a.name);
      if (!params) {
        fail(field + ".method", fmt::format("no call {}{}{}.{}", a.owner, a.member.empty() ? "" : ".", a.member, a.name));
      } else {
        // Only the owner "scene" gives widget arguments a place to be looked up; other owners pass
        // an empty window name.
        args(v.get("args"), *params, field + ".args", a.owner == "scene" ? "scene" : "");
      }
    } else if (a.kind == "setField") {
      onlyKeys(v, {"do", "owner", "field", "value"}, field);
      a.owner = str("owner");
      a.name = str("field");
      a.value = v.get("value");
      auto params = vocab::fieldParams(a.owner, a.name);
      if (!params) {
        fail(field + ".field", fmt::format("no field {}.{}", a.owner, a.name));
      } else {
        // A field takes one value, so just the first letter is used and the vocabulary has to
        // supply at least one. An absent value fails under whichever letter applies.
        arg(a.value, (*params)[0], field + ".value", "");
      }
    } else if (a.kind == "runnerCall") {
      onlyKeys(v, {"do", "op", "args"}, field);
      a.name = str("op");
      auto params = vocab::runnerParams(a.name);
      if (!params) {
        fail(field + ".op", fmt::format("unknown operation \"{}\"", a.name));
      } else {
        args(v.get("args"), *params, field + ".args", "");
      }
    } else if (!a.kind.empty()) {
      fail(field + ".do", fmt::format("unknown action \"{}\"", a.kind));
    }
    // A problem inside this action drops it from the list; the caller goes on with the next one.
    if (out_.size() != before) return std::nullopt;
    // Copied as written, so records like {"const": ...} stay records here. GameInductHost::resolve
    // and resolveNodes are what turn them into values and nodes.
    if (v.get("args").isArray()) a.args = v.get("args").asArray();
    return a;
  }

  // An absent list is empty. A bad action is left out but the rest are still read, so their
  // problems are reported in the same load.
  std::vector<Action> actions(const core::Value& v, const std::string& field) {
    std::vector<Action> list;
    if (v.isNil()) return list;
    if (!v.isArray()) {
      fail(field, "must be a list of actions");
      return list;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (auto a = action(v.at(i), fmt::format("{}[{}]", field, i))) list.push_back(std::move(*a));
    }
    return list;
  }

  // Returns none only when the value is no object. With other problems the step still comes back,
  // partly filled, and readTutorial refuses the tutorial through failed().
  std::optional<Step> step(const core::Value& v) {
    if (!v.isObject()) {
      fail("step", "must be a step record");
      return std::nullopt;
    }
    onlyKeys(v, {"type", "response", "ui", "window", "getter", "args", "module", "bg", "show", "handle", "offPoint",
                 "isEnd", "isAction", "next"},
             "");
    Step s;
    const auto type = text(v.get("type"), "type");
    // 0 stands for an unknown or missing kind; target then matches no branch and adds no follow-up
    // problems.
    s.type = type == "fun" ? kTypeFun : type == "window" ? kTypeWindow : type == "no" ? kTypeNo : 0;
    if (s.type == 0 && !type.empty()) fail("type", fmt::format("unknown target kind \"{}\"", type));
    // An absent response means a click. A value of the wrong type comes back empty and so ends as
    // 0 below.
    const auto response = v.get("response").isNil() ? std::string("click") : text(v.get("response"), "response");
    s.responseTpye = response == "click"   ? kResponseTpyeClick
                     : response == "slide" ? kResponseTpyeSlide
                     : response == "drag"  ? kResponseTpyeDrag
                                           : 0;
    if (s.responseTpye == 0) fail("response", fmt::format("unknown response \"{}\"", response));
    s.ui = text(v.get("ui"), "ui", false);
    s.window = text(v.get("window"), "window", false);
    s.getter = text(v.get("getter"), "getter", false);
    s.module = text(v.get("module"), "module", false);
    // Read only when present, so that Step's own default stays otherwise. The check that follows
    // covers that default as well.
    if (v.has("bg")) s.bg = text(v.get("bg"), "bg");
    if (!vocab::isEffect(s.bg)) fail("bg", fmt::format("unknown pointer effect \"{}\"", s.bg));
    if (v.get("args").isArray()) s.getterArgs = v.get("args").asArray();
    // Must come after ui, window, getter, module and getterArgs are filled, since it judges them
    // together.
    target(s, v);
    s.showHandle = actions(v.get("show"), "show");
    s.handle = actions(v.get("handle"), "handle");
    const auto& off = v.get("offPoint");
    if (!off.isNil()) {
      if (!off.isObject()) {
        fail("offPoint", "must be a record {x, y}");
      } else {
        onlyKeys(off, {"x", "y", "x1", "y1"}, "offPoint");
        // Once offPoint is given, x and y are required, while x1 and y1 are optional.
        if (auto x = number(off.get("x"), "offPoint.x")) s.offPoint.x = *x;
        if (auto y = number(off.get("y"), "offPoint.y")) s.offPoint.y = *y;
        if (off.has("x1")) s.offPoint.x1 = number(off.get("x1"), "offPoint.x1");
        if (off.has("y1")) s.offPoint.y1 = number(off.get("y1"), "offPoint.y1");
      }
    }
    // A drag needs an end point, so {"x": 10, "y": 20} is enough for a click but fails here. A
    // drag with no offPoint at all is caught here too.
    if (s.responseTpye == kResponseTpyeDrag && (!s.offPoint.x1 || !s.offPoint.y1))
      fail("offPoint", "a drag needs x1 and y1");
    s.isEnd = flag(v.get("isEnd"), "isEnd");
    s.isAction = flag(v.get("isAction"), "isAction");
    const auto& next = v.get("next");
    if (!next.isNil() && !next.isArray()) fail("next", "must be a list");
    for (std::size_t i = 0; i < next.size(); ++i) {
      const auto& e = next.at(i);
      const auto f = fmt::format("next[{}]", i);
      onlyKeys(e, {"event", "data"}, f);
      NextEvent ne;
      ne.event = text(e.get("event"), f + ".event");
      ne.data = e.get("data");
      if (!ne.event.empty() && !vocab::isNextEvent(ne.event)) fail(f + ".event", fmt::format("unknown event \"{}\"", ne.event));
      // The event's data may be absent or a plain text, number or boolean; lists and records are
      // refused.
      if (!ne.data.isNil() && !ne.data.isString() && !ne.data.isNumber() && !ne.data.isBool())
        fail(f + ".data", "must be a literal value");
      s.nextEvent.push_back(std::move(ne));
    }
    return s;
  }

  // Checks that the fields naming the target fit its kind. For a window target, ui is the window
  // and module the control in it; for "fun", ui picks the root and decides which of window,
  // getter, args and module may be used.
  void target(Step& s, const core::Value& v) {
    // The flags say what is allowed: noExtra(false, true) permits a getter but no window.
    // Arguments are allowed together with a getter, never alone.
    auto noExtra = [&](bool window, bool getter) {
      if (!window && !s.window.empty()) fail("window", "this target takes no window");
      if (!getter && !s.getter.empty()) fail("getter", "this target takes no getter");
      if (!getter && !s.getterArgs.empty()) fail("args", "this target takes no arguments");
    };
    if (s.type == kTypeWindow) {
      noExtra(false, false);
      // The control is looked up only once the window is known, so a misspelt window gives one
      // problem instead of two.
      if (!vocab::isWindow(s.ui)) {
        fail("ui", fmt::format("unknown window \"{}\"", s.ui));
      } else if (!vocab::isWindowControl(s.ui, s.module)) {
        fail("module", fmt::format("\"{}\" is no control of {}", s.module, s.ui));
      }
    } else if (s.type == kTypeNo) {
      noExtra(false, false);
      if (!s.ui.empty()) fail("ui", "a step without a target names no root");
      if (!s.module.empty()) fail("module", "a step without a target has no path");
    } else if (s.type == kTypeFun) {
      if (s.ui == "backButton") {
        noExtra(false, false);
        if (!vocab::isBackButtonPath(s.module)) fail("module", fmt::format("\"{}\" is no back-button control", s.module));
      } else if (s.ui == "sceneRoot") {
        noExtra(false, false);
        if (!vocab::isSceneRootPath(s.module)) fail("module", fmt::format("\"{}\" is no scene path", s.module));
      } else if (s.ui == "hudPanel") {
        noExtra(false, true);
        if (!vocab::isHudPanel(s.getter)) {
          fail("getter", fmt::format("unknown HUD panel \"{}\"", s.getter));
        } else if (!vocab::isHudPath(s.getter, s.module)) {
          fail("module", fmt::format("\"{}\" is no control of {}", s.module, s.getter));
        }
      } else if (s.ui == "windowNode") {
        noExtra(true, true);
        auto params = vocab::windowGetterParams(s.window, s.getter);
        if (!params) {
          fail("getter", fmt::format("no node getter {}.{}", s.window, s.getter));
        } else {
          // Checks the raw value instead of s.getterArgs, because a value that is no list never
          // reaches that vector and would go unreported.
          args(v.get("args"), *params, "args", s.window);
          if (!vocab::isWindowGetterPath(s.window, s.getter, s.module))
            fail("module", fmt::format("\"{}\" is no path below {}.{}", s.module, s.window, s.getter));
        }
      } else if (s.ui == "sceneNode") {
        noExtra(false, true);
        if (!vocab::isSceneNodeGetter(s.getter)) fail("getter", fmt::format("unknown scene getter \"{}\"", s.getter));
        // The single letter "a" means exactly one argument, {"ref": "nextAreaCopy"}.
        args(v.get("args"), "a", "args", "");
        if (!s.module.empty()) fail("module", "a building has no path");
      } else if (s.ui == "fightNode") {
        noExtra(false, true);
        if (!vocab::isFightNode(s.getter)) fail("getter", fmt::format("unknown fight node \"{}\"", s.getter));
        if (!s.module.empty()) fail("module", "a fight node has no path");
      } else {
        fail("ui", fmt::format("unknown target root \"{}\"", s.ui));
      }
    }
  }

  // An absent start yields an empty record. `steps` is the number of entries in the file, not of
  // those accepted, so a refused step does not make a correct index look out of range.
  StartRecord start(const core::Value& v, std::size_t steps) {
    StartRecord r;
    if (v.isNil()) return r;
    if (!v.isObject()) {
      fail("start", "must be a record");
      return r;
    }
    onlyKeys(v, {"events", "checks", "index", "flags"}, "start");
    const auto& events = v.get("events");
    if (!events.isNil() && !events.isArray()) fail("start.events", "must be a list");
    for (std::size_t i = 0; i < events.size(); ++i) {
      auto name = text(events.at(i), fmt::format("start.events[{}]", i));
      if (!name.empty() && !vocab::isStartEvent(name))
        fail(fmt::format("start.events[{}]", i), fmt::format("unknown event \"{}\"", name));
      r.eventList.push_back(std::move(name));
    }
    const auto& checks = v.get("checks");
    if (!checks.isNil() && !checks.isArray()) fail("start.checks", "must be a list");
    for (std::size_t i = 0; i < checks.size(); ++i) {
      if (auto c = condition(checks.at(i), fmt::format("start.checks[{}]", i))) r.checkList.push_back(std::move(*c));
    }
    const auto& index = v.get("index");
    if (!index.isNil() && !index.isArray()) fail("start.index", "must be a list");
    for (std::size_t i = 0; i < index.size(); ++i) {
      const auto& e = index.at(i);
      const auto f = fmt::format("start.index[{}]", i);
      if (!e.isObject()) {
        fail(f, "must be an index rule record");
        continue;
      }
      onlyKeys(e, {"type", "data", "check", "index", "event"}, f);
      IndexRule rule;
      const auto type = text(e.get("type"), f + ".type");
      // An "event" rule may hold data and a "fun" rule needs a condition; giving one the other's
      // member is a problem, so a rule never carries both.
      if (type == "event") {
        rule.type = kIndexTypeEvent;
        rule.data = e.get("data");
        if (e.has("check")) fail(f + ".check", "an event rule holds no condition");
        if (!rule.data.isNil() && !rule.data.isString() && !rule.data.isNumber() && !rule.data.isBool())
          fail(f + ".data", "must be a literal value");
      } else if (type == "fun") {
        rule.type = kIndexTypeFun;
        // An absent check is no list, so condition reports it and the rule is left without one.
        rule.check = condition(e.get("check"), f + ".check");
        if (e.has("data")) fail(f + ".data", "a condition rule compares no value");
      } else if (!type.empty()) {
        fail(f + ".type", fmt::format("unknown index rule \"{}\"", type));
      }
      if (auto n = number(e.get("index"), f + ".index")) {
        rule.index = static_cast<int>(*n);
        // Steps count from 1. The comparison with the cast value refuses fractions: 2.5 becomes 2
        // and differs. With 4 steps, 1 to 4 pass while 0 and 5 fail.
        if (*n != rule.index || rule.index < 1 || static_cast<std::size_t>(rule.index) > steps)
          fail(f + ".index", fmt::format("step {} is outside the tutorial's {} step(s)", *n, steps));
      }
      rule.event = text(e.get("event"), f + ".event", false);
      if (!rule.event.empty() && !vocab::isStartEvent(rule.event))
        fail(f + ".event", fmt::format("unknown event \"{}\"", rule.event));
      r.checkIndexList.push_back(std::move(rule));
    }
    const auto& flags = v.get("flags");
    if (!flags.isNil() && !flags.isArray()) fail("start.flags", "must be a list");
    for (std::size_t i = 0; i < flags.size(); ++i) {
      const auto f = text(flags.at(i), fmt::format("start.flags[{}]", i));
      if (f == "readyGut") {
        r.readyGut = true;
      } else if (f == "notRecord") {
        r.notRecord = true;
      } else if (f == "optional") {
        r.optional = true;
      } else if (f == "mustEvent") {
        r.mustEvent = true;
      } else if (!f.empty()) {
        fail(fmt::format("start.flags[{}]", i), fmt::format("unknown flag \"{}\"", f));
      }
    }
    // A record that sets something without naming an event is refused; an entirely empty one
    // passes.
    if (!r.empty() && r.eventList.empty()) fail("start.events", "a start rule needs its events");
    return r;
  }

 private:
  std::uint32_t id_;
  std::vector<Problem>& out_;
  std::optional<std::size_t> step_;
  // Never reset, so a Reader serves one tutorial and is then dropped.
  bool failed_ = false;
};

}  // namespace

// Tutorial 0 marks a problem with no usable id. For example tutorial 3, step 2, field "bg" gives
// "tutorial 3 step 2 field bg: must be a text".
std::string Problem::text() const {
  std::string where = tutorial == 0 ? std::string("file") : fmt::format("tutorial {}", tutorial);
  if (step) where += fmt::format(" step {}", *step);
  if (!field.empty()) where += " field " + field;
  return where + ": " + message;
}

// Appends to `out` and returns none when the tutorial is refused. Steps may be absent, which gives
// a tutorial with an empty list.
std::optional<Tutorial> readTutorial(const core::Value& entry, std::vector<Problem>& out) {
  const auto& idValue = entry.get("id");
  // The type tests come first because the later ones read the number. Comparing with the
  // whole-number form refuses an id such as 2.5. The problem goes under tutorial 0, as there is no
  // valid id to name.
  if (!entry.isObject() || !idValue.isNumber() || idValue.asNumber() < 1 || idValue.asNumber() > kTutorialCount ||
      idValue.asNumber() != static_cast<double>(idValue.asInt())) {
    out.push_back({0, std::nullopt, "id", fmt::format("a tutorial needs an id from 1 to {}", kTutorialCount)});
    return std::nullopt;
  }
  Tutorial t;
  t.id = static_cast<std::uint32_t>(idValue.asInt());
  Reader r(t.id, out);
  r.onlyKeys(entry, {"id", "start", "steps", "note"}, "");
  const auto& steps = entry.get("steps");
  if (!steps.isNil() && !steps.isArray()) r.fail("steps", "must be a list");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    r.atStep(i + 1);
    if (auto s = r.step(steps.at(i))) t.steps.push_back(std::move(*s));
  }
  // Clears the step before the start record is read; otherwise its problems would be reported
  // under the last step.
  r.atStep(std::nullopt);
  t.start = r.start(entry.get("start"), steps.size());
  // The one place where problems become a refusal: it covers those whose reading still returned a
  // value, such as a step with an unknown effect.
  if (r.failed()) return std::nullopt;
  return t;
}

// Empties the tables first, so pointers handed out earlier by steps() and start() are no longer
// valid after this call. The problems are both logged and returned.
std::vector<Problem> InductData::load(std::string_view jsonText) {
  Data.clear();
  StartData.clear();
  disabled.clear();
  std::vector<Problem> problems;
  auto doc = core::safeDecodeJson(jsonText);
  // Points into `doc`, which has to live as long as the loop. Text that does not decode and a file
  // without the list end in the same problem.
  const core::Value* list = doc ? &doc->get("tutorials") : nullptr;
  if (!list || !list->isArray()) {
    problems.push_back({0, std::nullopt, "tutorials", "the file holds no list of tutorials"});
  } else {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& entry = list->at(i);
      const auto before = problems.size();
      auto t = readTutorial(entry, problems);
      // The id is read again from the entry because a refused tutorial returns none, yet it still
      // has to be marked as seen and disabled.
      const auto id = entry.get("id").isNumber() ? static_cast<std::uint32_t>(entry.get("id").intOr(0)) : 0u;
      // With id 4 in two entries, the second insert fails, the first copy is erased and 4 is
      // disabled, so neither is served. The second entry has been read by then, so its own
      // problems are listed too.
      if (id >= 1 && id <= kTutorialCount && !seen.insert(id).second) {
        problems.push_back({id, std::nullopt, "id", "appears twice"});
        disabled.insert(id);
        Data.erase(id);
        StartData.erase(id);
        continue;
      }
      if (!t) {
        if (id >= 1 && id <= kTutorialCount && problems.size() != before) disabled.insert(id);
        continue;
      }
      Data[t->id] = std::move(t->steps);
      StartData[t->id] = std::move(t->start);
    }
    for (std::uint32_t id = 1; id <= kTutorialCount; ++id) {
      // `seen` also holds ids whose tutorial was refused, so a broken tutorial is not reported as
      // missing as well.
      if (!seen.count(id)) problems.push_back({id, std::nullopt, "", "missing"});
    }
  }
  for (const auto& p : problems) core::logMgr().error("InductData:", p.text());
  return problems;
}

// An absent file service and an empty or unreadable file are treated alike. The step and start
// tables are emptied, so nothing from an earlier load is served, and the problem is logged here
// because load is not reached.
std::vector<Problem> InductData::loadFile() {
  auto* files = core::Services::current().find<core::FileUtils>();
  const std::string text = files ? files->getStringFromFile(kPath) : std::string();
  if (text.empty()) {
    Data.clear();
    StartData.clear();
    std::vector<Problem> problems{{0, std::nullopt, "", fmt::format("cannot read {}", kPath)}};
    core::logMgr().error("InductData:", problems[0].text());
    return problems;
  }
  return load(text);
}

// Null means the tutorial was not loaded, while an empty list means it loaded without steps. The
// pointer holds until the next load.
const std::vector<Step>* InductData::steps(std::uint32_t id) const {
  auto it = Data.find(id);
  return it == Data.end() ? nullptr : &it->second;
}

// Each loaded tutorial has a record here, an empty one when its entry gives no start, so null
// again means not loaded.
const StartRecord* InductData::start(std::uint32_t id) const {
  auto it = StartData.find(id);
  return it == StartData.end() ? nullptr : &it->second;
}

InductData& inductData() { return core::use<InductData>(); }

}  // namespace game::guide

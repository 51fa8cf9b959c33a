#pragma once
// InductData: the tutorial content: 57 numbered tutorials, each a list of steps (`Data`)
// and a start rule (`StartData`), read from one JSON file of our own format (see the
// feature's README) and checked against the closed vocabularies of InductVocab. Nothing
// in the file is evaluated: every target, action and condition names an entry of those
// tables, and anything else is an error naming the tutorial, the step and the field. Such
// a tutorial is disabled (it has neither steps nor a start rule); the others load.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace game::guide {

// Constants of the shared constant record.
inline constexpr int kTypeFun = 1;
inline constexpr int kTypeWindow = 3;
inline constexpr int kTypeNo = 4;
inline constexpr int kResponseTpyeClick = 1;
inline constexpr int kResponseTpyeSlide = 2;
inline constexpr int kResponseTpyeDrag = 3;
inline constexpr int kIndexTypeEvent = 1;
inline constexpr int kIndexTypeFun = 2;
inline constexpr int kDataTypeOther = 2;

inline constexpr std::uint32_t kTutorialCount = 57;
inline constexpr const char* kDefaultEffect = "zsyq-tx-01";

// A condition of a start rule or an index rule, possibly negated.
struct Condition {
  std::string kind;
  bool negated = false;
  std::vector<core::Value> args;
};

struct IndexRule {
  int type = kIndexTypeEvent;
  core::Value data;                // kIndexTypeEvent: nil matches any value
  std::optional<Condition> check;  // kIndexTypeFun
  int index = 1;
  std::string event;  // the event it was written for; not compared
};

struct StartRecord {
  std::vector<std::string> eventList;
  std::vector<Condition> checkList;
  std::vector<IndexRule> checkIndexList;
  bool readyGut = false;
  bool notRecord = false;
  bool optional = false;
  bool mustEvent = false;
  // The tutorial never starts by itself.
  bool empty() const { return eventList.empty() && checkList.empty() && checkIndexList.empty(); }
};

// One action of `showHandle` or `handle`. Which fields a kind uses:
//   closeAllWindows; closeWindow window; openWindow window, style ("default" or "special");
//   runCommand name, args; dispatchEvent name; callWindow window, member, name (method),
//   args; callObject owner, member, name (method), args; setField owner, name (field),
//   value; runnerCall name (operation), args.
struct Action {
  std::string kind;
  std::string window;
  std::string owner;
  std::string member;
  std::string name;
  std::string style;
  std::vector<core::Value> args;
  core::Value value;
};

struct OffPoint {
  double x = 0, y = 0;
  std::optional<double> x1, y1;  // drags: where the drag starts, relative to the point
};

struct NextEvent {
  int type = kDataTypeOther;
  std::string event;
  core::Value data;  // nil: any value
};

struct Step {
  int type = kTypeNo;
  int responseTpye = kResponseTpyeClick;
  std::string ui;      // window name (kTypeWindow) or target root (kTypeFun)
  std::string window;  // windowNode: the window whose getter gives the node
  std::string getter;  // hudPanel, windowNode, fightNode, sceneNode: the getter
  std::vector<core::Value> getterArgs;
  std::string module;  // dotted path below the root; empty: the root itself
  std::string bg = kDefaultEffect;
  std::vector<Action> showHandle;
  std::vector<Action> handle;
  OffPoint offPoint;
  bool isEnd = false;
  bool isAction = false;
  std::vector<NextEvent> nextEvent;
};

// One fault of the file: which tutorial, step (from 1) and field, and what is wrong.
struct Problem {
  std::uint32_t tutorial = 0;  // 0: the file itself
  std::optional<std::size_t> step;
  std::string field;
  std::string message;
  std::string text() const;
};

class InductData {
 public:
  static constexpr const char* kPath = "guide/InductData.json";

  // Reads the shipped file through the file search paths; an unreadable file is one problem.
  std::vector<Problem> loadFile();
  // Replaces the content with what the text holds; each problem is logged on "error" and
  // disables its tutorial.
  std::vector<Problem> load(std::string_view jsonText);

  // Indexed by tutorial id; a disabled or absent tutorial has no entry.
  std::map<std::uint32_t, std::vector<Step>> Data;
  std::map<std::uint32_t, StartRecord> StartData;
  std::set<std::uint32_t> disabled;

  const std::vector<Step>* steps(std::uint32_t id) const;
  const StartRecord* start(std::uint32_t id) const;
};

// Parses one tutorial entry of the file; problems go to `out`.
struct Tutorial {
  std::uint32_t id = 0;
  std::vector<Step> steps;
  StartRecord start;
};
std::optional<Tutorial> readTutorial(const core::Value& entry, std::vector<Problem>& out);

InductData& inductData();

}  // namespace game::guide

#pragma once
// The tutorial's entries into windows and models, by the names its data uses: the calls
// (owner, member, method), the fields it sets (owner, field), the node getters of
// windows and scenes (owner, getter) and the reads of the models its conditions and
// arguments test (a name: "copyCleared", "CopyData.area_id"). It lives below the features,
// so a feature answers the tutorial without including it: a feature registers the
// entries of its windows where it registers itself, and declares the entries of its
// models with its names (InductNames.h), which the tutorial adds when it registers. An
// entry that no one registered does nothing (the actions after it still run), a target
// whose getter is absent is not ready and an absent read is nil. Windows also answer
// their readiness fields here, so the touch layer waits while one slides or builds.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Node.h"

namespace game::guide {

// A registry the features fill: the root's own instance is the implementation.
class InductCalls {
 public:
  using Args = std::vector<core::Value>;
  using Call = std::function<void(const Args&)>;
  using Field = std::function<void(const core::Value&)>;
  using Getter = std::function<engine::NodePtr(const Args&)>;
  // A window's own readiness field ("isUIMoving", "isInit"); absent while it has none.
  using Flag = std::function<std::optional<bool>()>;
  // A model value or condition the data names; nil when the model is absent.
  using Read = std::function<core::Value(const Args&)>;

  void addCall(std::string owner, std::string member, std::string method, Call fn);
  void addField(std::string owner, std::string field, Field fn);
  void addGetter(std::string owner, std::string getter, Getter fn);
  void addFlag(std::string owner, std::string field, Flag fn);
  void addRead(std::string name, Read fn);
  // Every entry of the other registry (one already here is kept).
  void addFrom(const InductCalls& other);

  // False when no one registered the entry.
  bool call(std::string_view owner, std::string_view member, std::string_view method, const Args& args) const;
  bool set(std::string_view owner, std::string_view field, const core::Value& value) const;
  engine::NodePtr get(std::string_view owner, std::string_view getter, const Args& args) const;
  bool hasCall(std::string_view owner, std::string_view member, std::string_view method) const;
  bool hasField(std::string_view owner, std::string_view field) const;
  bool hasGetter(std::string_view owner, std::string_view getter) const;
  // Absent when no one registered the field or the window does not answer it now.
  std::optional<bool> flag(std::string_view owner, std::string_view field) const;
  // Nil when no one registered the read.
  core::Value read(std::string_view name, const Args& args = {}) const;

 private:
  using Key3 = std::tuple<std::string, std::string, std::string>;
  using Key2 = std::pair<std::string, std::string>;
  std::map<Key3, Call> calls_;
  std::map<Key2, Field> fields_;
  std::map<Key2, Getter> getters_;
  std::map<Key2, Flag> flags_;
  std::map<std::string, Read, std::less<>> reads_;
};

}  // namespace game::guide

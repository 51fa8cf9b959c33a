#pragma once
// The tutorial's entries into windows and models, by the names its data uses: the calls
// (owner, member, method), the fields it sets (owner, field) and the node getters of
// windows and scenes (owner, getter). A feature registers the entries it answers where it
// registers itself; an entry that no one registered does nothing (the actions after it
// still run) and a target whose getter is absent is not ready. Windows also answer their
// readiness fields here, so the touch layer waits while one slides or builds.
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

  void addCall(std::string owner, std::string member, std::string method, Call fn);
  void addField(std::string owner, std::string field, Field fn);
  void addGetter(std::string owner, std::string getter, Getter fn);
  void addFlag(std::string owner, std::string field, Flag fn);

  // False when no one registered the entry.
  bool call(std::string_view owner, std::string_view member, std::string_view method, const Args& args) const;
  bool set(std::string_view owner, std::string_view field, const core::Value& value) const;
  engine::NodePtr get(std::string_view owner, std::string_view getter, const Args& args) const;
  bool hasCall(std::string_view owner, std::string_view member, std::string_view method) const;
  bool hasField(std::string_view owner, std::string_view field) const;
  bool hasGetter(std::string_view owner, std::string_view getter) const;
  // Absent when no one registered the field or the window does not answer it now.
  std::optional<bool> flag(std::string_view owner, std::string_view field) const;

 private:
  using Key3 = std::tuple<std::string, std::string, std::string>;
  using Key2 = std::pair<std::string, std::string>;
  std::map<Key3, Call> calls_;
  std::map<Key2, Field> fields_;
  std::map<Key2, Getter> getters_;
  std::map<Key2, Flag> flags_;
};

}  // namespace game::guide

#pragma once
// Command: the command bus. A name ("ui show", "soldier list", "logviewer") maps to one
// handler; windows and controllers run commands by name, and whole command lines (chat
// console, unlock rows) go through parse, which only ever passes literal arguments.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Registration.h"
#include "core/Value.h"

namespace core {

class Command {
 public:
  using Args = std::vector<Value>;
  using Handler = std::function<Value(const Args&)>;

  // Stores the handler. A name is bound once: binding it again throws, naming both owners
  // (core/Registration.h). An empty handler is a binding that cannot run (the scripts'
  // "not a function").
  void bind(std::string_view name, Handler handler);
  // Binds the name whether or not it was bound, replacing the earlier handler on purpose.
  void rebind(std::string_view name, Handler handler);
  void unbind(std::string_view name);
  bool isBound(std::string_view name) const { return map_.count(name) != 0; }

  // Calls the bound handler and returns its result; nil when nothing runnable is bound.
  Value run(std::string_view name, const Args& args);
  Value run(std::string_view name, std::initializer_list<Value> args = {}) {
    return run(name, Args(args));
  }

  // Runs a command line: the longest bound prefix of words wins, the other words are
  // literal arguments (numbers, true/false, quoted or bare texts).
  Value parse(const Value& line);
  Value parse(const char* line) { return parse(Value(line)); }
  Value parse(const std::string& line) { return parse(Value(line)); }

  // The handler the most recent parse found (empty when none).
  const Handler& lastCall() const { return __last_call; }

 private:
  std::map<std::string, Handler, std::less<>> map_;
  NameOwners owners_{"command"};
  Handler __last_call;
};

Command& command();

// One argument word of a command line as a literal value.
Value commandArgument(std::string_view word);

}  // namespace core

/*
 * Keeps named handlers in a map and runs them either by exact name or from a text line. Binding
 * and unbinding update owners_ together with the map, so a name's claim and its handler come and
 * go as a pair. Both ways of running copy the handler before calling it.
 */
#include "core/Command.h"

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace core {

Command& command() { return use<Command>(); }

namespace {
void checkName(std::string_view name) { gcAssert(!name.empty(), "command name must be a non-empty text"); }
}  // namespace

void Command::bind(std::string_view name, Handler handler) {
  checkName(name);
  // Claimed before the map is touched: a name that is already bound throws here and keeps its
  // earlier handler.
  owners_.claim(name);
  map_.insert_or_assign(std::string(name), std::move(handler));
}

void Command::rebind(std::string_view name, Handler handler) {
  checkName(name);
  owners_.reclaim(name);
  map_.insert_or_assign(std::string(name), std::move(handler));
}

void Command::unbind(std::string_view name) {
  checkName(name);
  owners_.release(name);
  if (auto it = map_.find(name); it != map_.end()) map_.erase(it);
}

Value Command::run(std::string_view name, const Args& args) {
  checkName(name);
  auto it = map_.find(name);
  if (it == map_.end() || !it->second) {
    logMgr().info(std::string(name) + " 命令没有绑定处理函数");
    return {};
  }
  // Copy: the handler may unbind itself while it runs.
  Handler h = it->second;
  return h(args);
}

Value commandArgument(std::string_view word) {
  if (auto n = parseDecimal(word)) return *n;
  if (word == "true") return true;
  if (word == "false") return false;
  // The length check keeps a lone quote mark from counting as both opening and closing quote.
  // Quotes also keep a word as text: 'true' in quotes gives the text, not the boolean.
  if (word.size() >= 2 && (word.front() == '"' || word.front() == '\'') && word.back() == word.front()) {
    return Value(word.substr(1, word.size() - 2));
  }
  return Value(word);
}

Value Command::parse(const Value& lineValue) {
  if (!lineValue.isString() || lineValue.asString().empty()) return {};
  const std::string& line = lineValue.asString();

  std::vector<std::string_view> words;
  std::string_view rest = line;
  for (;;) {
    auto blank = rest.find(' ');
    words.push_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }

  std::size_t taken = 0;
  const Handler* found = nullptr;
  bool bound = false;
  // Tries the longest name first. For "ui show bag 2" with "ui show" bound, four and three words
  // miss, two match, and taken = 2 leaves "bag" and 2 as arguments. A bound but empty handler also
  // ends the search, so no shorter name is tried.
  for (std::size_t n = words.size(); n >= 1 && !bound; --n) {
    std::string name(words[0]);
    for (std::size_t i = 1; i < n; ++i) {
      name += ' ';
      name += words[i];
    }
    if (auto it = map_.find(name); it != map_.end()) {
      bound = true;
      found = &it->second;
      taken = n;
    }
  }

  __last_call = found ? *found : Handler();
  if (!found || !*found) {
    logMgr().error("Command parse error: " + line);
    return {};
  }
  Args args;
  for (std::size_t i = taken; i < words.size(); ++i) {
    // An empty word (two blanks in a row) carries no argument.
    if (words[i].empty()) continue;
    args.push_back(commandArgument(words[i]));
  }
  // A copy again, since a handler that calls parse itself replaces __last_call while it runs.
  Handler h = __last_call;
  return h(args);
}

}  // namespace core

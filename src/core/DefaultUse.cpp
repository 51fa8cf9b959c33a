#include "core/DefaultUse.h"

#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace core {

std::string defaultMethodName(std::string_view text) {
  std::string plain(text);
  for (std::string_view anonymous : {std::string_view("(anonymous namespace)::"), std::string_view("{anonymous}::")}) {
    for (std::size_t at; (at = plain.find(anonymous)) != std::string::npos;) plain.erase(at, anonymous.size());
  }
  const std::string_view signature = plain;
  // The parameter list opens at the first '(' outside a template argument list (a return
  // type may be std::function<void()>).
  std::size_t open = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const char c = signature[i];
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (c == '(' && depth == 0) {
      open = i;
      break;
    }
  }
  std::string_view head = signature.substr(0, open);
  // The qualified name is the last word (templates in a return type hold blanks).
  depth = 0;
  std::size_t start = 0;
  for (std::size_t i = head.size(); i-- > 0;) {
    const char c = head[i];
    if (c == '>') ++depth;
    else if (c == '<' && depth > 0) --depth;
    else if ((c == ' ' || c == '*' || c == '&') && depth == 0) {
      start = i + 1;
      break;
    }
  }
  std::string_view name = head.substr(start);
  // Keep the class and the member.
  const std::size_t member = name.rfind("::");
  if (member == std::string_view::npos) return std::string(name);
  const std::size_t owner = name.rfind("::", member == 0 ? 0 : member - 1);
  if (owner == std::string_view::npos || owner >= member) return std::string(name);
  return std::string(name.substr(owner + 2));
}

const DefaultUses::Use* DefaultUses::count(const char* signature) {
  if (keeping_ > 0) return nullptr;
  if (auto it = bySignature_.find(signature); it != bySignature_.end()) {
    ++uses_[it->second].count;
    return nullptr;
  }
  // A literal may have one address per library: the same method merges by name.
  const std::string method = defaultMethodName(signature);
  for (std::size_t i = 0; i < uses_.size(); ++i) {
    if (uses_[i].method == method) {
      bySignature_.emplace(signature, i);
      ++uses_[i].count;
      return nullptr;
    }
  }
  bySignature_.emplace(signature, uses_.size());
  uses_.push_back(Use{method, 1});
  return &uses_.back();
}

const std::vector<DefaultUses::Use>& defaultUses(const Services& root) {
  static const std::vector<DefaultUses::Use> none;
  const DefaultUses* uses = root.find<DefaultUses>();
  return uses ? uses->uses() : none;
}

namespace {
DefaultUses* usesOf(Services* root) {
  if (!root) return nullptr;
  if (DefaultUses* uses = root->find<DefaultUses>()) return uses;
  return &root->emplace<DefaultUses>();
}
}  // namespace

DefaultKeep::DefaultKeep() : uses_(usesOf(Services::currentOrNull())) {
  if (uses_) uses_->keep(true);
}

DefaultKeep::~DefaultKeep() {
  if (uses_) uses_->keep(false);
}

void noteDefaultUse(const char* signature) {
  Services* root = Services::currentOrNull();
  DefaultUses* uses = usesOf(root);
  if (!uses) return;
  const DefaultUses::Use* first = uses->count(signature);
  if (!first) return;
  // The first use: one line, only where a developer reads the log.
  if (Config* config = root->find<Config>(); config && config->is_debug()) {
    const std::string method = first->method;
    if (LogMgr* log = root->find<LogMgr>()) log->log("warning", "a do-nothing default answered", method);
  }
}

}  // namespace core

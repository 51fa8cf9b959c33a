#pragma once
// A do-nothing default says so in each body with GC_DEFAULT(): the current root counts
// every method answered that way (defaultUses) and, in a debug run, writes one "warning"
// line naming it on its first use. So the composed client can list each port method that
// no feature answers. A default that is the real implementation (a state holder, a
// platform stand-in) does not mark its bodies; docs/architecture.md lists those.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

class Services;

// The root's record of the defaults it has run, in order of first use.
class DefaultUses {
 public:
  struct Use {
    std::string method;  // "Owner::method"
    std::uint64_t count = 0;
  };
  const std::vector<Use>& uses() const { return uses_; }
  // Counts one run of the default of that signature (a literal: its address keys it);
  // gives its entry on its first run only. Nothing counts while a provider keeps a
  // default's record (GC_KEEP).
  const Use* count(const char* signature);
  void keep(bool on) { keeping_ += on ? 1 : -1; }

 private:
  std::vector<Use> uses_;
  std::unordered_map<const char*, std::size_t> bySignature_;
  int keeping_ = 0;
};

// The defaults the root has run (none when it has run none).
const std::vector<DefaultUses::Use>& defaultUses(const Services& root);

// Counts one use of the default whose compiler signature this is (__PRETTY_FUNCTION__).
void noteDefaultUse(const char* signature);

// While it lives, the current root counts no default: a provider that keeps a default's
// record by calling it answers the call itself.
class DefaultKeep {
 public:
  DefaultKeep();
  ~DefaultKeep();
  DefaultKeep(const DefaultKeep&) = delete;
  DefaultKeep& operator=(const DefaultKeep&) = delete;

 private:
  DefaultUses* uses_;
};

// "Owner::method" of a compiler signature: the last class and the member, without the
// namespaces, the return type or the parameters.
std::string defaultMethodName(std::string_view signature);

}  // namespace core

#define GC_DEFAULT() ::core::noteDefaultUse(__PRETTY_FUNCTION__)
// A provider's call of the default it keeps the record of: GC_KEEP(Port::method(args)).
#define GC_KEEP(call) (::core::DefaultKeep{}, call)

#pragma once
// Registration: who is registering now, and the refusal of a name registered twice.
//
// Registries (reply handlers, window classes, tip kinds, scenes, commands) keep the owner
// of every name they hold. The owner is whoever stands in the innermost Registrar scope
// when the name is claimed: a feature's name while its register function runs, "start-up"
// outside every scope. A second claim of a held name throws DuplicateRegistration naming
// both owners, so a later registration never silently replaces an earlier one; registries
// that allow a replacement on purpose say so by name (rebind, replace).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Assert.h"

namespace core {

struct DuplicateRegistration : AssertionFailure {
  using AssertionFailure::AssertionFailure;
};

// The registry of owners: the root's own instance is the implementation.
class Registrar {
 public:
  static constexpr std::string_view kStartUp = "start-up";

  // Registrations made while it lives are owned by `owner`; scopes nest.
  class Scope {
   public:
    Scope(Registrar& registrar, std::string owner);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Registrar& registrar_;
  };

  std::string_view current() const { return stack_.empty() ? kStartUp : std::string_view(stack_.back()); }

 private:
  std::vector<std::string> stack_;
};

// The current root's owner of registrations ("start-up" without a root or a registrar).
std::string currentOwner();

// The owners of one registry's names.
class NameOwners {
 public:
  explicit NameOwners(std::string kind) : kind_(std::move(kind)) {}

  // Records the current owner for the name; throws DuplicateRegistration when it is held.
  void claim(std::string_view name);
  void claim(std::string_view name, std::string owner);
  // Hands the name to the current owner whether or not it was held (a rebinding on purpose).
  void reclaim(std::string_view name);
  void release(std::string_view name);
  bool holds(std::string_view name) const { return owners_.count(name) != 0; }
  // The owner of a held name, or none.
  const std::string* ownerOf(std::string_view name) const;

 private:
  std::string kind_;
  std::map<std::string, std::string, std::less<>> owners_;
};

}  // namespace core

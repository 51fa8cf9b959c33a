/*
 * Records which owner registered each name and refuses a second claim. Scopes push and pop owners
 * on the registrar's stack, so they must end in reverse order of their start.
 */
#include "core/Registration.h"

#include "core/Services.h"

namespace core {

Registrar::Scope::Scope(Registrar& registrar, std::string owner) : registrar_(registrar) {
  registrar_.stack_.push_back(std::move(owner));
}

Registrar::Scope::~Scope() { registrar_.stack_.pop_back(); }

std::string currentOwner() {
  Services* root = Services::currentOrNull();
  const Registrar* registrar = root ? root->find<Registrar>() : nullptr;
  // Without a root or a registrar, the owner is kStartUp.
  return std::string(registrar ? registrar->current() : Registrar::kStartUp);
}

void NameOwners::claim(std::string_view name) { claim(name, currentOwner()); }

void NameOwners::claim(std::string_view name, std::string owner) {
  if (const std::string* first = ownerOf(name)) {
    // Thrown before owners_ changes, so the first owner keeps the name.
    throw DuplicateRegistration(kind_ + " \"" + std::string(name) + "\" registered twice: by " +
                                *first + " and by " + owner);
  }
  owners_.emplace(std::string(name), std::move(owner));
}

void NameOwners::reclaim(std::string_view name) {
  // Needed first, because emplace leaves an existing entry as it is.
  release(name);
  owners_.emplace(std::string(name), currentOwner());
}

void NameOwners::release(std::string_view name) {
  if (auto it = owners_.find(name); it != owners_.end()) owners_.erase(it);
}

const std::string* NameOwners::ownerOf(std::string_view name) const {
  auto it = owners_.find(name);
  return it == owners_.end() ? nullptr : &it->second;
}

}  // namespace core

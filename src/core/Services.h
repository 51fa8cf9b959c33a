#pragma once
// Services: the storage of the composition root. Every process-wide manager and model
// of the client is one instance owned here, created in load order and destroyed in
// reverse. A module reaches another through its accessor (eventMgr(), logMgr(), ...),
// which reads the current root; a test makes a fresh root and gets a clean world.
// The current root is per thread: a thread that makes its own root works in its own
// world, and a thread that makes none has no current root.
#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace core {

namespace detail {
std::size_t nextServiceSlot();
template <class T>
std::size_t serviceSlot() {
  static const std::size_t slot = nextServiceSlot();
  return slot;
}
}  // namespace detail

class Services {
 public:
  // Becomes the current root of this thread; the previous one comes back when this one
  // goes.
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Creates the service; creating a kind twice is a programming error.
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    return install<T>(std::make_unique<T>(std::forward<Args>(args)...));
  }

  // Installs an implementation for an interface kind I (a stand-in or a test double).
  template <class I, class Impl>
  Impl& install(std::unique_ptr<Impl> impl) {
    return share<I>(std::shared_ptr<Impl>(std::move(impl)));
  }

  // Installs an object that other roots hold too (the host's read-only design tables,
  // loaded once for every thread); it lives while any root holds it.
  template <class I, class Impl>
  Impl& share(std::shared_ptr<Impl> impl) {
    std::size_t slot = detail::serviceSlot<I>();
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    if (slots_[slot]) throw std::logic_error(std::string("service created twice: ") + typeid(I).name());
    Impl* raw = impl.get();
    slots_[slot] = static_cast<I*>(raw);
    owned_.push_back(Owned{slot, std::shared_ptr<void>(std::move(impl))});
    return *raw;
  }

  // Installs the implementation unless the kind is already there (a neighbour's default
  // that the neighbour itself, or a test, may have installed first). What it installs is
  // a default: the neighbour's real implementation may take its place with provide.
  template <class I, class Impl, class... Args>
  I& installIfMissing(Args&&... args) {
    if (I* present = find<I>()) return *present;
    I& made = install<I>(std::make_unique<Impl>(std::forward<Args>(args)...));
    markDefault(detail::serviceSlot<I>(), true);
    return made;
  }

  // Installs a feature's real implementation of a kind. A default (installIfMissing) steps
  // aside; it stays alive, unreachable, until the root goes, so nothing that took it
  // dangles. An implementation installed on purpose (a test double) stays: nullptr. A
  // provide after a provideOver of the kind is a programming error (it would drop the
  // chain's bottom unseen): the whole provider registers before the ones chained over it.
  template <class I, class Impl>
  Impl* provide(std::unique_ptr<Impl> impl) {
    std::size_t slot = detail::serviceSlot<I>();
    if (isChainedSlot(slot)) {
      throw std::logic_error(std::string("provide after provideOver: ") + typeid(I).name() +
                             " is chained already; provide it before the providers over it");
    }
    if (find<I>() && !isDefaultSlot(slot)) return nullptr;
    if (slot < slots_.size()) slots_[slot] = nullptr;  // the default stays owned, unreachable
    Impl& made = share<I>(std::shared_ptr<Impl>(std::move(impl)));
    markDefault(slot, false);
    markProvided(slot);
    return &made;
  }

  // Provides a kind that several features answer in part, each around the one before it:
  // make(before) builds the new provider from the one now in place (a default, another
  // feature's provider, or nullptr), which stays owned for it. One installed on purpose
  // (a test double) stays: nullptr.
  template <class I, class Make>
  auto provideOver(Make make) -> decltype(make(static_cast<I*>(nullptr)).get()) {
    const std::size_t slot = detail::serviceSlot<I>();
    I* before = find<I>();
    if (before && !isDefaultSlot(slot) && !isProvidedSlot(slot)) return nullptr;
    auto impl = make(before);
    using Impl = typename decltype(impl)::element_type;
    if (slot < slots_.size()) slots_[slot] = nullptr;  // the one before stays owned
    Impl& made = share<I>(std::shared_ptr<Impl>(std::move(impl)));
    markDefault(slot, false);
    markProvided(slot);
    markChained(slot);
    return &made;
  }

  // Whether the kind holds a default that provide would replace.
  template <class I>
  bool isDefault() const {
    return isDefaultSlot(detail::serviceSlot<I>());
  }

  template <class T>
  T* find() const {
    std::size_t slot = detail::serviceSlot<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
  }

  template <class T>
  T& get() const {
    if (T* t = find<T>()) return *t;
    throw std::logic_error(std::string("service not loaded: ") + typeid(T).name());
  }

  // Destroys every service now, newest first.
  void clear();

  static Services& current();
  static Services* currentOrNull();

 private:
  struct Owned {
    std::size_t slot;
    std::shared_ptr<void> object;
  };
  void markDefault(std::size_t slot, bool isDefault) {
    if (slot >= defaults_.size()) defaults_.resize(slot + 1, false);
    defaults_[slot] = isDefault;
  }
  bool isDefaultSlot(std::size_t slot) const { return slot < defaults_.size() && defaults_[slot]; }
  void markProvided(std::size_t slot) {
    if (slot >= provided_.size()) provided_.resize(slot + 1, false);
    provided_[slot] = true;
  }
  bool isProvidedSlot(std::size_t slot) const { return slot < provided_.size() && provided_[slot]; }
  void markChained(std::size_t slot) {
    if (slot >= chained_.size()) chained_.resize(slot + 1, false);
    chained_[slot] = true;
  }
  bool isChainedSlot(std::size_t slot) const { return slot < chained_.size() && chained_[slot]; }

  std::vector<void*> slots_;
  std::vector<bool> defaults_;
  std::vector<bool> provided_;  // by a feature (provide, provideOver), not on purpose
  std::vector<bool> chained_;   // by provideOver
  std::vector<Owned> owned_;
  Services* previous_ = nullptr;
};

// The one call-site form for the global managers: use<EventMgr>() or the named
// accessor each module declares beside its class (eventMgr()).
template <class T>
T& use() {
  return Services::current().get<T>();
}

// A neighbour's interface on the current root: the one installed, or (on first use) its
// own do-nothing default, which the neighbour's real one may later replace with provide.
template <class I>
I& port() {
  return Services::current().installIfMissing<I, I>();
}

}  // namespace core

#pragma once
// A counted handle for the small objects a fight makes and drops by the hundred (log
// lines, status instances). The count is a plain integer inside the object: one fight
// runs on one thread, and its lines and statuses never leave it while the fight can
// still change them, so the handle pays no atomic operation and no separate control
// block; the memory comes from the per-thread free lists (FreeList.h). A handle reads
// like the shared pointer it stands for: ->, *, get(), a test for null, comparison.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "server/battle/FreeList.h"

namespace server {

// The count, as a base of the counted type. Copying the object copies its fields, never
// its count: a copy is a new object that nothing holds yet.
class CountedBase {
 public:
  CountedBase() noexcept = default;
  CountedBase(const CountedBase&) noexcept {}
  CountedBase& operator=(const CountedBase&) noexcept { return *this; }

 protected:
  ~CountedBase() = default;

 private:
  template <class>
  friend class Counted;
  std::uint32_t refs_ = 0;
};

template <class T>
class Counted {
 public:
  using element_type = T;

  Counted() noexcept = default;
  Counted(std::nullptr_t) noexcept {}
  Counted(const Counted& o) noexcept : p_(o.p_) { hold(); }
  Counted(Counted&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Counted& operator=(const Counted& o) noexcept {
    Counted(o).swap(*this);
    return *this;
  }
  Counted& operator=(Counted&& o) noexcept {
    Counted(std::move(o)).swap(*this);
    return *this;
  }
  Counted& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  ~Counted() { drop(); }

  // A new object, value-initialised from args, held by the handle returned.
  template <class... A>
  static Counted make(A&&... args) {
    void* m = detail::BlockList<sizeof(T)>::take();
    T* p;
    try {
      p = ::new (m) T(std::forward<A>(args)...);
    } catch (...) {
      detail::BlockList<sizeof(T)>::give(m);
      throw;
    }
    return Counted(p);
  }

  T* get() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void reset() noexcept { Counted().swap(*this); }
  void swap(Counted& o) noexcept { std::swap(p_, o.p_); }

  friend bool operator==(const Counted& a, const Counted& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Counted& a, std::nullptr_t) noexcept { return !a.p_; }

 private:
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  explicit Counted(T* p) noexcept : p_(p) { hold(); }
  void hold() noexcept {
    if (p_) ++static_cast<CountedBase*>(p_)->refs_;
  }
  void drop() noexcept {
    if (p_ && --static_cast<CountedBase*>(p_)->refs_ == 0) {
      p_->~T();
      detail::BlockList<sizeof(T)>::give(p_);
    }
  }
  T* p_ = nullptr;
};

}  // namespace server

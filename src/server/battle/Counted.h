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

namespace detail {

// Objects of a type that keeps its storage (see Counted): handed back whole, with their
// lists' capacity, instead of being destroyed, up to N a thread.
template <class T, std::size_t N = 512>
class Spares {
 public:
  static T* take() noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    if (n_ != 0 && !closed_) return items_[--n_];
#endif
    return nullptr;
  }
  static bool give(T* p) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    if (n_ < N && !closed_) {
      if (n_ == 0) reaper_.arm();  // the first one kept registers the thread's clean-up
      items_[n_++] = p;
      return true;
    }
#endif
    (void)p;
    return false;
  }

 private:
  struct Reaper {
    void arm() {}
    ~Reaper() {
      closed_ = true;
      while (n_ != 0) {
        T* p = items_[--n_];
        p->~T();
        ::operator delete(p);
      }
    }
  };
  static inline thread_local T* items_[N];
  static inline thread_local std::size_t n_ = 0;
  static inline thread_local bool closed_ = false;
  static inline thread_local Reaper reaper_;
};

}  // namespace detail

// A type that declares `static constexpr bool kKeepsStorage = true` and a
// `clearForReuse()` that makes it as new (its lists emptied, their capacity kept) is
// kept whole when its last handle goes, and a make() without arguments hands it out
// again: a log line's notice lists then grow once per thread, not once per line.
template <class T>
concept KeepsStorage = requires(T& t) {
  requires T::kKeepsStorage;
  t.clearForReuse();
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
    if constexpr (KeepsStorage<T> && sizeof...(A) == 0) {
      if (T* kept = detail::Spares<T>::take()) return Counted(kept);
    }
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
    if (p_ && --static_cast<CountedBase*>(p_)->refs_ == 0) release(p_);
  }
  [[gnu::noinline]] static void release(T* p) noexcept {
    if constexpr (KeepsStorage<T>) {
      p->clearForReuse();
      if (detail::Spares<T>::give(p)) return;
    }
    p->~T();
    detail::BlockList<sizeof(T)>::give(p);
  }
  T* p_ = nullptr;
};

}  // namespace server

#pragma once
// Storage for the small objects a fight makes and drops by the hundred (log lines,
// status instances; see Counted.h). Blocks of one size wait on a per-thread free
// list and are handed out again, instead of each going through the heap: a fight's
// lines are all freed together when its step's log goes, which overflows the heap's own
// small caches. Every block is a plain operator new block, so a block freed on another
// thread simply joins that thread's list, and a thread that ends frees what it holds.
// Address-sanitized builds use the heap directly, so that a use after free is still seen.
#include <cstddef>
#include <new>

namespace server {

namespace detail {

template <std::size_t Size>
class BlockList {
 public:
  static void* take() {
#if !defined(__SANITIZE_ADDRESS__)
    if (Node* n = head_) {
      head_ = n->next;
      return n;
    }
    reaper_.arm();  // the first use registers the thread's clean-up
#endif
    return ::operator new(Size);
  }
  static void give(void* p) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    if (!closed_) {
      Node* n = static_cast<Node*>(p);
      n->next = head_;
      head_ = n;
      return;
    }
#endif
    ::operator delete(p);
  }

 private:
  struct Node {
    Node* next;
  };
  static_assert(Size >= sizeof(Node));
  // Frees the thread's blocks when the thread ends; blocks given back after that (by
  // objects that outlive it in the thread's own clean-up) go straight to the heap.
  struct Reaper {
    void arm() {}
    ~Reaper() {
      closed_ = true;
      while (Node* n = head_) {
        head_ = n->next;
        ::operator delete(n);
      }
    }
  };
  // Plain pointers stay usable through the thread's clean-up, whatever its order.
  static inline thread_local Node* head_ = nullptr;
  static inline thread_local bool closed_ = false;
  static inline thread_local Reaper reaper_;
};

}  // namespace detail

// An allocator over those lists, for std::allocate_shared of single objects.
template <class T>
struct FreeListAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  FreeListAllocator() = default;
  template <class U>
  FreeListAllocator(const FreeListAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(detail::BlockList<sizeof(T)>::take());
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    detail::BlockList<sizeof(T)>::give(p);
  }
  template <class U>
  bool operator==(const FreeListAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace server

/*
 * Stores a short list in an array inside the object and switches to one heap block when that is
 * full. data_ points at whichever storage is in use, so element access needs no case distinction;
 * only growing, freeing and moving ask where the entries are. Copies and inserts go through
 * reserve and push_back, and moves through take. Because T is trivially copyable and destructible,
 * entries are moved as raw bytes and dropped by changing size_ alone.
 */
#pragma once
// A list of trivially copyable values that keeps its first N entries inside itself and
// moves to the heap only past them. Target and candidate lists are made, copied and
// dropped a few hundred times a fight and almost never hold more than a field's
// eighteen fighters, so they cost no allocation at all. The subset of std::vector the
// battle uses, with the same meaning.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>

namespace server {

template <class T, std::size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  InlineList() noexcept = default;
  InlineList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  InlineList(It first, It last) {
    assign(first, last);
  }
  // Copying is written out because data_ may point into its own object; a memberwise copy would
  // point into the other list.
  InlineList(const InlineList& o) { assign(o.begin(), o.end()); }
  InlineList(InlineList&& o) noexcept { take(o); }
  InlineList& operator=(const InlineList& o) {
    // Goes through assign, so a heap block already held is used again when it is large enough.
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  InlineList& operator=(InlineList&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~InlineList() { release(); }

  // The iterator_category test keeps plain numbers out, so assign(3, 7) on a list of int reaches
  // the count version below.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  void assign(It first, It last) {
    size_ = 0;
    if constexpr (std::is_base_of_v<std::random_access_iterator_tag,
                                    typename std::iterator_traits<It>::iterator_category>)
      reserve(static_cast<size_type>(last - first));
    for (; first != last; ++first) push_back(*first);
  }

  void assign(size_type count, const T& v) {
    // v may be an entry of this list, which reserve could free or the loop overwrite.
    const T copy = v;
    size_ = 0;
    reserve(count);
    for (size_type i = 0; i < count; ++i) data_[i] = copy;
    size_ = count;
  }

  iterator begin() noexcept { return data_; }
  iterator end() noexcept { return data_ + size_; }
  const_iterator begin() const noexcept { return data_; }
  const_iterator end() const noexcept { return data_ + size_; }
  const_iterator cbegin() const noexcept { return data_; }
  const_iterator cend() const noexcept { return data_ + size_; }
  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_type capacity() const noexcept { return capacity_; }

  T& operator[](size_type i) noexcept { return data_[i]; }
  const T& operator[](size_type i) const noexcept { return data_[i]; }
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  // Needs a non-empty list, as front and pop_back do; with size_ at 0 the index would wrap around.
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  // Grows to exactly n and never shrinks. The new block is obtained before anything changes, so a
  // failed allocation leaves the list as it was. Growing makes earlier pointers and iterators
  // invalid.
  void reserve(size_type n) {
    if (n <= capacity_) return;
    T* grown = static_cast<T*>(::operator new(n * sizeof(T)));
    if (size_) std::memcpy(grown, data_, size_ * sizeof(T));
    release();
    data_ = grown;
    capacity_ = n;
  }
  void push_back(const T& v) {
    if (size_ == capacity_) {
      const T copy = v;  // v may live in this list
      // Doubling keeps repeated appends cheap: with N = 4 the capacity goes 4, 8, 16.
      reserve(capacity_ * 2);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = v;
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    push_back(T(std::forward<A>(args)...));
    return back();
  }
  void pop_back() noexcept { --size_; }
  // Keeps the heap block, so refilling the list needs no new allocation.
  void clear() noexcept { size_ = 0; }

  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    // The offset turns the const iterator into a writable pointer. The tail is then moved down
    // over the gap; pos in the single form must be an entry, not end().
    T* f = data_ + (first - data_);
    T* l = data_ + (last - data_);
    std::move(l, end(), f);
    size_ -= static_cast<size_type>(l - f);
    return f;
  }
  iterator insert(const_iterator pos, const T& v) {
    // Kept as an index, since push_back may move the storage. The new entry is appended and
    // rotated into place: c put at 2 in a b d gives a b d c, then a b c d.
    const difference_type at = pos - data_;
    const T copy = v;
    push_back(copy);
    std::rotate(data_ + at, end() - 1, end());
    return data_ + at;
  }

  // As with std::vector, [first, last) must not come from this list.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  iterator insert(const_iterator pos, It first, It last) {
    const difference_type at = pos - data_;
    const size_type before = size_;
    for (; first != last; ++first) push_back(*first);
    std::rotate(data_ + at, data_ + before, end());
    return data_ + at;
  }

  friend bool operator==(const InlineList& a, const InlineList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool onHeap() const noexcept { return data_ != inline_; }
  // Leaves size_ alone: reserve depends on it staying, and the move assignment has it set by take
  // afterwards.
  void release() noexcept {
    if (onHeap()) ::operator delete(data_);
    data_ = inline_;
    capacity_ = N;
  }
  // Leaves o empty and inline.
  void take(InlineList& o) noexcept {
    // A heap block changes hands, but inline entries have to be copied, so pointers into an inline
    // list do not follow a move. The old data_ is overwritten without being freed; the caller
    // releases it first.
    if (o.onHeap()) {
      data_ = o.data_;
      capacity_ = o.capacity_;
      o.data_ = o.inline_;
      o.capacity_ = N;
    } else {
      data_ = inline_;
      capacity_ = N;
      if (o.size_) std::memcpy(inline_, o.inline_, o.size_ * sizeof(T));
    }
    size_ = o.size_;
    o.size_ = 0;
  }

  T* data_ = inline_;
  size_type size_ = 0;
  size_type capacity_ = N;
  T inline_[N];
};

}  // namespace server

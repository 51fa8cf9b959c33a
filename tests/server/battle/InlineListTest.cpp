// The inline list must behave as std::vector does, on both sides of its inline size:
// fights rarely pass it, so the golden fights alone would never see the heap half.
#include "server/battle/InlineList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using List = server::InlineList<int, 4>;

std::vector<int> asVector(const List& l) {
  return std::vector<int>(l.begin(), l.end());
}

// Applies the same edits to both and compares after each.
struct Twin {
  List list;
  std::vector<int> model;
  void push(int v) {
    list.push_back(v);
    model.push_back(v);
  }
  void check() const { ASSERT_EQ(asVector(list), model); }
};

TEST(InlineList, EditsMatchAVectorAcrossTheInlineSize) {
  for (int count : {0, 3, 4, 5, 9, 17}) {
    SCOPED_TRACE(count);
    Twin t;
    for (int i = 0; i < count; ++i) t.push(i * 10);
    t.check();
    t.list.insert(t.list.begin(), -1);
    t.model.insert(t.model.begin(), -1);
    t.check();
    const int extra[] = {7, 8, 9};
    t.list.insert(t.list.begin() + 1, std::begin(extra), std::end(extra));
    t.model.insert(t.model.begin() + 1, std::begin(extra), std::end(extra));
    t.check();
    t.list.erase(t.list.begin() + 2);
    t.model.erase(t.model.begin() + 2);
    t.check();
    t.list.erase(t.list.begin(), t.list.begin() + 2);
    t.model.erase(t.model.begin(), t.model.begin() + 2);
    t.check();
    // Pushing an element of the list itself while it grows.
    for (int i = 0; i < 6; ++i) {
      t.list.push_back(t.list.front());
      t.model.push_back(t.model.front());
    }
    t.check();
  }
}

TEST(InlineList, CopiesAndMovesKeepTheirOwnStorage) {
  for (int count : {2, 4, 11}) {
    SCOPED_TRACE(count);
    List a;
    for (int i = 0; i < count; ++i) a.push_back(i);
    List copy = a;
    copy[0] = 99;
    EXPECT_EQ(a[0], 0) << "a copy shares storage";
    List moved = std::move(a);
    EXPECT_EQ(moved.size(), static_cast<std::size_t>(count));
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
    a.push_back(5);
    EXPECT_EQ(asVector(a), std::vector<int>{5});
    copy = moved;
    EXPECT_TRUE(copy == moved);
    moved = std::move(copy);
    EXPECT_EQ(moved.size(), static_cast<std::size_t>(count));
    moved.assign(3, 1);
    EXPECT_EQ(asVector(moved), (std::vector<int>{1, 1, 1}));
  }
}

}  // namespace

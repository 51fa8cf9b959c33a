#pragma once
// The layout check shared by the table tests: the last row of a table's fixture fills
// every cell of the table's design, and the loader must read each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/Value.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"

namespace store_test {

using server::Pair;
using server::Triple;

// A cell of the fully filled row holds a value of the column's kind: a number, a text that
// is no number, or two or three parts joined by "%".
template <class M>
void expectCellOfKind(const std::string& cell, std::string_view column) {
  const auto joins = std::count(cell.begin(), cell.end(), '%');
  if constexpr (std::is_same_v<M, server::Number> || std::is_same_v<M, double>) {
    EXPECT_TRUE(server::cellNumber(cell)) << column << ": a number column holds " << cell;
  } else if constexpr (std::is_same_v<M, server::Text> || std::is_same_v<M, std::string>) {
    EXPECT_FALSE(server::cellNumber(cell)) << column << ": a text column holds " << cell;
  } else if constexpr (std::is_same_v<M, server::PairCell> || std::is_same_v<M, Pair>) {
    EXPECT_EQ(joins, 1) << column << ": a pair column holds " << cell;
  } else {
    EXPECT_EQ(joins, 2) << column << ": a triple column holds " << cell;
  }
}

// The last row of a table's fixture fills every cell of the table's design with a value of
// the column's kind. It must name exactly the layout's cells, each cell must suit the kind
// the layout gives it, and every field must come out of the load set (lists full).
template <class T>
void expectLastRowFillsEveryColumn() {
  SCOPED_TRACE(std::string(T::name));
  std::optional<core::Value> doc = server::loadJsonFromFile(server::StaticDataMgr::fileOf(T::name));
  ASSERT_TRUE(doc);
  const core::Value& rows = doc->get("Array");
  ASSERT_GT(rows.size(), 0u);
  const core::Value& last = rows.at(rows.size() - 1);

  std::set<std::string> cells;
  for (const auto& [name, value] : last.asObject()) cells.insert(name);
  const std::vector<std::string> slots = server::detail::slotNames<T>();
  EXPECT_EQ(cells, std::set<std::string>(slots.begin(), slots.end()));

  auto keyOf = [&](const auto& column) {
    return server::cellNumber(last.get(column.name).asString()).value_or(-1);
  };
  auto table = server::GetDataList<T>();
  const typename T::Record* record = nullptr;
  if constexpr (server::detail::kKeyCount<T> == 1) {
    const auto* found = table->get(keyOf(std::get<0>(T::keys)));
    if (found) record = found->get();
  } else {
    const auto* inner = table->get(keyOf(std::get<0>(T::keys)));
    const auto* found = inner ? inner->get(keyOf(std::get<1>(T::keys))) : nullptr;
    if (found) record = found->get();
  }
  ASSERT_NE(record, nullptr);

  auto check = [&](const auto& column) {
    using C = std::remove_cvref_t<decltype(column)>;
    using M = typename C::Member;
    const auto& field = record->*column.member;
    if constexpr (server::kIsListColumn<M>) {
      EXPECT_EQ(field.size(), static_cast<std::size_t>(C::count)) << column.name;
      for (const std::string& name : server::detail::listCellNames(column.name, C::count)) {
        expectCellOfKind<typename M::value_type>(last.get(name).toText(), name);
      }
    } else {
      EXPECT_TRUE(field.has_value()) << column.name;
      expectCellOfKind<M>(last.get(column.name).toText(), column.name);
    }
  };
  std::apply([&](const auto&... c) { (check(c), ...); }, T::columns);
}

}  // namespace store_test

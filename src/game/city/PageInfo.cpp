/*
 * Builds the city map's fixed tables in code and hands them out by constant reference. Each table
 * is a function-local static, made on the first call and kept for the run, so pointers into it
 * stay valid. makePages assembles the pages from three helpers: cells spreads touch ranges into
 * cell keys, entry fills one building place, and page adds the ground-piece keys.
 */
#include "game/city/PageInfo.h"

#include <string>

namespace game::city {

namespace {

struct CellRun {
  int firstRow, lastRow, firstCol, lastCol;
};

// Both ends of a run count: {6, 6, 28, 30} gives 6_28, 6_29 and 6_30, which is x 1400 to 1550 and
// y 300 to 350 on the map. Overlapping runs are allowed, as the set keeps a key once.
std::set<std::string> cells(std::initializer_list<CellRun> runs) {
  std::set<std::string> out;
  for (const CellRun& r : runs) {
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
      for (int col = r.firstCol; col <= r.lastCol; ++col) {
        out.insert(std::to_string(row) + "_" + std::to_string(col));
      }
    }
  }
  return out;
}

ClickEntry entry(int id, int color, double growX, double growY, double nameX, double nameY,
                 std::set<std::string> area) {
  ClickEntry e;
  e.id = id;
  // 8004 gives page 8, so an id has to agree with the page number makePages files it under.
  e.page = id / 1000;
  e.color = color;
  // The id names images as well: BuilderView loads grow/1004.png and txt/1004.png for entry 1004.
  e.grow = std::to_string(id);
  e.growX = growX;
  e.growY = growY;
  e.nameX = nameX;
  e.nameY = nameY;
  e.area = std::move(area);
  return e;
}

PageEntry page(PieceBounds b, std::initializer_list<ClickEntry> entries) {
  PageEntry p;
  p.pieces = b;
  for (int r = b.minRow; r <= b.maxRow; ++r) {
    // Page 1's bounds {0, 2, 4, 9} mean rows 0 to 2 and columns 4 to 9, which makes 18 keys from
    // 0_4 to 2_9.
    for (int c = b.minCol; c <= b.maxCol; ++c) p.need.push_back(std::to_string(r) + "_" + std::to_string(c));
  }
  // If an id were repeated, emplace would keep the first entry.
  for (const ClickEntry& e : entries) p.click.emplace(e.id, e);
  return p;
}

std::map<int, PageEntry> makePages() {
  std::map<int, PageEntry> pages;
  pages.emplace(1, page({0, 2, 4, 9},
                        {
                            entry(1001, 1, 1321, 112, 1484, 326, cells({{6, 6, 28, 30}, {7, 7, 29, 30}})),
                            entry(1002, 1, 1249, 329, 1418, 540,
                                  cells({{7, 7, 25, 28}, {8, 10, 25, 29}, {11, 11, 26, 29}, {12, 12, 26, 28}})),
                            entry(1003, 1, 1903, 120, 1997, 316, cells({{3, 5, 39, 41}, {6, 6, 39, 40}})),
                            entry(1004, 1, 1686, 299, 1752, 287, cells({{6, 9, 34, 35}})),
                            entry(1005, 1, 1763, 374, 1875, 520,
                                  cells({{8, 8, 37, 37}, {9, 10, 36, 38}, {11, 12, 35, 39}})),
                            entry(1006, 1, 1992, 425, 2099, 593, cells({{9, 9, 41, 43}, {10, 11, 40, 43}})),
                            entry(1007, 1, 1535, 447, 1641, 574, cells({{9, 9, 32, 33}, {10, 12, 31, 34}})),
                        }));
  // Columns 7 to 9 of rows 0 to 2 belong to page 1 as well; PageData::getNotImageList spares such
  // shared pieces.
  pages.emplace(2, page({0, 5, 7, 13},
                        {
                            entry(2001, 1, 2578, 375, 2636, 582, cells({{8, 8, 54, 55}, {9, 11, 52, 55}})),
                            entry(2002, 1, 2407, 654, 2489, 795,
                                  cells({{13, 13, 50, 51}, {14, 14, 49, 51}, {15, 15, 48, 51}, {16, 16, 48, 50}})),
                            entry(2003, 1, 2642, 658, 2683, 825,
                                  cells({{14, 14, 54, 56}, {15, 15, 54, 55}, {16, 16, 53, 55}})),
                            entry(2004, 1, 2548, 615, 3000, 740, cells({{14, 14, 58, 59}, {15, 18, 56, 59}})),
                            entry(2005, 1, 2596, 850, 2675, 1013,
                                  cells({{18, 18, 53, 55}, {19, 19, 53, 56}, {20, 20, 52, 54}})),
                            entry(2006, 1, 2782, 828, 2859, 1077,
                                  cells({{19, 19, 58, 61}, {20, 20, 57, 60}, {21, 21, 56, 60}})),
                        }));
  // Color 5 picks a different name plate image from the 1 used on pages 1 and 2.
  pages.emplace(8, page({0, 5, 0, 5},
                        {
                            entry(8001, 5, 766, 710, 896, 864,
                                  cells({{14, 14, 17, 17}, {15, 15, 15, 17}, {16, 16, 15, 19}, {17, 17, 16, 19},
                                         {18, 18, 16, 18}})),
                            entry(8002, 5, 764, 520, 898, 642, cells({{10, 10, 17, 19}, {11, 13, 16, 19}})),
                            entry(8003, 5, 404, 896, 655, 1085,
                                  cells({{18, 18, 9, 10}, {19, 19, 9, 12}, {20, 20, 9, 14}, {21, 21, 10, 15},
                                         {22, 22, 12, 15}, {23, 23, 12, 14}})),
                            entry(8004, 5, 449, 603, 723, 888,
                                  cells({{13, 13, 10, 11}, {14, 14, 10, 12}, {15, 15, 10, 13}, {16, 16, 10, 14},
                                         {17, 17, 11, 14}, {18, 18, 13, 14}})),
                        }));
  return pages;
}

}  // namespace

const std::map<int, PageEntry>& PageInfo::pages() {
  static const std::map<int, PageEntry> kPages = makePages();
  return kPages;
}

const std::map<int, std::map<int, PageParticleRecord>>& PageParticle() {
  // The plist name carries no extension because BuilderLayer appends it. Without a rotation the
  // particle's own is left alone.
  static const std::map<int, std::map<int, PageParticleRecord>> kParticles = {
      {1, {{1002, {1002, "main_1", 1338, 452, std::nullopt}}, {1006, {1006, "main_5", 2044, 530, std::nullopt}}}},
      {8, {{8004, {8004, "main_6", 610, 700, -45.0}}}},
  };
  return kParticles;
}

const std::map<int, PageOpenRow>& PageOpenTable() {
  // All rows are of type 1, a team level: page 1 opens at 0, page 8 at 10, and pages 2 to 7 wait
  // for 999.
  static const std::map<int, PageOpenRow> kOpen = {
      {1, {1, 0}},   {2, {1, 999}}, {3, {1, 999}}, {4, {1, 999}},
      {5, {1, 999}}, {6, {1, 999}}, {7, {1, 999}}, {8, {1, 10}},
  };
  return kOpen;
}

}  // namespace game::city

#pragma once
// The fixed geometry of the city map: its size, the ground-piece grid, the click entries
// of pages 1, 2 and 8, the particles of some buildings and which pages may be dragged to.
// Map coordinates: origin at the map's top-left corner, y downward.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game::city {

// One building place on the wheel. `area` holds the 50 x 50 map cells a touch must land
// in, as "row_column".
struct ClickEntry {
  int id = 0;
  int page = 0;
  int color = 0;
  std::string grow;  // the highlight image's name: always the id
  double growX = 0, growY = 0;
  int hasName = 1;
  double nameX = 0, nameY = 0;
  std::set<std::string> area;
};

struct PieceBounds {
  int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
};

struct PageEntry {
  std::vector<std::string> need;  // piece keys "row_column", row by row
  PieceBounds pieces;
  std::map<int, ClickEntry> click;
};

struct PageParticleRecord {
  int id = 0;
  std::string plist;
  double x = 0, y = 0;  // map coordinates
  std::optional<double> rotation;
};

// A page may be turned to when the team level (type 1) or the highest cleared copy
// (type 2) reaches `data`.
struct PageOpenRow {
  int type = 1;
  int data = 0;
};

struct PageInfo {
  static constexpr int width = 3500;
  static constexpr int height = 3500;
  static constexpr int radius = 1750;
  static constexpr int piece_width = 256;
  static constexpr int piece_height = 256;
  static constexpr int row = 14;
  static constexpr int column = 14;
  static constexpr int left_space = 84;
  static constexpr int distance = 1045;
  static constexpr int cell = 50;  // side of a touch-area cell

  // Entries for pages 1, 2 and 8 only.
  static const std::map<int, PageEntry>& pages();
};

// By page, then by entry id.
const std::map<int, std::map<int, PageParticleRecord>>& PageParticle();
// Indexed by page 1 to 8.
const std::map<int, PageOpenRow>& PageOpenTable();

}  // namespace game::city

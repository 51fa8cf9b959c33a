#pragma once
// WordFilter: masks banned words in chat text and rejects player names holding banned
// words, forbidden characters or reserved texts. Matching works on bytes through a
// prefix tree, case-insensitive for ASCII letters only.
//
// The banned set is always the words of "cbm/badword.txt" plus the current server
// additions minus the current server removals. The server's update replaces the
// previous one as a whole, and the tree is rebuilt from the three lists, so taking back
// an earlier addition never takes a word out of the shipped list.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class WordFilter {
 public:
  static constexpr std::string_view kWordFile = "cbm/badword.txt";

  WordFilter();

  // Every banned word masked, byte for byte, by "*" (a Chinese character becomes three).
  std::string filter(std::string_view text);
  // True when the text holds a banned word.
  bool check(std::string_view text);
  // True when the name is not acceptable: a forbidden character, a banned word, or a
  // reserved text anywhere in it.
  bool checkName(std::string_view name);
  // A server update: words separated by ","; empty pieces are nothing.
  void resetBadWord(std::string_view additions, std::string_view removals);
  // Switches the filter on or off; only before the first load has it any effect.
  void setIsOpen(bool flag);
  // Adds reserved name texts.
  void setEspecialNames(const std::vector<std::string>& names);

  // Number of banned words in force (loads first).
  std::size_t wordCount();

  // While switched off, the word tree (shipped list and server updates alike), the
  // forbidden characters and the default reserved texts stay empty for the whole run;
  // only texts given to setEspecialNames still reject names.

 private:
  // The tree in flat arrays: a node's edges are edges_[first .. first + count), sorted by
  // byte; the root's edges are also kept in a direct table.
  struct Node {
    std::uint32_t first = 0;
    std::uint16_t count = 0;
    bool end = false;
  };
  struct Edge {
    std::uint8_t byte;
    std::uint32_t child;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  void load();
  void ensureLoaded() {
    if (!loaded_) load();
  }
  void rebuild();
  std::uint32_t step(std::uint32_t node, std::uint8_t byte) const;
  // Length of the longest banned word starting at `at`, 0 when none.
  std::size_t longestAt(std::string_view text, std::size_t at) const;
  bool scanCheck(std::string_view text) const;

  bool open_ = true;
  bool loaded_ = false;

  std::set<std::string, std::less<>> fileWords_;
  std::vector<std::string> lastAdd_;
  std::vector<std::string> lastDel_;
  std::size_t words_ = 0;

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::array<std::uint32_t, 256> rootNext_{};

  std::array<bool, 256> forbidden_{};
  std::vector<std::string> especial_;
};

WordFilter& wordFilter();

}  // namespace core

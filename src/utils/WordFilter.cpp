/*
 * Finds banned words by walking a byte-wise prefix tree from each position of a text, and also
 * tests names against forbidden bytes and reserved texts. The queries and the server update load
 * the word file on first use; later updates only replace the two server lists and rebuild the
 * tree. Tree words and scanned bytes go through the same lowercase table, which is what makes them
 * comparable.
 */
#include "utils/WordFilter.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace core {

namespace {

// Built at compile time. Bytes from 128 up map to themselves, so multi-byte UTF-8 characters pass
// unchanged.
constexpr std::array<std::uint8_t, 256> makeLower() {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    t[i] = static_cast<std::uint8_t>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
  }
  return t;
}
constexpr std::array<std::uint8_t, 256> kLower = makeLower();

constexpr std::string_view kForbiddenNameChars = "/\\\"'<>&%@[],\r\n\t|";
constexpr std::string_view kDefaultReserved[] = {"\u3000", "\uFF1B"};  // 　 and ；

std::string lowered(std::string_view word) {
  std::string s(word);
  for (char& c : s) c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
  return s;
}

// Pieces are lowered to match the tree: "a,,B" gives "a" and "b". The loop ends because start
// moves past each comma, or past the end of the list after the last piece.
std::vector<std::string> splitWords(std::string_view list) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    if (comma > start) words.push_back(lowered(list.substr(start, comma - start)));
    start = comma + 1;
  }
  return words;
}

}  // namespace

WordFilter& wordFilter() {
  return use<WordFilter>();
}

// Gives the tree an empty root with no edges, so lookups simply find nothing if the filter is
// switched off and rebuild never runs.
WordFilter::WordFilter() {
  rootNext_.fill(kNone);
  nodes_.emplace_back();
}

void WordFilter::setIsOpen(bool flag) {
  if (!loaded_) open_ = flag;
}

void WordFilter::setEspecialNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name.empty()) {
      // An empty text is inside every name and would reject them all.
      logMgr().error("WordFilter.setEspecialNames: empty reserved text ignored");
      continue;
    }
    // Names are kept in their own case and compared exactly, unlike banned words, so "GM" and "gm"
    // are two entries.
    if (std::find(especial_.begin(), especial_.end(), name) == especial_.end()) {
      especial_.push_back(name);
    }
  }
}

void WordFilter::load() {
  // Set before the switch is tested, so a filter that is off also counts as loaded and is not
  // tried again on each query.
  loaded_ = true;
  if (!open_) return;
  for (char c : kForbiddenNameChars) forbidden_[static_cast<unsigned char>(c)] = true;
  std::vector<std::string> reserved(std::begin(kDefaultReserved), std::end(kDefaultReserved));
  setEspecialNames(reserved);

  debug().resetTime("WordFilter.initDict");
  if (!fileUtils().fullPathForFilename(kWordFile)) {
    logMgr().error("WordFilter: word list missing:", std::string(kWordFile));
  }
  const std::string text = fileUtils().getStringFromFile(kWordFile);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // Either line-end byte closes a word, and "\r\n" merely adds an empty piece that the length
    // test drops. Running i up to text.size() picks up a last line without a line end.
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      if (i > start) fileWords_.insert(lowered(std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
  }
  rebuild();
  debug().showTime("WordFilter.initDict");
}

void WordFilter::resetBadWord(std::string_view additions, std::string_view removals) {
  // The shipped words must be in fileWords_ before rebuild, or the tree would hold the server's
  // words alone.
  ensureLoaded();
  lastAdd_ = splitWords(additions);
  lastDel_ = splitWords(removals);
  // Switched off, the tree stays empty for the whole run, server words included.
  if (open_) rebuild();
}

void WordFilter::rebuild() {
  // The banned set: shipped words, plus this update's additions, minus its removals.
  std::set<std::string, std::less<>> words = fileWords_;
  words.insert(lastAdd_.begin(), lastAdd_.end());
  // Removals come last, so a word in both server lists ends up not banned.
  for (const std::string& w : lastDel_) words.erase(w);
  words_ = words.size();

  // Build with per-node edge lists, then lay them out flat. Words arrive in byte order,
  // so every node's edges are appended already sorted.
  std::vector<std::vector<Edge>> children(1);
  std::vector<bool> ends(1, false);
  for (const std::string& w : words) {
    std::uint32_t node = 0;
    for (char c : w) {
      auto b = static_cast<std::uint8_t>(c);
      auto& list = children[node];
      // Sorted input means a shared prefix can only be the newest edge. After "ab", the word "ac"
      // reuses the node for "a", finds "b" as its last edge and adds "c" behind it.
      if (!list.empty() && list.back().byte == b) {
        node = list.back().child;
        continue;
      }
      auto id = static_cast<std::uint32_t>(children.size());
      // The edge must be stored before children grows: emplace_back may move the outer vector and
      // leave the reference list dangling.
      list.push_back(Edge{b, id});
      children.emplace_back();
      ends.push_back(false);
      node = id;
    }
    // Marks the word's end on the node, not by a lack of edges, so "ab" stays a word when "abc"
    // extends it.
    ends[node] = true;
  }

  nodes_.assign(children.size(), Node{});
  edges_.clear();
  std::size_t total = 0;
  for (const auto& list : children) total += list.size();
  edges_.reserve(total);
  for (std::size_t n = 0; n < children.size(); ++n) {
    // Node numbers stay the same in the flat layout, so the child ids stored in the edges remain
    // valid.
    nodes_[n].first = static_cast<std::uint32_t>(edges_.size());
    nodes_[n].count = static_cast<std::uint16_t>(children[n].size());
    nodes_[n].end = ends[n];
    edges_.insert(edges_.end(), children[n].begin(), children[n].end());
  }
  // Cleared first so that no first byte of the previous tree keeps pointing at an old node number.
  rootNext_.fill(kNone);
  for (const Edge& e : children[0]) rootNext_[e.byte] = e.child;
}

// The root uses its direct table since every scan position starts there. Other nodes are searched
// in line up to 8 edges and by bisection above that, which relies on the edges being sorted by
// byte.
std::uint32_t WordFilter::step(std::uint32_t node, std::uint8_t byte) const {
  if (node == 0) return rootNext_[byte];
  const Node& n = nodes_[node];
  const Edge* first = edges_.data() + n.first;
  const Edge* last = first + n.count;
  if (n.count <= 8) {
    for (const Edge* e = first; e != last; ++e) {
      if (e->byte == byte) return e->child;
    }
    return kNone;
  }
  const Edge* e =
      std::lower_bound(first, last, byte, [](const Edge& a, std::uint8_t b) { return a.byte < b; });
  return e != last && e->byte == byte ? e->child : kNone;
}

std::size_t WordFilter::longestAt(std::string_view text, std::size_t at) const {
  std::uint32_t node = 0;
  std::size_t best = 0;
  for (std::size_t j = at; j < text.size(); ++j) {
    node = step(node, kLower[static_cast<unsigned char>(text[j])]);
    if (node == kNone) break;
    // Goes on after a hit to prefer the longest word: with "ab" and "abc" banned, "ABCd" gives 3.
    // If the longer path fails, the last full word stands.
    if (nodes_[node].end) best = j - at + 1;
  }
  return best;
}

bool WordFilter::scanCheck(std::string_view text) const {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (longestAt(text, i) > 0) return true;
  }
  return false;
}

std::string WordFilter::filter(std::string_view text) {
  ensureLoaded();
  Debug& d = debug();
  d.resetTime("WordFilter.filter");
  std::string out(text);
  std::size_t i = 0;
  while (i < out.size()) {
    // Matches against the untouched text, not out, so asterisks already written cannot affect a
    // later match. With "ab" banned, "xABy" becomes "x**y", and the scan resumes at "y".
    std::size_t len = longestAt(text, i);
    if (len == 0) {
      ++i;
      continue;
    }
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i), len, '*');
    i += len;
  }
  d.showTime("WordFilter.filter");
  return out;
}

bool WordFilter::check(std::string_view text) {
  ensureLoaded();
  Debug& d = debug();
  d.resetTime("WordFilter.check");
  bool found = scanCheck(text);
  d.showTime("WordFilter.check");
  return found;
}

// Runs the cheap byte table first, then the tree, then the reserved texts.
bool WordFilter::checkName(std::string_view name) {
  ensureLoaded();
  for (char c : name) {
    if (forbidden_[static_cast<unsigned char>(c)]) return true;
  }
  if (check(name)) return true;
  for (const std::string& reserved : especial_) {
    if (name.find(reserved) != std::string_view::npos) return true;
  }
  return false;
}

std::size_t WordFilter::wordCount() {
  ensureLoaded();
  return words_;
}

}  // namespace core

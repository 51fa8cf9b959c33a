// The defaults say what they are. Read from the sources: every class installed as a port's
// default (installIfMissing, core::port, an accessor that installs one on first use, a
// fallback object handed to portOr or kept for a missing service) either marks its bodies
// with GC_DEFAULT(), so the wiring sweep sees each run, or is listed in the architecture
// notes as the implementation itself. And every port that providers chain over has
// something at the bottom of the chain, so that the last provider's hand-on reaches one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceText.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readSources;
using testing_support::Sources;

std::string lastName(const std::string& qualified) {
  const std::size_t at = qualified.rfind("::");
  return at == std::string::npos ? qualified : qualified.substr(at + 2);
}

// The block that opens at the first '{' from `from`, when no ';' comes before it.
std::string blockFrom(const std::string& text, std::size_t from) {
  const std::size_t open = text.find('{', from);
  const std::size_t stop = text.find(';', from);
  if (open == std::string::npos || (stop != std::string::npos && stop < open)) return {};
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{')
      ++depth;
    else if (text[i] == '}' && --depth == 0)
      return text.substr(open, i - open + 1);
  }
  return text.substr(open);
}

// Class name (no namespace) -> the files that install it as a default.
std::map<std::string, std::set<std::string>> installedDefaults(const Sources& files) {
  static const std::regex ifMissing(R"(installIfMissing<\s*[\w:]+\s*,\s*([\w:]+)\s*>)");
  static const std::regex portOf(R"((?:^|[^\w:])(?:core::)?port<([\w:]+)>\(\))");
  static const std::regex onFirstUse(
      R"(return\s+[\w().>-]+?(?:\.|->)install<[\w:]+>\(std::make_unique<([\w:]+)>)");
  static const std::regex keptForMissing(
      R"(find<[\w:]+>\(\)\)\s*return\s*\*\w+;\s*static\s+([\w:]+)\s+(\w+);\s*return\s+\2;)");
  static const std::regex fallback(R"(portOr<[\w:]+>\((\w+)\))");
  std::map<std::string, std::set<std::string>> found;
  auto all = [&](const std::string& path, const std::string& text, const std::regex& r,
                 const char* cue) {
    if (text.find(cue) == std::string::npos) return;  // std::regex is slow: only where it can match
    for (auto it = std::sregex_iterator(text.begin(), text.end(), r); it != std::sregex_iterator();
         ++it)
      found[lastName((*it)[1])].insert(path);
  };
  for (const auto& [path, text] : files) {
    if (path == "core/Services.h") continue;  // the templates themselves
    all(path, text, ifMissing, "installIfMissing<");
    all(path, text, portOf, "port<");
    all(path, text, onFirstUse, "install<");
    all(path, text, keptForMissing, "find<");
    if (text.find("portOr<") == std::string::npos) continue;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), fallback);
         it != std::sregex_iterator(); ++it) {
      // The fallback's type: its declaration in this file or in the header of its name.
      const std::regex declared("([\\w:]+)\\s+" + (*it)[1].str() + "\\s*;");
      const std::string header =
          path.ends_with(".cpp") ? path.substr(0, path.size() - 4) + ".h" : path;
      std::smatch m;
      bool seen = false;
      for (const std::string& in : {path, header}) {
        auto f = files.find(in);
        if (f != files.end() && std::regex_search(f->second, m, declared)) {
          found[lastName(m[1])].insert(path);
          seen = true;
          break;
        }
      }
      EXPECT_TRUE(seen) << path << ": the type of the fallback " << (*it)[1]
                        << " is not declared beside it";
    }
  }
  // A port named by an alias is the class it names.
  static const std::regex alias(R"(using\s+(\w+)\s*=\s*([\w:]+)\s*;)");
  std::map<std::string, std::string> aliases;
  for (const auto& [path, text] : files)
    if (text.find("using ") != std::string::npos)
      for (auto it = std::sregex_iterator(text.begin(), text.end(), alias);
           it != std::sregex_iterator(); ++it)
        aliases[(*it)[1]] = lastName((*it)[2]);
  std::map<std::string, std::set<std::string>> resolved;
  for (auto& [name, where] : found) {
    auto a = aliases.find(name);
    resolved[a != aliases.end() ? a->second : name].insert(where.begin(), where.end());
  }
  return resolved;
}

// Whether a body of the class (in its definition or defined out of line) says GC_DEFAULT().
bool marked(const Sources& files, const std::string& cls) {
  const std::regex definition("\\b(?:class|struct)\\s+" + cls + "\\b");
  const std::regex member("\\b" + cls + "::~?\\w+\\s*\\(");
  for (const auto& [path, text] : files) {
    if (text.find("GC_DEFAULT()") == std::string::npos || text.find(cls) == std::string::npos)
      continue;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), definition);
         it != std::sregex_iterator(); ++it)
      if (blockFrom(text, static_cast<std::size_t>(it->position())).find("GC_DEFAULT()") !=
          std::string::npos)
        return true;
    if (!path.ends_with(".cpp")) continue;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), member);
         it != std::sregex_iterator(); ++it) {
      // Past the parameter list: a body opens before any ';'.
      const std::size_t close =
          text.find(')', static_cast<std::size_t>(it->position() + it->length()));
      if (close != std::string::npos &&
          blockFrom(text, close).find("GC_DEFAULT()") != std::string::npos)
        return true;
    }
  }
  return false;
}

// The names before the colon of each item of the notes' "Real defaults" list (an item may
// run on over indented lines).
std::set<std::string> listedRealDefaults() {
  std::ifstream in(GC_SOURCE_DIR "/docs/architecture.md");
  std::vector<std::string> items;
  std::string line;
  bool inList = false;
  while (std::getline(in, line)) {
    if (line.starts_with("#")) inList = line.find("Real defaults") != std::string::npos;
    if (!inList) continue;
    if (line.starts_with("- "))
      items.push_back(line);
    else if (line.starts_with("  ") && !items.empty())
      items.back() += " " + line;
    else
      items.emplace_back();
  }
  std::set<std::string> names;
  const std::regex name("`([A-Za-z_:]+)`");
  for (const std::string& item : items) {
    const std::string head = item.substr(0, item.find(": "));
    for (auto it = std::sregex_iterator(head.begin(), head.end(), name);
         it != std::sregex_iterator(); ++it)
      names.insert(lastName((*it)[1]));
  }
  return names;
}

const Sources& sources() {
  static const Sources files = readSources(GC_SOURCE_DIR "/src");
  return files;
}

TEST(DefaultClasses, EveryClassInstalledAsAPortsDefaultIsMarkedOrListedAsTheImplementation) {
  const Sources& files = sources();
  ASSERT_GT(files.size(), 100u);
  const auto defaults = installedDefaults(files);
  // The reading finds the kinds of installs there are.
  for (const char* known : {"CountingTipsHider", "DefaultDesignLookup", "NoEffectLayer",
                            "NoHudTopBar", "CopyPanelsPort", "InductRunner", "TableUnitModels"})
    EXPECT_TRUE(defaults.contains(known)) << known;
  const std::set<std::string> listed = listedRealDefaults();
  ASSERT_TRUE(listed.contains("TableUnitModels"));
  std::ostringstream neither;
  int count = 0;
  for (const auto& [cls, where] : defaults) {
    if (listed.contains(cls) || marked(files, cls)) continue;
    neither << "\n  " << cls << " (installed in " << *where.begin() << ")";
    ++count;
  }
  EXPECT_EQ(count, 0)
      << count
      << " default class(es) neither mark their bodies with GC_DEFAULT() nor stand in"
         " docs/architecture.md's \"Real defaults\":"
      << neither.str();
}

// The port's own default, or a whole provider, under the first provider of a chain: installed
// by the client before the features register, or provided by a feature outright. The order
// needs no reading here: a provide made after a provideOver of its port throws, so the
// composed client of every app test fails on one registered too late.
TEST(DefaultClasses, EveryPortThatProvidersChainOverHasSomethingAtTheBottom) {
  const Sources& files = sources();
  // A provider made from the one before it (a named parameter of the maker) hands on to it.
  static const std::regex over(R"(provideOver<([\w:]+)>\(\s*\[[^\]]*\]\s*\(([^)]*)\))");
  static const std::regex named(R"(\*\s*\w+\s*$)");
  std::map<std::string, std::set<std::string>> chained;
  for (const auto& [path, text] : files) {
    if (path == "core/Services.h" || text.find("provideOver<") == std::string::npos) continue;
    std::size_t makers = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), over);
         it != std::sregex_iterator(); ++it) {
      ++makers;
      const std::string params = (*it)[2];
      if (std::regex_search(params, named)) chained[lastName((*it)[1])].insert(path);
    }
    std::size_t sites = 0;
    for (std::size_t at = text.find("provideOver<"); at != std::string::npos;
         at = text.find("provideOver<", at + 1))
      ++sites;
    EXPECT_EQ(sites, makers) << path
                             << ": a provideOver whose maker is not a lambda this check can read";
  }
  ASSERT_FALSE(chained.empty());
  const std::string& game = files.at("app/Game.cpp");
  const std::string beforeFeatures = game.substr(0, game.find("registerFeatures("));
  std::ostringstream bottomless;
  int count = 0;
  for (const auto& [port, where] : chained) {
    const std::regex provided("provide<[\\w:]*\\b" + port + ">");
    const std::regex installed("install(?:IfMissing)?<[\\w:]*\\b" + port + "\\s*[,>]");
    bool bottom = std::regex_search(beforeFeatures, installed);
    for (const auto& [path, text] : files)
      bottom =
          bottom || (text.find(port) != std::string::npos && std::regex_search(text, provided));
    if (bottom) continue;
    bottomless << "\n  " << port << " (chained in";
    for (const std::string& w : where) bottomless << " " << w;
    bottomless << ")";
    ++count;
  }
  EXPECT_EQ(count, 0)
      << count
      << " port(s) chained with provideOver whose last provider hands on to nothing: give the"
         " chain a bottom (the port's default installed before the features register, or a"
         " provider):"
      << bottomless.str();
}

}  // namespace

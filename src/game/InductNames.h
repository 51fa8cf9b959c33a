#pragma once
// The names the tutorial data may use of the features, each declared by the feature that
// owns it: windows with the controls a step may point at, the getters of windows, scenes,
// the fight and the HUD panels with their paths, the methods and fields of windows and
// models with their parameter letters (see game/guide/InductVocab.h), the windows the
// tutorial closes and opens, the model values it tests and the named constants. With the
// names, a feature declares the entries its models answer (`entries`): model calls,
// getters, the reads of its conditions and values and the runner operations (owner
// "runner"); the tutorial adds them to its registry (InductCalls) when it registers.
//
// It lives below the features: a feature includes it (through game/InductEntry.h), the
// tutorial reads it, and neither includes the other. Every folder src/game/<feature>/ with a
// file <Name>Induct.cpp defines there
//
//   void declare<Name>Induct(game::guide::InductNames& names);
//
// and the build generates the list of them (src/CMakeLists.txt). The names are the
// build's, not a root's: one table made from the list on first use and never changed, so
// the data is checked against every feature's names whichever features a root registered.
// The entries find their models in the current root when they run.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/InductCalls.h"

namespace game::guide {

class InductNames {
 public:
  // Target roots besides the windows: the HUD panels, the fight's nodes and the current
  // scene's getters, and the paths below the current scene.
  static constexpr std::string_view kHudPanel = "hudPanel";
  static constexpr std::string_view kFightNode = "fightNode";
  static constexpr std::string_view kSceneNode = "sceneNode";
  static constexpr std::string_view kSceneRoot = "sceneRoot";

  struct WindowCall {
    std::string_view window, member, method, params;
  };

  // Empty; inductNames() holds every feature's declarations.
  InductNames() = default;
  InductNames(const InductNames&) = delete;
  InductNames& operator=(const InductNames&) = delete;

  void addWindow(std::string_view window);
  // A control path of the window (the window is added too).
  void addControl(std::string_view window, std::string_view path);
  // A feature's name table: rows {window, name, flag} whose flag marks an operation, a
  // handler or a model field rather than a control. Every row names its window.
  template <class Table>
  void addTable(const Table& rows);
  // A getter of an open window (root "windowNode"): its parameter letters and the one path
  // allowed below the node ("" for none).
  void addWindowGetter(std::string_view window, std::string_view getter, std::string_view params,
                       std::string_view path = {});
  // A getter of another root (kHudPanel, kFightNode, kSceneNode).
  void addRootGetter(std::string_view root, std::string_view getter);
  // A path below a root getter's node, or below the current scene (kSceneRoot, getter "").
  void addRootPath(std::string_view root, std::string_view getter, std::string_view path);
  void addWindowCall(std::string_view window, std::string_view member, std::string_view method,
                     std::string_view params);
  void addObjectCall(std::string_view owner, std::string_view member, std::string_view method,
                     std::string_view params);
  void addField(std::string_view owner, std::string_view field, std::string_view params);
  void addClosable(std::string_view window);
  void addOpenable(std::string_view window, std::string_view style);
  // A model value of the condition "valueIs" ("ArenaData.localrank"), read by its name.
  void addValueField(std::string_view name);
  void addConstant(std::string_view name, double value);

  bool isWindow(std::string_view window) const;
  bool isControl(std::string_view window, std::string_view path) const;
  std::optional<std::string_view> windowGetterParams(std::string_view window, std::string_view getter) const;
  bool isWindowGetterPath(std::string_view window, std::string_view getter, std::string_view path) const;
  bool isRootGetter(std::string_view root, std::string_view getter) const;
  bool isRootPath(std::string_view root, std::string_view getter, std::string_view path) const;
  std::optional<std::string_view> windowCallParams(std::string_view window, std::string_view member,
                                                   std::string_view method) const;
  std::optional<std::string_view> objectCallParams(std::string_view owner, std::string_view member,
                                                   std::string_view method) const;
  std::optional<std::string_view> fieldParams(std::string_view owner, std::string_view field) const;
  bool isClosable(std::string_view window) const;
  bool isOpenable(std::string_view window, std::string_view style) const;
  bool isValueField(std::string_view name) const;
  std::optional<double> constant(std::string_view name) const;
  const std::vector<WindowCall>& windowCalls() const { return windowCalls_; }

  // The entries the features' models answer, which need no registration of the feature.
  InductCalls entries;

 private:
  using sv = std::string_view;
  // A stable view of the text (the tables keep views).
  sv keep(sv text);

  std::set<std::string, std::less<>> texts_;
  std::set<sv> windows_;
  std::set<std::pair<sv, sv>> controls_;
  struct Getter {
    sv params, path;
  };
  std::vector<std::tuple<sv, sv, Getter>> windowGetters_;
  std::set<std::pair<sv, sv>> rootGetters_;
  std::set<std::tuple<sv, sv, sv>> rootPaths_;
  std::vector<WindowCall> windowCalls_;
  std::vector<WindowCall> objectCalls_;  // owner in `window`
  std::vector<std::tuple<sv, sv, sv>> fields_;
  std::set<sv> closable_;
  std::set<std::pair<sv, sv>> openable_;
  std::set<sv> valueFields_;
  std::vector<std::pair<sv, double>> constants_;
};

template <class Table>
void InductNames::addTable(const Table& rows) {
  for (const auto& [window, name, notControl] : rows) {
    if (notControl) {
      addWindow(window);
    } else {
      addControl(window, name);
    }
  }
}

// Every feature's declarations (generated from the files src/game/<feature>/<Name>Induct.cpp).
void declareInductNames(InductNames& names);

// Every feature's declarations, made once.
const InductNames& inductNames();

}  // namespace game::guide

#pragma once
// FeatureContext: what a feature gets when it registers. Every feature folder
// src/game/<feature>/ has one <Name>Feature.cpp defining
//
//   extern const int <name>FeatureRank = 120;             // where it loads (see below)
//   void register<Name>Feature(game::FeatureContext& ctx);  // installs its pieces
//
// and the build generates the list of them (src/CMakeLists.txt), so adding a feature
// edits no central file. The start-up calls registerFeatures once, after the message
// layer: features run in rank order (then by name). A rank is the feature's place in the
// load order, ten times the step of the subsystem it builds on (player state 60, login
// 70, fights 90, heroes 100, line-ups and equipment 110, campaign 120, ...), so a feature
// loads after everything it needs.
//
// While a feature registers, it owns every name it registers (reply handlers, window
// classes, tip kinds, scenes, commands): a name registered twice fails here, at start-up,
// naming both owners.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Registration.h"
#include "core/Services.h"

namespace core {
class Command;
class EventMgr;
}  // namespace core
namespace manager {
class PopMgr;
class SceneMgr;
class TipsMgr;
}  // namespace manager

namespace game {

class ReplyTable;

class FeatureContext {
 public:
  FeatureContext(core::Services& root, std::string feature);
  FeatureContext(const FeatureContext&) = delete;
  FeatureContext& operator=(const FeatureContext&) = delete;

  const std::string& feature() const { return feature_; }
  core::Services& root() { return root_; }

  // The registries; each throws when its service is not in the root.
  ReplyTable& replies();
  manager::PopMgr& windows();  // window classes (createUIClass registers there)
  manager::TipsMgr& tips();
  manager::SceneMgr& scenes();
  core::Command& commands();
  core::EventMgr& events();

  // The feature's models, handlers and listeners live in the root like every service.
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    return root_.emplace<T>(std::forward<Args>(args)...);
  }
  template <class I, class Impl>
  Impl& install(std::unique_ptr<Impl> impl) {
    return root_.install<I>(std::move(impl));
  }

 private:
  core::Services& root_;
  std::string feature_;
  core::Registrar::Scope scope_;
};

// One generated entry per feature folder.
struct FeatureEntry {
  const char* name;  // the folder's name
  int rank;
  void (*registerFeature)(FeatureContext&);
};

// Every feature of the build, in no particular order (generated).
std::vector<FeatureEntry> featureList();
// The features in load order: by rank, then by name.
std::vector<FeatureEntry> featuresInLoadOrder();
// Registers every feature in load order; a failure (a duplicate name) propagates.
void registerFeatures(core::Services& root);
// Registers one feature by its folder's name (tests); false when there is none.
bool registerFeature(core::Services& root, std::string_view name);

}  // namespace game

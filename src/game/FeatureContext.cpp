/*
 * Runs the features' registration functions, each with a context of its own that names the feature
 * as owner for as long as the context lives. The accessors look their service up in the root at
 * each call.
 */
#include "game/FeatureContext.h"

#include <algorithm>
#include <string_view>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"

namespace game {

namespace {

// One registrar serves the whole root, so names claimed by different features meet in the same
// place.
core::Registrar& registrarOf(core::Services& root) {
  return root.installIfMissing<core::Registrar, core::Registrar>();
}

}  // namespace

// The scope is built from feature_, not from the parameter, which has been moved from by then;
// feature_ must therefore stay declared before scope_.
FeatureContext::FeatureContext(core::Services& root, std::string feature)
    : root_(root), feature_(std::move(feature)), scope_(registrarOf(root), feature_) {}

ReplyTable& FeatureContext::replies() { return root_.get<ReplyTable>(); }
manager::PopMgr& FeatureContext::windows() { return root_.get<manager::PopMgr>(); }
manager::TipsMgr& FeatureContext::tips() { return root_.get<manager::TipsMgr>(); }
manager::SceneMgr& FeatureContext::scenes() { return root_.get<manager::SceneMgr>(); }
core::Command& FeatureContext::commands() { return root_.get<core::Command>(); }
core::EventMgr& FeatureContext::events() { return root_.get<core::EventMgr>(); }

std::vector<FeatureEntry> featuresInLoadOrder() {
  std::vector<FeatureEntry> list = featureList();
  std::sort(list.begin(), list.end(), [](const FeatureEntry& a, const FeatureEntry& b) {
    // The views compare characters, where bare pointers would compare addresses. Rank 100 comes
    // before 110, and two features of rank 110 go by name.
    return a.rank != b.rank ? a.rank < b.rank : std::string_view(a.name) < std::string_view(b.name);
  });
  return list;
}

void registerFeatures(core::Services& root) {
  for (const FeatureEntry& f : featuresInLoadOrder()) {
    FeatureContext ctx(root, f.name);
    f.registerFeature(ctx);
    if (auto* log = root.find<core::LogMgr>()) log->system("feature registered:", f.name);
  }
}

bool registerFeature(core::Services& root, std::string_view name) {
  for (const FeatureEntry& f : featureList()) {
    if (name != f.name) continue;
    FeatureContext ctx(root, f.name);
    f.registerFeature(ctx);
    return true;
  }
  return false;
}

}  // namespace game

/*
 * Reads armature files and keeps three maps in step: name to description, name to owning file, and
 * file to the names it owns. A file is parsed completely before any map changes, so a bad one
 * leaves no trace in them. Background work is queued on the director together with a weak
 * reference to asyncToken_, and runs only if that token is still alive.
 */
#include "platform/engine/armature/ArmatureDataManager.h"

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"

namespace engine::armature {

namespace {

void logError(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b, c);
}

// Keeps the slash: "a/b/c.json" gives "a/b/". A path without a slash gives an empty folder, so
// sheet names are then used as listed.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ArmatureDataManager& armatureDataManager() {
  return core::use<ArmatureDataManager>();
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
  if (files_.count(path)) return true;
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* fileUtils = root ? root->find<core::FileUtils>() : nullptr;
  std::string text = fileUtils ? fileUtils->getStringFromFile(path) : std::string();
  // An empty file is treated like one that cannot be read.
  if (text.empty()) {
    logError("ArmatureDataManager: cannot read", path);
    return false;
  }
  std::string error;
  std::optional<ArmatureFile> file = parseArmatureFile(text, error);
  if (!file) {
    logError("ArmatureDataManager:", path, error);
    return false;
  }
  std::string folder = folderOf(path);
  if (Director* d = Director::current()) {
    for (std::size_t i = 0; i < file->sheets.size(); ++i) {
      std::string sheet = folder + file->sheets[i];
      // Sheets and images pair up by position. The image list may be shorter or hold empty texts;
      // such a sheet is loaded without a texture path. The result of loading a sheet is not looked
      // at, so the armatures are registered either way.
      if (i < file->images.size() && !file->images[i].empty()) {
        d->getSpriteFrameCache().addSpriteFrames(sheet, folder + file->images[i]);
      } else {
        d->getSpriteFrameCache().addSpriteFrames(sheet);
      }
    }
  }
  std::vector<std::string>& names = files_[path];
  for (auto& data : file->armatures) {
    auto owner = owners_.find(data->name);
    // The former owner loses the name, so removing that file later does not erase the newer
    // description. If A and then B give "hero", removing A leaves B's "hero" in place.
    if (owner != owners_.end() && owner->second != path)
      std::erase(files_[owner->second], data->name);
    owners_[data->name] = path;
    names.push_back(data->name);
    // The move comes last because the lines above still read data->name. Nodes made from a
    // replaced description keep it through their own shared pointer.
    armatures_[data->name] = std::move(data);
  }
  return true;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& path, Done done) {
  std::weak_ptr<int> token = asyncToken_;
  director().runNextFrame([this, token, path, done = std::move(done)] {
    // This test must come before any use of the captured this, which may be gone by now.
    if (token.expired()) return;  // cancelled, or the manager is gone
    bool ok = addArmatureFileInfo(path);
    if (done) done(ok);
  });
}

void ArmatureDataManager::prepareArmatureAsync(const std::string& name, Done done) {
  std::weak_ptr<int> token = asyncToken_;
  director().runNextFrame([this, token, name, done = std::move(done)] {
    if (token.expired()) return;
    if (done) done(getArmatureData(name) != nullptr);
  });
}

void ArmatureDataManager::cancelAsyncLoads() {
  // Replacing the token drops its only lasting reference, so queued calls find theirs expired.
  // Requests made afterwards take the new token and run normally.
  asyncToken_ = std::make_shared<int>(0);
}

void ArmatureDataManager::removeArmatureFileInfo(std::string_view path) {
  auto it = files_.find(path);
  if (it == files_.end()) return;
  for (const std::string& name : it->second) {
    armatures_.erase(name);
    owners_.erase(name);
  }
  // Erased last, since the loop reads the names from this entry. The path can then be loaded
  // afresh.
  files_.erase(it);
}

bool ArmatureDataManager::isArmatureFileLoaded(std::string_view path) const {
  return files_.find(path) != files_.end();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(
    std::string_view name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

std::vector<std::string> ArmatureDataManager::getArmatureNamesOfFile(std::string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace engine::armature

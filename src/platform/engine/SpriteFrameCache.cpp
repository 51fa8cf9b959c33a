/*
 * Loads JSON frame sheets and serves their frames by name. Three tables work together: the frames
 * by name, the names each loaded sheet brought in, and the sheet that currently owns each name.
 * Loading fills all three, and a later sheet or a direct add can take a name over. Removing a
 * sheet consults the owners so that it takes away only frames still its own.
 */
#include "platform/engine/SpriteFrameCache.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"

namespace engine {

namespace {

void logError(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b, c);
}

// The count must match exactly: a rect of 3 numbers is refused, not padded.
bool numbers(const nlohmann::json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const auto& v : j) {
    if (!v.is_number()) return false;
  }
  return true;
}

std::string defaultTexturePath(const std::string& sheet) {
  std::size_t dot = sheet.rfind('.');
  std::size_t slash = sheet.rfind('/');
  // A dot before the last slash belongs to a folder, not an extension: "v1.2/icons" gives
  // "v1.2/icons.png", while "ui/icons.json" gives "ui/icons.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return sheet + ".png";
  return sheet.substr(0, dot) + ".png";
}

}  // namespace

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, Rect rect, bool rotated,
                                                 Vec2 offset, Size originalSize) {
  return std::make_shared<SpriteFrame>(std::move(texture), rect, rotated, offset, originalSize);
}

// A zero original size means none was given, so the frame counts as untrimmed: a 30x40 rect then
// has an original size of 30x40.
SpriteFrame::SpriteFrame(TexturePtr texture, Rect rect, bool rotated, Vec2 offset,
                         Size originalSize)
    : texture_(std::move(texture)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      original_(originalSize == Size{} ? rect.size : originalSize) {}

const std::string& SpriteFrame::getTextureFilename() const {
  // Static because a reference is returned, which must outlive the call.
  static const std::string kNone;
  return texture_ ? texture_->getPath() : kNone;
}

bool SpriteFrameCache::addSpriteFrames(const std::string& sheet) {
  return load(sheet, nullptr);
}

bool SpriteFrameCache::addSpriteFrames(const std::string& sheet, const std::string& texturePath) {
  return load(sheet, &texturePath);
}

bool SpriteFrameCache::load(const std::string& sheet, const std::string* texturePath) {
  if (sheet.empty()) {
    logError("SpriteFrameCache: a sheet needs a path");
    return false;
  }
  // A sheet already loaded counts as success and is not read again, even if another texture path
  // is given.
  if (sheets_.count(sheet)) return true;
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  std::string text = files ? files->getStringFromFile(sheet) : std::string();
  if (text.empty()) {
    logError("SpriteFrameCache: sheet missing or empty:", sheet);
    return false;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("frames") ||
      !doc["frames"].is_object()) {
    logError("SpriteFrameCache: sheet is not a frame sheet:", sheet);
    return false;
  }
  std::string texPath;
  // A path from the caller wins, then the sheet's "texture" entry, then the sheet's own name with
  // .png. The entry is relative to the sheet's folder: "a.png" in "ui/a.json" gives "ui/a.png".
  if (texturePath && !texturePath->empty()) {
    texPath = *texturePath;
  } else if (doc.contains("texture") && doc["texture"].is_string()) {
    std::string name = doc["texture"].get<std::string>();
    std::size_t slash = sheet.rfind('/');
    texPath = slash == std::string::npos ? name : sheet.substr(0, slash + 1) + name;
  } else {
    texPath = defaultTexturePath(sheet);
  }
  TexturePtr tex = textures_.addImage(texPath);
  // Leaves before anything is recorded, so a later call can try the sheet again.
  if (!tex) return false;

  // Marks the sheet as loaded, even if every frame below is skipped; one bad frame doesn't fail
  // the rest.
  std::vector<std::string>& names = sheets_[sheet];
  for (const auto& [name, f] : doc["frames"].items()) {
    if (!f.is_object() || !f.contains("rect") || !numbers(f["rect"], 4)) {
      logError("SpriteFrameCache: frame without a rect [x, y, w, h] skipped:", name, sheet);
      continue;
    }
    const auto& r = f["rect"];
    Rect rect{r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
    if (rect.size.width < 0 || rect.size.height < 0) {
      logError("SpriteFrameCache: frame with a negative size skipped:", name, sheet);
      continue;
    }
    // The type is checked before get, which throws on a mismatch. A malformed optional field
    // counts as absent.
    bool rotated = f.contains("rotated") && f["rotated"].is_boolean() && f["rotated"].get<bool>();
    Vec2 offset;
    if (f.contains("offset") && numbers(f["offset"], 2))
      offset = {f["offset"][0].get<double>(), f["offset"][1].get<double>()};
    Size source;
    if (f.contains("sourceSize") && numbers(f["sourceSize"], 2)) {
      source = {f["sourceSize"][0].get<double>(), f["sourceSize"][1].get<double>()};
    }
    // Replaces a frame of the same name; sprites holding the old one keep it.
    frames_[name] = SpriteFrame::create(tex, rect, rotated, offset, source);
    owners_[name] = sheet;
    names.push_back(name);
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
  if (!frame) return;
  frames_[name] = std::move(frame);
  // Without an owner the frame belongs to no sheet, so removing a sheet that also listed the name
  // leaves it alone.
  owners_.erase(name);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view sheet) const {
  return sheets_.count(sheet) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view sheet) {
  auto it = sheets_.find(sheet);
  if (it == sheets_.end()) return;
  // A frame that a newer sheet (or a direct add) took over stays.
  for (const std::string& name : it->second) {
    auto owner = owners_.find(name);
    // If sheets A and B both define "star" and B was loaded last, B owns it: removing A skips it,
    // removing B erases it.
    if (owner == owners_.end() || owner->second != it->first) continue;
    owners_.erase(owner);
    if (auto f = frames_.find(name); f != frames_.end()) frames_.erase(f);
  }
  sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
  if (auto it = frames_.find(name); it != frames_.end()) frames_.erase(it);
  if (auto it = owners_.find(name); it != owners_.end()) owners_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  std::erase_if(frames_, [this](const auto& kv) {
    // A count of 1 means that only this table holds the frame. A sprite showing a frame holds it
    // too, which keeps it here.
    if (kv.second.use_count() != 1) return false;
    if (auto it = owners_.find(kv.first); it != owners_.end()) owners_.erase(it);
    return true;
  });
}

// Sheets are forgotten along with the frames, so adding one again reads it anew.
void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  sheets_.clear();
  owners_.clear();
}

SpriteFrameCache& spriteFrameCache() {
  return director().getSpriteFrameCache();
}

}  // namespace engine

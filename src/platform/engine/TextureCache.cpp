/*
 * Keeps one shared texture per path in a map and works out a size only when a path is first added.
 * Background requests pass through two queues: addImageAsync puts them in pending_, beginFrame
 * moves them to due_, and completeDue makes the textures through addImage and runs the callbacks.
 * Without a beginFrame between them, completeDue does not see a new request. Cancelling only sets
 * a flag on the queued request; completeDue drops it later.
 */
#include "platform/engine/TextureCache.h"

#include <optional>

#include <fmt/format.h>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "platform/engine/Director.h"

namespace engine {

namespace {

// Width and height from a PNG's IHDR chunk, or nothing.
std::optional<Size> pngSize(const std::string& bytes) {
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature (8 bytes), chunk length and type (8), width and height (4 each) make 24, so the
  // reads at 16 and 20 stay in range. An empty string, as from an unreadable file, ends here too.
  if (bytes.size() < 24) return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (static_cast<unsigned char>(bytes[i]) != kSig[i]) return std::nullopt;
  }
  // The bytes are big-endian: 00 00 01 40 gives 320. The cast stops a negative char from filling
  // the upper bits when it is widened.
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::uint32_t w = be32(16), h = be32(20);
  // A side of 65536 still passes; zero or more than that counts as no size, and sizeOf falls back
  // to its default.
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
  return Size{static_cast<double>(w), static_cast<double>(h)};
}

void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}

}  // namespace

// The result is not stored in sizes_, and addImage asks only for a path that is not cached. A size
// registered later therefore leaves an existing texture as it is.
Size TextureCache::sizeOf(const std::string& path) const {
  if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
  core::Services* root = core::Services::currentOrNull();
  if (core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr) {
    if (auto s = pngSize(files->getStringFromFile(path))) return *s;
  }
  return kDefaultImageSize;
}

TexturePtr TextureCache::addImage(const std::string& path) {
  if (path.empty()) {
    logError("TextureCache: an image needs a path");
    return nullptr;
  }
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  // A number is used up only here, so a path that is removed and added again gets a new texture
  // with a new name.
  auto tex = std::make_shared<Texture2D>(path, sizeOf(path), nextName_++);
  textures_.emplace(path, tex);
  return tex;
}

void TextureCache::addImageAsync(const std::string& path, AsyncDone done) {
  auto r = std::make_shared<Request>();
  r->path = path;
  r->done = std::move(done);
  pending_.push_back(std::move(r));
}

void TextureCache::unbindImageAsync(std::string_view path) {
  for (auto* list : {&pending_, &due_}) {
    for (auto& r : *list) {
      if (r->path == path) r->cancelled = true;
    }
  }
}

void TextureCache::unbindAllImageAsync() {
  for (auto* list : {&pending_, &due_}) {
    for (auto& r : *list) r->cancelled = true;
  }
}

void TextureCache::beginFrame() {
  due_.insert(due_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void TextureCache::completeDue() {
  // The callbacks run on a local list, with due_ already empty. A request made inside a callback
  // goes to pending_ and waits for the next beginFrame.
  std::vector<std::shared_ptr<Request>> due;
  due.swap(due_);
  for (auto& r : due) {
    if (r->cancelled) continue;
    TexturePtr tex = addImage(r->path);
    // A request with an empty path still calls back, with a null texture.
    if (r->done) core::protectedCall("texture load", [&] { r->done(tex); });
  }
}

TexturePtr TextureCache::getTextureForKey(std::string_view path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const TexturePtr& texture) {
  std::erase_if(textures_, [&](const auto& kv) { return kv.second == texture; });
}

void TextureCache::removeTextureForKey(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) textures_.erase(it);
}

void TextureCache::removeAllTextures() {
  textures_.clear();
}

void TextureCache::removeUnusedTextures() {
  // A count of 1 is the map's own reference.
  std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

std::string TextureCache::getCachedTextureInfo() const {
  std::string out;
  double totalKb = 0;
  for (const auto& [path, tex] : textures_) {
    // Four bytes per pixel: 64 x 64 gives 16 KB.
    double kb = tex->getContentSize().width * tex->getContentSize().height * 4 / 1024;
    totalKb += kb;
    // The map's own reference is left out of rc, so rc=0 marks what removeUnusedTextures would
    // drop.
    out += fmt::format("\"{}\" rc={} id={} {} x {} @ 32 bpp => {} KB\n", path, tex.use_count() - 1,
                       tex->getName(), tex->getPixelsWide(), tex->getPixelsHigh(),
                       static_cast<long long>(kb));
  }
  out += fmt::format("TextureCache dumploadInfo: {} textures, for {} KB ({:.2f} MB)\n",
                     textures_.size(), static_cast<long long>(totalKb), totalKb / 1024);
  return out;
}

TextureCache& textureCache() {
  return director().getTextureCache();
}

}  // namespace engine

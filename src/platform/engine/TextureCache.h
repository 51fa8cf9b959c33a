#pragma once
// Textures and their cache. Headless: a texture is a path and a pixel size, no pixels.
// The size comes from the size registry when a size was given for the path, else from
// the PNG header of the file when the file is found over the search paths, else
// kDefaultImageSize. A texture stays cached until removed; "unused" means nothing but
// the cache holds it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace engine {

class Texture2D {
 public:
  Texture2D(std::string path, Size pixels, std::uint64_t name)
      : path_(std::move(path)), size_(pixels), name_(name) {}
  const std::string& getPath() const { return path_; }
  Size getContentSize() const { return size_; }
  int getPixelsWide() const { return static_cast<int>(size_.width); }
  int getPixelsHigh() const { return static_cast<int>(size_.height); }
  // A number unique within the cache that made it.
  std::uint64_t getName() const { return name_; }

 private:
  std::string path_;
  Size size_;
  std::uint64_t name_;
};

using TexturePtr = std::shared_ptr<Texture2D>;

class TextureCache {
 public:
  static constexpr Size kDefaultImageSize{64, 64};
  using AsyncDone = std::function<void(const TexturePtr&)>;

  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The cached texture of the path, made on first use; an empty path gives none and an
  // "error" line.
  TexturePtr addImage(const std::string& path);
  // Loads "in the background": the texture is made and done called in the next frame's
  // next-frame pass. Cancelled requests never call back.
  void addImageAsync(const std::string& path, AsyncDone done);
  void unbindImageAsync(std::string_view path);
  void unbindAllImageAsync();
  TexturePtr getTextureForKey(std::string_view path) const;
  void removeTexture(const TexturePtr& texture);
  void removeTextureForKey(std::string_view path);
  void removeAllTextures();
  void removeUnusedTextures();
  std::size_t getTextureCount() const { return textures_.size(); }
  // One line per texture, then a summary line starting "TextureCache dumploadInfo: ".
  std::string getCachedTextureInfo() const;

  // The size registry.
  void setImageSize(const std::string& path, Size pixels) { sizes_[path] = pixels; }

  // The director's frame hooks: requests made before beginFrame complete in completeDue.
  void beginFrame();
  void completeDue();

 private:
  struct Request {
    std::string path;
    AsyncDone done;
    bool cancelled = false;
  };
  Size sizeOf(const std::string& path) const;

  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::map<std::string, Size, std::less<>> sizes_;
  std::vector<std::shared_ptr<Request>> pending_, due_;
  std::uint64_t nextName_ = 1;
};

// The director's texture cache.
TextureCache& textureCache();

}  // namespace engine

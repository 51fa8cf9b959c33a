#pragma once
// Sprite frames (a named rectangle of a texture) and their cache, filled from sheet
// files. A sheet is a JSON file of our own (docs/engine.md):
//   {"texture": "MainUI0.png",                  optional, beside the sheet; default:
//                                                the sheet's path with ".png"
//    "frames": {"bg_6.png": {"rect": [x, y, w, h], "rotated": false,
//                            "offset": [0, 0], "sourceSize": [w, h]}}}
// Only "rect" is required. A bad sheet adds nothing and logs on "error"; a bad frame is
// skipped with a line of its own.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TextureCache.h"

namespace engine {

class SpriteFrame {
 public:
  // The original size defaults to the rectangle's size.
  static std::shared_ptr<SpriteFrame> create(TexturePtr texture, Rect rect, bool rotated = false,
                                             Vec2 offset = {}, Size originalSize = {});
  SpriteFrame(TexturePtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

  const TexturePtr& getTexture() const { return texture_; }
  // Where the frame stands in the texture (rotated frames are stored turned by 90
  // degrees; the rectangle keeps the displayed width and height).
  Rect getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  // The untrimmed size: a sprite of this frame takes it as its content size.
  Size getOriginalSize() const { return original_; }
  const std::string& getTextureFilename() const;

 private:
  TexturePtr texture_;
  Rect rect_;
  bool rotated_;
  Vec2 offset_;
  Size original_;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrameCache {
 public:
  explicit SpriteFrameCache(TextureCache& textures) : textures_(textures) {}
  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  // Reads the sheet through the file utilities; false when it could not be used. A
  // sheet loaded already is not read again. A frame name that another sheet gave is
  // taken over by the newer sheet.
  bool addSpriteFrames(const std::string& sheet);
  bool addSpriteFrames(const std::string& sheet, const std::string& texturePath);
  void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
  SpriteFramePtr getSpriteFrameByName(std::string_view name) const;
  bool isSpriteFramesWithFileLoaded(std::string_view sheet) const;
  // Forgets the sheet and the frames it still owns.
  void removeSpriteFramesFromFile(std::string_view sheet);
  void removeSpriteFrameByName(std::string_view name);
  // Frames nothing but the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();
  std::size_t getSpriteFrameCount() const { return frames_.size(); }

 private:
  bool load(const std::string& sheet, const std::string* texturePath);

  TextureCache& textures_;
  std::map<std::string, SpriteFramePtr, std::less<>> frames_;
  std::map<std::string, std::vector<std::string>, std::less<>> sheets_;  // sheet -> frame names
  std::map<std::string, std::string, std::less<>> owners_;  // frame -> the sheet it is from
};

SpriteFrameCache& spriteFrameCache();

}  // namespace engine

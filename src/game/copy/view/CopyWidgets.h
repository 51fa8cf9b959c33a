#pragma once
// The copy HUD's small widgets: the monster name plate (CopyBossName), the copy's name
// image (CopyName), the progress counter (CopyProgress) and the progress bar that pops up
// when the walk moves (CopyProgressUI).
#include <cstdint>
#include <memory>
#include <string>

#include "display/Node.h"

namespace game {

class CopyBossName : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/CopyUI/CopyBossName.ExportJson";
  static std::shared_ptr<CopyBossName> create() { return display::createNode<CopyBossName>(); }
  void ctor();
  void setName(const std::string& text);
  engine::NodePtr txt_boss_name;
  double height = 0;
};

class CopyName : public display::Node {
 public:
  static constexpr double kX = 680;
  static constexpr double kY = 600;
  static std::shared_ptr<CopyName> create() { return display::createNode<CopyName>(); }
  void ctor();
  // One name image per group of copies.
  void setName(std::uint32_t copyId);
  // Large and settling after 1 s when entered from the campaign map, else in place.
  void showStart();
  static std::string imagePath(std::uint32_t copyId);
  engine::NodePtr bg;
  engine::NodePtr copyName;
};

class CopyProgress : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/CopyUI/CopyProgress.ExportJson";
  static constexpr double kCount = 0.5;
  static std::shared_ptr<CopyProgress> create() { return display::createNode<CopyProgress>(); }
  // Binds "CopyProgress update" to the latest one made.
  void ctor();
  void dispose();
  // min(100, floor(100 * posi / chunks)); 0 without chunks.
  static int percent(std::int64_t posi, std::size_t chunks);
  void updateNum(bool animated);  // `update`: the engine node already has one
  engine::NodePtr atl_progress;
  engine::NodePtr effect;
  int prevNum = 0;

 private:
  void write(int value);
};

class CopyProgressUI : public display::Node {
 public:
  static constexpr double kWidth = 433;
  static constexpr double kHeight = 33;
  static constexpr double kOff = 8;
  static constexpr double kBar = 417;
  static std::shared_ptr<CopyProgressUI> create(const engine::NodePtr& parent) {
    return display::createNode<CopyProgressUI>(parent);
  }
  void ctor(const engine::NodePtr& parent);
  // The position before the last encounter, 1 without encounters.
  static std::int64_t lengthOf();
  // x of position q on a bar of `length` positions; a length below 1 counts as 1.
  static double xOf(std::int64_t q, std::int64_t length);
  void onShow();
  void showProgress();
  void setProgress(double duration, double percentage);
  double curr = 0;
  std::weak_ptr<engine::Node> parent;
  std::int64_t length = 1;
  engine::NodePtr progress;
  engine::NodePtr role;
  bool attached() const { return getParent() != nullptr; }
};

}  // namespace game

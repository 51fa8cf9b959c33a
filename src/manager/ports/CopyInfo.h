#pragma once
// What the scene and sound managers need of the campaign: whether a copy counts as
// cleared (`CopyData.checkClearance`) and the ambience of the copy in play
// (`CopyData.getCurrCopyMusic`). MemoryCopyInfo answers from a highest cleared id and a
// set ambience until the campaign model installs its own.
#include <optional>
#include <string>

namespace manager::ports {

class CopyInfo {
 public:
  virtual ~CopyInfo() = default;
  // True when the id is at or below the highest copy in the player's copy log.
  virtual bool checkClearance(int copyId) const = 0;
  // The `bg_sound` name of the next copy to play, or nothing.
  virtual std::optional<std::string> getCurrCopyMusic() const = 0;
};

class MemoryCopyInfo final : public CopyInfo {
 public:
  bool checkClearance(int copyId) const override { return maxCopy_ > 0 && copyId <= maxCopy_; }
  std::optional<std::string> getCurrCopyMusic() const override { return music_; }
  void setMaxCopyId(int id) { maxCopy_ = id; }
  void setCurrCopyMusic(std::optional<std::string> name) { music_ = std::move(name); }

 private:
  int maxCopy_ = 0;
  std::optional<std::string> music_;
};

CopyInfo& copyInfo();

}  // namespace manager::ports

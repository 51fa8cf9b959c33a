#pragma once
// ArmatureDataManager: the cache of armature descriptions, filled from armature files
// (at the paths the client names, "image/armature/<folder>/<name>/<name>.ExportJson").
// Loading a file reads it through core::fileUtils(), loads the sprite sheets it lists
// (relative to its folder) and registers its armatures by name; an armature name that
// another file gave is taken over by the newer file. A file loaded already is not read
// again. A missing or malformed file registers nothing and logs one "error" line.
//
// One instance per composition root (armatureDataManager()); background loads complete
// in the next frame's next-frame pass of the director.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/armature/ArmatureData.h"

namespace engine::armature {

class ArmatureDataManager {
 public:
  using Done = std::function<void(bool loaded)>;

  ArmatureDataManager() = default;
  ArmatureDataManager(const ArmatureDataManager&) = delete;
  ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

  // False when the file could not be used.
  bool addArmatureFileInfo(const std::string& path);
  // Loads in the director's next frame, then calls done (unless cancelled).
  void addArmatureFileInfoAsync(const std::string& path, Done done);
  // Calls done in the next frame with whether the armature's data is there then.
  void prepareArmatureAsync(const std::string& name, Done done);
  // Pending background loads and preparations never complete.
  void cancelAsyncLoads();
  // Forgets the file and the armatures it still owns (their sheets stay loaded).
  void removeArmatureFileInfo(std::string_view path);
  bool isArmatureFileLoaded(std::string_view path) const;

  std::shared_ptr<const ArmatureData> getArmatureData(std::string_view name) const;
  std::size_t getArmatureCount() const { return armatures_.size(); }
  // The armature names a file gave that it still owns.
  std::vector<std::string> getArmatureNamesOfFile(std::string_view path) const;

 private:
  std::map<std::string, std::shared_ptr<const ArmatureData>, std::less<>> armatures_;
  std::map<std::string, std::string, std::less<>> owners_;              // armature -> its file
  std::map<std::string, std::vector<std::string>, std::less<>> files_;  // file -> armatures
  std::shared_ptr<int> asyncToken_ = std::make_shared<int>(0);
};

// The root's armature data manager.
ArmatureDataManager& armatureDataManager();

}  // namespace engine::armature

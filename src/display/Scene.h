#pragma once
// Scene: the scene class whose instances the scene manager shows. Scenes live for the
// whole run and are shown again later; each time one leaves the node tree its dispose hook
// runs and, unless isNeedRelease is false, it is released: isInit goes back to false, the
// nodes of displayList and addList are removed and the resource pool of its name is
// released, so the scene rebuilds its content on its next show.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/Node.h"
#include "platform/engine/Scene.h"

namespace display {

class Scene : public engine::Scene {
 public:
  static std::shared_ptr<Scene> create() { return createNode<Scene>(); }
  void ctor() {}

  // Runs whenever the scene leaves the node tree; scenes override it.
  virtual void dispose() {}
  // Release steps (run on exit when isNeedRelease).
  void onRelease();
  void removeObjList();
  // Loads an image into the scene's pool (owner: the scene's name).
  void addRelease(const std::string& path);
  // Records a node to remove on release; a later node of the same key replaces it.
  void addDisplayList(const std::string& key, engine::NodePtr node);
  void addObjList(engine::NodePtr node);
  const std::vector<engine::NodePtr>& getObjList() const { return addList; }

  void onExit() override;

  std::string name = "default";
  bool isInit = false;
  bool isNeedRelease = true;
  std::map<std::string, engine::NodePtr> displayList;
  std::vector<engine::NodePtr> addList;

 protected:
  Scene() = default;
};

}  // namespace display

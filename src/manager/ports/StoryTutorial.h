#pragma once
// What the scene manager needs of the story and tutorial runners: the story offer when a
// scene shows (`GutMgr.sceneEnter`) and the start of the tutorial's listeners
// (`InductMgr.initStart`). RecordingStoryTutorial keeps the calls until the runners exist.
#include <string>
#include <string_view>
#include <vector>

namespace manager::ports {

class StoryTutorial {
 public:
  virtual ~StoryTutorial() = default;
  virtual void sceneEnter(std::string_view sceneName) = 0;
  virtual void initStart() = 0;
};

class RecordingStoryTutorial final : public StoryTutorial {
 public:
  void sceneEnter(std::string_view sceneName) override { storyScenes.emplace_back(sceneName); }
  void initStart() override { ++tutorialStarts; }

  std::vector<std::string> storyScenes;
  int tutorialStarts = 0;
};

StoryTutorial& storyTutorial();

}  // namespace manager::ports

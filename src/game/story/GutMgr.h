#pragma once
// GutMgr: decides when a story may start, queues the story window "GutUI" behind the
// other priority popups, plays the story's rows one by one and reports its end: the
// account story is committed event by event, a fight story resumes its fight, a copy
// story hands its event log to the copy scene, and every story tells the tutorial.
//
// Events in: GutInfo (a source), FightCopyGut ({first, second}), clickGutTalk,
// endGutBox, endGutReward. Commands: "startGut", "gut info", "gut commit".
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "game/story/GutRules.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// What the runner shows through: the story window's dialogue line and the box presenter.
// The story window installs the real one when it registers.
class GutScreen {
 public:
  virtual ~GutScreen() = default;
  virtual void updateGut(const server::GutRecord& row) = 0;
  virtual void runBox(const server::GutRecord& row) = 0;
  virtual void runReward(const server::GutRecord& row) = 0;
};

class GutMgr {
 public:
  static constexpr const char* kWindow = "GutUI";
  static constexpr const char* kShakeGroup = "GutMgr";
  static constexpr double kShakeStrength = 3;

  GutMgr();
  ~GutMgr();
  void bindReplies(ReplyTable& call);
  GutMgr(const GutMgr&) = delete;
  GutMgr& operator=(const GutMgr&) = delete;

  void setScreen(GutScreen* screen) { screen_ = screen; }

  // Start by source (GutInfo, "startGut").
  void start(int type);
  void sceneEnter(std::string_view scene);
  void runGutStart();
  void runGutNext();
  // The story window closed: the end of the story, once at least one row has played.
  void endGut();
  void onFightGut(std::uint32_t gutId, std::int64_t cursor);
  void clickGutTalk();
  void endGutBox();
  void endGutReward();
  // The fight a copy story asked for at its fight row has come back: won, the story
  // window comes back and the story goes on from the row after it; otherwise the story is
  // given up (the copy plays its chunk again).
  void storyFightEnd(bool won);
  bool waitsForFight() const { return held_.has_value(); }

  bool checkGutEndForId(std::uint32_t gutId) const;
  trans::SGutInfo getTransformGut(std::uint32_t gutId) const;

  bool isRing = false;
  bool lock = false;
  std::optional<server::GutRecord> lastGut;
  std::vector<story::LogEntry> gutLogList;
  std::set<std::uint32_t> endGutList;  // for the whole run, not emptied at logout

 private:
  void queueWindow(std::optional<int> reload);
  void commonEffects(const server::GutRecord& row);
  void dropFightStory();
  // A copy story's fight row: the story steps aside, its place kept, while the copy
  // plays the story chunk's fight.
  void playStoryFight(const server::GutRecord& row);

  struct Held {
    trans::SGutInfo record;
    std::int64_t cursor = 0;  // the row after the fight
  };
  std::optional<Held> held_;

  GutScreen* screen_ = nullptr;
  std::uint32_t playingId_ = 0;
  core::EventMgr::EventList events_;
  core::EventMgr::Handler logout_;
};

GutMgr& gutMgr();

}  // namespace game

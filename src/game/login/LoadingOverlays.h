#pragma once
// The waiting and reconnect overlays of the loading layer and their commands:
//   "loading wait show" (key, delay?) / "loading wait hide" (key): the waiting overlay is
//     up while any key is held; a key held 10 s has run out, and LoadOverTime is
//     dispatched for it every second from then on with the key as its data (a waiter
//     hears its own key's time-out only);
//   "loading can frog" (flag): whether the reconnect overlay may show;
//   "loading disconnect show" / "loading disconnect hide": the reconnect overlay.
// A show or hide without a key is a programming error.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/TimerMgr.h"
#include "platform/engine/Layer.h"
#include "platform/engine/ui/Text.h"

namespace game {

// A full-screen layer that takes every touch, with the "loading" armature above the centre.
class WaitingUI : public engine::Layer {
 public:
  static constexpr const char* kArmatureFolder = "image/armature/ui/loading/";
  static std::shared_ptr<WaitingUI> create();
  void build();
  // The armature at once, or after the delay (the dark layer blocks touches at once).
  void show(double delay);
  void close();
  bool hasArmature() const { return armature_ != nullptr; }

 private:
  void addArmature();
  engine::NodePtr armature_;
  core::TimerId delayTimer_ = 0;
};

// The reconnect overlay: a darker layer, the "wait" picture, "连接中" with running dots.
class DisconnectUI : public engine::Layer {
 public:
  static constexpr const char* kPicture = "image/ui/LoadingUI/wait.png";
  static std::shared_ptr<DisconnectUI> create();
  void build();
  void show();
  void close();
  std::string text() const { return text_ ? text_->getString() : std::string(); }

 private:
  void tickText();
  std::shared_ptr<engine::ui::Text> text_;
  engine::NodePtr armature_;
  core::TimerId textTimer_ = 0;
  int textCounter_ = 0;
};

class LoadingOverlays {
 public:
  static constexpr int kOverTime = 10;  // seconds a key is held before its LoadOverTime

  LoadingOverlays();  // binds the five commands (taking over the session's stand-ins)
  ~LoadingOverlays();
  LoadingOverlays(const LoadingOverlays&) = delete;
  LoadingOverlays& operator=(const LoadingOverlays&) = delete;

  void waitShow(const std::string& key, double delay);
  void waitHide(const std::string& key);
  void setCanFrog(bool on);
  void disconnectShow();
  void disconnectHide();
  // Logout: every key goes and the waiting overlay with them.
  void dropAllWaits();

  std::string keysText() const;
  // The keys held now.
  std::set<std::string> keys() const;
  bool canFrog() const { return canFrog_; }
  const std::shared_ptr<WaitingUI>& waiting() const { return waiting_; }
  const std::shared_ptr<DisconnectUI>& disconnect() const { return disconnect_; }
  int waitCounter() const { return waitCounter_; }
  int disconnectCounter() const { return disconnectCounter_; }

 private:
  engine::NodePtr layer() const;
  void dropKey(const std::string& key);

  // Each key held, with its own seconds counted from its show and their timer.
  struct Held {
    int seconds = 0;
    core::TimerId timer = 0;
  };
  std::map<std::string, Held> held_;
  bool canFrog_ = false;
  std::shared_ptr<WaitingUI> waiting_;
  std::shared_ptr<DisconnectUI> disconnect_;
  core::TimerId waitTimer_ = 0, disconnectTimer_ = 0;
  int waitCounter_ = 0, disconnectCounter_ = 0;
};

LoadingOverlays& loadingOverlays();

}  // namespace game

#pragma once
// What the quests need of subsystems not built yet: one small interface per neighbour,
// each default answering nothing, 0 or false (a story: none running) and doing nothing;
// the neighbour's feature installs its real one (root.provide) when it lands.
#include <cstdint>
#include <functional>
#include <string>

#include "core/DefaultUse.h"

namespace game::task_ports {

// Month cards (`PayData.checkCardValid`, `getCardRemainDay`, `checkForEverCard`).
class TaskPayPort {
 public:
  virtual ~TaskPayPort() = default;
  virtual bool cardInForce() const { GC_DEFAULT(); return false; }  // second result of checkCardValid
  virtual std::int64_t getCardRemainDay() const { GC_DEFAULT(); return 0; }
  virtual bool checkForEverCard() const { GC_DEFAULT(); return false; }
};

// The story runner (`GutMgr:checkGutEndForId`): false only while that story runs.
class TaskStoryPort {
 public:
  virtual ~TaskStoryPort() = default;
  virtual bool checkGutEndForId(std::uint32_t) const { GC_DEFAULT(); return true; }
};

// The chat window's opening tab (`ChatData.isType`).
class TaskChatPort {
 public:
  virtual ~TaskChatPort() = default;
  virtual void setIsType(const std::string&) { GC_DEFAULT(); }
};

// The device's messaging app (`system.havewechat`, `system.sendwechat`). The desktop has
// none.
class TaskSharePort {
 public:
  using Done = std::function<void(int code, const std::string& text)>;
  virtual ~TaskSharePort() = default;
  virtual bool havewechat() const { GC_DEFAULT(); return false; }
  virtual bool hasShare() const { GC_DEFAULT(); return false; }
  virtual void sendwechat(const std::string& /*address*/, const std::string& /*text*/, Done) { GC_DEFAULT(); }
};

TaskPayPort& taskPayPort();
TaskStoryPort& taskStoryPort();
TaskChatPort& taskChatPort();
TaskSharePort& taskSharePort();

}  // namespace game::task_ports

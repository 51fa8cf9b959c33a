#pragma once
// ChatRecord: the overlay shown while a talk button is held: the recording panel (three
// dots that fill one after another, up to three bars after the microphone's loudness) or
// the cancel panel. The host steps it once a frame and removes it when the touch ends.
#include <array>
#include <functional>
#include <memory>

#include "platform/engine/Node.h"

namespace game {

class ChatRecord {
 public:
  static constexpr const char* kLayout = "image/ui/ChatUI/ChatRecord.ExportJson";

  static std::shared_ptr<ChatRecord> createView();

  void reset();
  void showRecord();
  void showCancel();
  // One animation step; reads the loudness from the recorder.
  void recording();
  void setSound(int level);

  bool recordShown() const { return recordstart && recordstart->isVisible(); }
  int dotsShown() const;
  int barsShown() const;

  engine::NodePtr node;
  engine::NodePtr recordstart, recordcancle;
  std::array<engine::NodePtr, 3> dian{}, hen{};
  int recordvalue = 1;
  int recordsound = 1;
};
using ChatRecordPtr = std::shared_ptr<ChatRecord>;

// A named control of a sub-layout; a missing one is logged as an error and stands in as
// an empty node, so the view keeps working.
engine::NodePtr chatControl(const engine::NodePtr& root, const char* path, const char* layout);

}  // namespace game

/*
 * Resolves the story and tutorial port through `core::use` at each call.
 */
#include "manager/ports/StoryTutorial.h"

#include "core/Services.h"

namespace manager::ports {

StoryTutorial& storyTutorial() {
  return core::use<StoryTutorial>();
}

}  // namespace manager::ports

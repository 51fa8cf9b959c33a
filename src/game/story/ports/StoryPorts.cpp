/*
 * Hands out the story's neighbour ports, asking core::port anew on each call and keeping no
 * reference here.
 */
#include "game/story/ports/StoryPorts.h"

#include "core/Services.h"

namespace game::story_ports {

StoryFightPort& storyFightPort() { return core::port<StoryFightPort>(); }
StoryCopyPort& storyCopyPort() { return core::port<StoryCopyPort>(); }
StoryInductPort& storyInductPort() { return core::port<StoryInductPort>(); }

}  // namespace game::story_ports

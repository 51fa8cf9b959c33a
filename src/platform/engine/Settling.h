#pragma once
// Whether a node tree still plays something to its end: an action that ends (every kind
// but RepeatForever) on any node of it or on a widget's renderer (which stands outside the
// child list), or an armature playing a movement once. What loops for ever (an idle, a
// glow, a spin) never ends and does not count. A seen run pictures a window once this has
// stayed false for a while, so its whole entrance is over: a drop or pop, fades, a banner,
// stars popping in one after another.
namespace engine {

class Node;

bool playsToAnEnd(const Node& root);

}  // namespace engine

#pragma once
// The closed vocabularies of the tutorial data: the events a rule is tested on, the
// conditions, the target roots and their paths, the windows with the controls a step may
// point at, the pointer effects, and every action with its parameters. The window and
// names of the features (windows, controls, getters, methods, fields, model values and
// constants) are those the features declare (game/InductNames.h); the tutorial's own
// words and the window manager's windows stand here.
//
// Parameter kinds are written as letters, one per parameter (a "?" makes the rest optional):
//   i number, s text, b boolean, k named constant {"const": name}, c copy (a number or
//   {"ref": "nextNormalCopy"}), a {"ref": "nextAreaCopy"}, w a widget of the same window
//   or scene member {"widget": path}, n the node of a getter of the same window
//   {"node": getter, "args": [...]}, t a totem record {"totem": id}, g a story record
//   {"gut": id}, e an empty callback {"callback": "empty"}, r a literal record
//   {"record": {...}}, v a literal or a named constant.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/InductNames.h"

namespace game::guide::vocab {

bool isStartEvent(std::string_view name);
bool isNextEvent(std::string_view name);
bool isEffect(std::string_view name);
bool isScene(std::string_view name);
bool isConstant(std::string_view name);
bool isValueField(std::string_view name);

// The parameter letters of a condition kind; none for a kind outside the list.
std::optional<std::string_view> conditionParams(std::string_view kind);

bool isWindow(std::string_view name);
// A control path of a window that a step or a widget argument may name.
bool isWindowControl(std::string_view window, std::string_view path);
bool isSceneRootPath(std::string_view path);  // "" is the screen itself
bool isBackButtonPath(std::string_view path);
bool isHudPanel(std::string_view getter);
bool isHudPath(std::string_view getter, std::string_view path);
// windowNode getters: parameter letters, and the paths allowed below the node.
std::optional<std::string_view> windowGetterParams(std::string_view window, std::string_view getter);
bool isWindowGetterPath(std::string_view window, std::string_view getter, std::string_view path);
bool isFightNode(std::string_view getter);
bool isSceneNodeGetter(std::string_view getter);

bool isClosableWindow(std::string_view window);
bool isOpenableWindow(std::string_view window, std::string_view style);
std::optional<std::string_view> commandParams(std::string_view command);
bool isDispatchedEvent(std::string_view name);
std::optional<std::string_view> windowCallParams(std::string_view window, std::string_view member,
                                                 std::string_view method);
std::optional<std::string_view> objectCallParams(std::string_view owner, std::string_view member,
                                                 std::string_view method);
std::optional<std::string_view> fieldParams(std::string_view owner, std::string_view field);
std::optional<std::string_view> runnerParams(std::string_view op);

// Every (window, member, method) of the window calls, for the tests that hold them against
// the features' name tables.
using WindowCall = InductNames::WindowCall;
const std::vector<WindowCall>& windowCalls();

}  // namespace game::guide::vocab

#pragma once
// The animations of the window show styles: the drop-in and slide-up of UPTOBOTTOM, the
// pop-in of SMALLTOBIG, their timings and sounds.
#include <functional>
#include <string>

#include "ui/UIClass.h"

namespace manager::styles {

// Every show or hide action carries this tag, so that one call stops them all.
inline constexpr int kStyleActionTag = 0x5057;

inline const std::string kSlideOnSound = "sound/ui/sfx_windowslideon.mp3";
inline const std::string kSlideOffSound = "sound/ui/sfx_windowslideoff.mp3";

inline constexpr double kDropTime = 0.3, kBounceDownTime = 0.06, kBounceUpTime = 0.06;
inline constexpr double kDropOvershoot = 40, kBounceDown = -50, kBounceUp = 20, kDropFloor = -10;
inline constexpr double kSlideUpTime = 0.5;
inline constexpr double kPopScale = 1.05, kPopUpTime = 0.1, kPopBackTime = 0.08,
                        kPopFadeTime = 0.18;
inline constexpr std::uint8_t kPopStartOpacity = 45;

// The window's height: its widget size, else its content size (the same in this engine).
double heightOf(const engine::Node& n);

void dropIn(ui::UIWindow& w, std::function<void()> done);
void popIn(ui::UIWindow& w, engine::Vec2 centre, std::function<void()> done);
void slideUp(ui::UIWindow& w, std::function<void()> done);
// Stops the tagged actions of the window and of every widget renderer in its tree.
void stopAll(ui::UIWindow& w);
// The widget renderers of a window's tree: a plain node and everything under it are
// left out.
void forEachRenderer(engine::Node& root, const std::function<void(engine::Node&)>& fn);

}  // namespace manager::styles

// What the renderer draws where the art is not shipped: each node shows what it is and
// does. A button is a face with its title and its pressed and disabled looks, a text field
// a box under its text, an image or panel its frame and, small, its file's name, a
// backdrop a gradient with its name, and a unit model (hero, monster, totem) a figure of
// its kind facing its side, its movement (idle, attack, hit, cast, death) shown as motion
// and tint.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Director.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/armature/Armature.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/Layout.h"
#include "platform/render/Renderer.h"

namespace render {

namespace {

constexpr double kPi = std::numbers::pi;

Rgb mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Brightening stops at full strength: 0.9 scaled by 1.35 would be 1.215 and becomes 1.
Rgb scaled(Rgb a, double k) {
  return {std::clamp(a.r * k, 0.0, 1.0), std::clamp(a.g * k, 0.0, 1.0), std::clamp(a.b * k, 0.0, 1.0)};
}

// Columns are the turned x and y axes: 90 degrees gives {0, 1, -1, 0, 0, 0}, which takes the point
// (1, 0) to (0, 1).
AffineTransform rotation(double degreesAnticlockwise) {
  const double r = degreesAnticlockwise * kPi / 180;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

// Goes by the path alone and is case-sensitive: ui/bg_main.png counts through its base name, any
// .jpg through its ending, and other files through a background or bg directory.
bool isBackdropName(std::string_view path) {
  const std::string base = shortName(path);
  const bool photo = path.size() > 4 && (path.substr(path.size() - 4) == ".jpg" || path.substr(path.size() - 5) == ".jpeg");
  return photo || startsWith(base, "bg") || path.find("/background/") != std::string_view::npos ||
         path.find("/bg/") != std::string_view::npos;
}

// Looks at the movements before the name, so a model without a death is a totem whatever it is
// called. kNone makes drawUnitFigure decline, and drawItem then draws the model as an effect.
UnitKind unitKindOf(const engine::armature::ArmatureData& data) {
  // A unit model stands idle; only fighters that can fall have a death.
  if (!data.findMovement("stand")) return UnitKind::kNone;
  if (!data.findMovement("dead")) return UnitKind::kTotem;
  // The demo art names its monsters and bosses so.
  for (std::string_view p : {"gw", "boss", "XG", "monster"}) {
    if (startsWith(data.name, p)) return UnitKind::kMonster;
  }
  return UnitKind::kHero;
}

// Turns a movement's name and its progress f (0 to 1) into offsets, angles and tint. wave rises
// from 0 to 1 at the middle and falls back, so a hit or an attack starts and ends in the same
// stance.
UnitPose unitPoseOf(std::string_view movement, double f) {
  UnitPose p;
  f = std::clamp(f, 0.0, 1.0);
  const double wave = std::sin(kPi * f);
  if (movement == "dead") {
    p.action = UnitPose::kDeath;
    // The fall is over at f = 1 / 1.4, about 0.71, and the body then lies still. At f 0.5, fall is
    // 0.7 and opacity 0.685.
    p.fall = std::min(1.0, f * 1.4);
    p.tint = Color3B{110, 110, 110};
    p.tintShare = 0.75 * p.fall;
    p.opacity = 1 - 0.45 * p.fall;
  } else if (movement == "bruise" || startsWith(movement, "hit")) {
    p.action = UnitPose::kHit;
    p.dx = -12 * wave;
    p.tint = Color3B{255, 40, 40};
    p.tintShare = 0.35 + 0.45 * wave;
  } else if (startsWith(movement, "physical") || startsWith(movement, "attack")) {
    p.action = UnitPose::kAttack;
    p.dx = 30 * wave;
    p.arm = 110 * wave - 20;
    p.tint = Color3B{255, 196, 64};
    p.tintShare = 0.45 * wave;
  } else if (movement == "faguang" || movement == "sf" || startsWith(movement, "magic") ||
             startsWith(movement, "skill") || startsWith(movement, "cast")) {
    p.action = UnitPose::kCast;
    p.arm = 150;
    p.dy = 6 * wave;
    p.tint = Color3B{120, 150, 255};
    p.tintShare = 0.5 * (0.4 + 0.6 * wave);
    p.aura = 0.4 + 0.6 * wave;
  } else {
    p.action = UnitPose::kIdle;
    // A full sine period ends where it began, so the idle sway repeats without a jump.
    p.dy = 2 * std::sin(2 * kPi * f);
    p.arm = -20 + 6 * std::sin(2 * kPi * f);
  }
  return p;
}

// True for no renderer, no texture or a texture that could not be loaded; a renderer of another
// class counts as having art. Asking loads the image on first use, through texture().
bool Renderer::artMissing(const engine::Node* renderer) {
  if (!renderer) return true;
  if (const auto* s9 = dynamic_cast<const engine::Scale9Sprite*>(renderer)) {
    return !s9->getTexture() || texture(s9->getTexture()->getPath())->missing;
  }
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(renderer)) {
    return !sprite->getTexture() || texture(sprite->getTexture()->getPath())->missing;
  }
  return false;
}

// Fans out from the first point, so the points should form a convex outline. Four points give two
// triangles; fewer than three draw nothing.
void Renderer::fillPolygon(const AffineTransform& world, std::initializer_list<Vec2> points, const float c[4]) {
  use(white_, plain_, nullptr);
  const Vec2* p = points.begin();
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const Vec2 t[3] = {world.apply(p[0]), world.apply(p[i]), world.apply(p[i + 1])};
    addTriangle(t, c);
  }
}

void Renderer::fillDisc(const AffineTransform& world, Vec2 at, double rx, double ry, const float c[4]) {
  use(white_, plain_, nullptr);
  const int n = 20;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    const Vec2 t[3] = {world.apply(at), world.apply(at + Vec2{std::cos(a0) * rx, std::sin(a0) * ry}),
                       world.apply(at + Vec2{std::cos(a1) * rx, std::sin(a1) * ry})};
    addTriangle(t, c);
  }
}

// The edge width is given in screen pixels and converted to node units: 2 pixels at half a pixel
// per unit are 4 units. It is capped at half the box, so opposite bars do not cross in a tiny one.
// A null fill leaves the inside as it is.
void Renderer::drawFrameBox(const AffineTransform& world, Size size, const float fill[4], const float edge[4],
                            double edgePixels) {
  const double w = size.width, h = size.height;
  const double sx = pixelsX(world);
  const double sy = pixelsY(world);
  const double bx = std::min(w / 2, edgePixels / sx), by = std::min(h / 2, edgePixels / sy);
  if (fill) addFillRect(world, Rect{0, 0, w, h}, fill);
  addFillRect(world, Rect{0, 0, w, by}, edge);
  addFillRect(world, Rect{0, h - by, w, by}, edge);
  // The side bars stop short of the top and bottom ones, so a translucent edge is not blended
  // twice at the corners.
  addFillRect(world, Rect{0, by, bx, h - 2 * by}, edge);
  addFillRect(world, Rect{w - bx, by, bx, h - 2 * by}, edge);
}

// Returns false without drawing when the button has no size or its current renderer has art.
// Otherwise it paints the face, with disabled taking precedence over pressed.
bool Renderer::drawButtonFace(engine::ui::Button& button, const AffineTransform& world) {
  const Size s = button.getContentSize();
  if (s.width <= 0 || s.height <= 0 || !artMissing(button.getVirtualRenderer())) return false;
  for (const auto* r : {button.getNormalRenderer().get(), button.getPressedRenderer().get(),
                        button.getDisabledRenderer().get()}) {
    // drawPass checks skip_ before each item, so the button's own renderers are left out when they
    // come up after it in the pass.
    if (r) skip_.insert(r);
  }
  const bool disabled = !button.isEnabled() || !button.isBright();
  const bool pressed = !disabled && button.isHighlighted();
  const double a = button.getDisplayedOpacity() / 255.0;
  const Rgb tint = rgb(button.getDisplayedColor());
  Rgb face = disabled ? Rgb{0.38, 0.38, 0.40} : pressed ? Rgb{0.10, 0.30, 0.52} : Rgb{0.16, 0.45, 0.74};
  face = {face.r * tint.r, face.g * tint.g, face.b * tint.b};
  float fill[4], edge[4], light[4], shade[4];
  premultiplied(face, a, fill);
  premultiplied(scaled(face, 0.45), a, edge);
  premultiplied(scaled(face, 1.35), a, light);
  premultiplied(scaled(face, 0.6), a, shade);
  drawFrameBox(world, s, fill, edge, 2);
  const double sy = pixelsY(world);
  const double sx = pixelsX(world);
  // Four screen pixels, but at most a third of the height: at one pixel per unit a button 9 high
  // gets a band of 3.
  const double inset = 2 / sx, band = std::min(s.height / 3, 4 / sy);
  // Raised: a light band along the top; pressed: a shadow there instead.
  addFillRect(world, Rect{inset, s.height - 2 / sy - band, s.width - 2 * inset, band}, pressed ? shade : light);
  return true;
}

bool Renderer::drawEditBoxFace(engine::ui::EditBox& box, const AffineTransform& world) {
  const Size s = box.getContentSize();
  if (s.width <= 0 || s.height <= 0 || !artMissing(box.getVirtualRenderer())) return false;
  if (box.getVirtualRenderer()) skip_.insert(box.getVirtualRenderer());
  const double a = box.getDisplayedOpacity() / 255.0;
  float fill[4], edge[4];
  premultiplied(Rgb{0.07, 0.08, 0.11}, 0.9 * a, fill);
  premultiplied(Rgb{0.70, 0.74, 0.80}, a, edge);
  drawFrameBox(world, s, fill, edge, 1.5);
  return true;
}

void Renderer::drawBackdrop(const AffineTransform& world, Size size, std::string_view label, std::uint8_t opacity) {
  // Sky over ground, coloured after the name, the name large along the top.
  const Rgb base = rgb(placeholderColor(label));
  const double a = opacity / 255.0;
  float top[4], bottom[4];
  premultiplied(mix(base, Rgb{0.55, 0.70, 0.95}, 0.45), a, top);
  premultiplied(scaled(base, 0.45), a, bottom);
  use(white_, plain_, nullptr);
  // Taken after use(), which may flush and empty vertices_. The copy below writes r, g, b and a as
  // four adjacent floats of a Vertex.
  std::size_t first = vertices_.size();
  addQuad(world, Rect{0, 0, size.width, size.height}, 0.5f, 0.5f, 0.5f, 0.5f, bottom);
  for (std::size_t k : {first + 2, first + 4, first + 5}) std::copy(top, top + 4, &vertices_[k].r);
  const double sy = pixelsY(world);
  const double fontSize = 22 / sy;
  // The text box starts 2.2 font sizes below the top edge and is 1.2 high, which leaves one font
  // size free above it.
  const AffineTransform band = world * AffineTransform::translation(0, size.height - fontSize * 2.2);
  drawText({std::string(label)}, fontSize, fontSize * 1.2, "", Size{size.width, fontSize * 1.2}, 1, 1, band,
           Color4B{255, 255, 255, static_cast<std::uint8_t>(opacity * 0.85)}, 2,
           Color4B{0, 0, 0, static_cast<std::uint8_t>(opacity * 0.6)}, false, {}, {});
}

// Covers the whole window from the world origin, whatever the size of the node it stands for.
// Without a director nothing is drawn.
void Renderer::drawWorldBackdrop(std::string_view name, std::uint8_t opacity) {
  const engine::Director* director = engine::Director::current();
  if (!director) return;
  const Size win = director->getWinSize();
  drawBackdrop(AffineTransform::identity(), win, shortName(name), opacity);
}

void Renderer::drawPanel(engine::ui::Layout& layout, const AffineTransform& world) {
  // Only the root of a layout tree (a window's own panel) without a fill or an image of its
  // own; a screen-wide root is the screen itself and stays clear.
  if (!layout.getBackGroundImageSource().empty()) return;
  if (dynamic_cast<const engine::ui::Widget*>(layout.getParent().get())) return;
  const Size s = layout.getContentSize();
  const engine::Director* director = engine::Director::current();
  if (s.width <= 0 || s.height <= 0 || !director) return;
  const Rect box = world.apply(Rect{0, 0, s.width, s.height});
  const Size win = director->getWinSize();
  // Compared after the world transform, so scaling counts. In a 1000 by 600 window a 950 by 560
  // panel stays clear, and a 950 by 500 one is drawn.
  if (box.size.width >= win.width * 0.9 && box.size.height >= win.height * 0.9) return;
  const double a = layout.getDisplayedOpacity() / 255.0;
  float fill[4], edge[4];
  premultiplied(Rgb{0.12, 0.15, 0.21}, 0.94 * a, fill);
  premultiplied(Rgb{0.62, 0.66, 0.74}, a, edge);
  drawFrameBox(world, s, fill, edge, 2);
}

void Renderer::drawEffect(engine::armature::Armature& arm, const AffineTransform& world) {
  // An effect without art: a see-through burst of its size growing as it plays, its name
  // small, so what it covers still shows.
  const Size s = arm.getContentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const auto& player = arm.getPlayer();
  const int frames = player.getFrameCount();
  // Progress from 0 on the first frame to 1 on the last; a single frame stays at 0, which avoids
  // dividing by zero.
  const double f = frames > 1 ? static_cast<double>(player.getCurrentFrameIndex()) / (frames - 1) : 0;
  const double a = arm.getDisplayedOpacity() / 255.0;
  const Rgb c = rgb(placeholderColor(arm.getArmatureName()));
  float glow[4], core[4];
  premultiplied(c, 0.22 * a, glow);
  premultiplied(scaled(c, 1.3), 0.35 * a, core);
  const Vec2 centre{s.width / 2, s.height / 2};
  fillDisc(world, centre, s.width / 2 * (0.7 + 0.3 * f), s.height / 2 * (0.7 + 0.3 * f), glow);
  fillDisc(world, centre, s.width / 5, s.height / 5, core);
  const double sy = pixelsY(world);
  const double fontSize = 10 / sy;
  if (s.height < fontSize * 1.2) return;
  drawText({arm.getArmatureName()}, fontSize, fontSize * 1.2, "", s, 1, 1, world,
           Color4B{255, 255, 255, static_cast<std::uint8_t>(150 * a)}, 0, {}, false, {}, {});
}

// Builds the figure in its own units with the feet at the origin. The shadow and the name hang on
// feet and stay on the ground, while the other parts hang on body, which carries the movement's
// shift and fall.
bool Renderer::drawUnitFigure(engine::armature::Armature& arm, const AffineTransform& world) {
  const UnitKind kind = unitKindOf(arm.getArmatureData());
  if (kind == UnitKind::kNone) return false;
  const auto& player = arm.getPlayer();
  const int frames = player.getFrameCount();
  const double f = frames > 1 ? static_cast<double>(player.getCurrentFrameIndex()) / (frames - 1) : 0;
  const UnitPose pose = unitPoseOf(player.getCurrentMovementName(), f);
  const double a = arm.getDisplayedOpacity() / 255.0 * pose.opacity;
  // An invisible unit still counts as handled; false would make drawItem draw an effect in its
  // place.
  if (a <= 0) return true;
  // Feet on the node's origin (or the bottom middle of a sized model), facing +x: a
  // mirrored node faces the other side.
  const Size size = arm.getContentSize();
  const double height = kind == UnitKind::kTotem ? 110 : kind == UnitKind::kMonster ? 90 : 100;
  // Fits the figure's nominal height to the model's content height: a hero of size 200 gets k = 2.
  // A model without a height is drawn at its nominal size.
  const double k = size.height > 0 ? size.height / height : 1;
  AffineTransform feet = world * AffineTransform{k, 0, 0, k, size.width / 2, 0};
  AffineTransform body = feet * AffineTransform::translation(pose.dx, pose.dy);
  // The transforms act from right to left: the heel at (-14, 0) is moved to the origin, turned
  // about, and moved back, so it stays put as the body tips over.
  if (pose.fall > 0) {
    // Falls backwards about the heel.
    body = body * AffineTransform::translation(-14, 0) * rotation(90 * pose.fall) *
           AffineTransform::translation(14, 0);
  }
  const Rgb ownColour = rgb(placeholderColor(arm.getArmatureName()));
  const Rgb tint = rgb(pose.tint);
  const Rgb nodeTint = rgb(arm.getDisplayedColor());
  // The movement's tint is mixed in first and the node's own colour multiplied on top, so a
  // darkened node stays dark while it is hit.
  auto shade = [&](Rgb c, float out[4], double alpha = 1) {
    Rgb t = mix(c, tint, pose.tintShare);
    premultiplied({t.r * nodeTint.r, t.g * nodeTint.g, t.b * nodeTint.b}, a * alpha, out);
  };
  float shadow[4], dark[4], main[4], skin[4], metal[4], eye[4];
  premultiplied(Rgb{0, 0, 0}, 0.35 * a, shadow);
  fillDisc(feet, Vec2{0, 0}, 30, 7, shadow);
  shade(scaled(ownColour, 0.55), dark);
  shade(ownColour, main);
  shade(Rgb{0.94, 0.80, 0.64}, skin);
  shade(Rgb{0.85, 0.87, 0.92}, metal);
  premultiplied(pose.action == UnitPose::kHit ? Rgb{1, 1, 1} : Rgb{0.1, 0.1, 0.1}, a, eye);
  if (pose.aura > 0) {
    float glow[4];
    premultiplied(Rgb{0.55, 0.65, 1.0}, 0.35 * pose.aura * a, glow);
    fillDisc(body, Vec2{0, height * 0.55}, height * (0.45 + 0.15 * pose.aura), height * (0.6 + 0.15 * pose.aura),
             glow);
  }
  // A limb hangs straight down from its joint at 0 degrees. Positive angles swing its free end
  // towards +x, the way the figure faces, so -8 and 8 set the legs apart.
  auto limb = [&](Vec2 from, double degrees, double length, double width, const float c[4]) {
    const AffineTransform t = body * AffineTransform::translation(from.x, from.y) * rotation(degrees);
    addFillRect(t, Rect{-width / 2, -length, width, length}, c);
  };
  switch (kind) {
    case UnitKind::kHero: {
      const double stride = pose.action == UnitPose::kAttack ? 18 * std::sin(kPi * f) : 0;
      limb({-5, 38}, -8 - stride, 38, 9, dark);
      limb({5, 38}, 8 + stride, 38, 9, dark);
      // The back arm swings against the front one at half its rate: as pose.arm goes from -20 to
      // 90, this angle goes from 30 to -25.
      limb({-9, 68}, -(-20 + pose.arm * 0.5), 28, 7, dark);  // the back arm
      fillPolygon(body, {{-15, 36}, {15, 36}, {17, 72}, {-17, 72}}, main);
      fillDisc(body, Vec2{0, 85}, 12, 12, skin);
      fillDisc(body, Vec2{6, 87}, 2.2, 2.2, eye);
      // The front arm with its blade: raised to strike, up to cast.
      const AffineTransform arm0 = body * AffineTransform::translation(11, 68) * rotation(pose.arm - 90);
      // These boxes point along +x, so the 90 taken off above makes pose.arm 0 hang down, 90 point
      // forward and 150 reach up.
      addFillRect(arm0, Rect{0, -3.5, 26, 7}, skin);
      addFillRect(arm0, Rect{24, -1.5, 34, 3}, metal);
      break;
    }
    case UnitKind::kMonster: {
      for (double x : {-26.0, -12.0, 10.0, 24.0}) limb({x, 22}, pose.action == UnitPose::kAttack ? -12 * std::sin(kPi * f) : 0, 22, 9, dark);
      fillDisc(body, Vec2{-2, 38}, 34, 22, main);
      fillDisc(body, Vec2{30, 52}, 16, 14, main);
      fillPolygon(body, {{26, 62}, {32, 64}, {24, 82}}, metal);
      fillPolygon(body, {{36, 62}, {42, 62}, {44, 80}}, metal);
      // The jaw opens as it bites.
      const double jaw = pose.action == UnitPose::kAttack ? 10 * std::sin(kPi * f) : 2;
      fillPolygon(body, {{34, 44}, {50, 46 - jaw}, {36, 40 - jaw}}, dark);
      float red[4];
      premultiplied(Rgb{1, 0.15, 0.1}, a, red);
      fillDisc(body, Vec2{38, 56}, 3, 3, red);
      break;
    }
    case UnitKind::kTotem: {
      const std::string& name = arm.getArmatureName();
      // The first match decides: a name holding both words gets the blue gem, one with neither the
      // green.
      const Rgb gem = name.find("shui") != std::string::npos ? Rgb{0.25, 0.6, 1.0}
                      : name.find("huo") != std::string::npos ? Rgb{1.0, 0.45, 0.1}
                                                             : Rgb{0.4, 1.0, 0.5};
      fillPolygon(body, {{-18, 0}, {18, 0}, {14, 88}, {-14, 88}}, dark);
      fillPolygon(body, {{-20, 88}, {20, 88}, {0, 108}}, main);
      float g[4], glow[4];
      shade(gem, g);
      // The glow follows the cast's aura or the attack's swing, whichever is stronger, and ranges
      // from 0.25 to 0.65 of the unit's opacity.
      premultiplied(gem, (0.25 + 0.4 * std::max(pose.aura, pose.action == UnitPose::kAttack ? std::sin(kPi * f) : 0.0)) * a,
             glow);
      fillDisc(body, Vec2{0, 64}, 18, 18, glow);
      fillDisc(body, Vec2{0, 64}, 9, 9, g);
      break;
    }
    case UnitKind::kNone:
      break;
  }
  // The model's name under its feet, never mirrored.
  AffineTransform text = feet;
  // A negative determinant means the node is mirrored. Flipping x once more makes the letters read
  // forwards, and the name's centred box stays in the same place.
  if (text.a * text.d - text.b * text.c < 0) text = text * AffineTransform{-1, 0, 0, 1, 0, 0};
  const double sy = pixelsY(text);
  const double fontSize = 11 / sy;
  drawText({arm.getArmatureName()}, fontSize, fontSize * 1.2, "", Size{120, fontSize * 1.2}, 1, 1,
           text * AffineTransform::translation(-60, -fontSize * 1.3 - 8),
           Color4B{255, 255, 255, static_cast<std::uint8_t>(220 * a)}, 1,
           Color4B{0, 0, 0, static_cast<std::uint8_t>(200 * a)}, false, {}, {});
  return true;
}

}  // namespace render

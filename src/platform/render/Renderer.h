#pragma once
// Renderer: draws the engine's draw pass with OpenGL ES 2. Every kind that draws becomes
// textured quads (a white texel for fills) in premultiplied alpha, batched while the
// texture, the program and the clip stay the same; clipping nodes and clipping layouts
// write their stencil (nested clips count up the stencil value); a node's shader program
// state is compiled from its sources and used with its uniforms, and a program that does
// not compile is logged on "error" and replaced by the plain one. Art that is not in the
// resource tree is drawn as a placeholder of the node's size (a fill coloured after the
// name, a thin border and the short name). Labels are drawn cell by cell on the engine's
// text metric, so no ink leaves the size layout code was given.
//
// Needs a current context (a Display) for its whole life.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/RenderTexture.h"

namespace engine {
class Director;
class DrawPass;
class Node;
class GLProgram;
class GLProgramState;
class Label;
class ParticleSystem;
namespace ui {
class Button;
class EditBox;
class Layout;
}  // namespace ui
namespace armature {
class Armature;
struct ArmatureData;
}  // namespace armature
}  // namespace engine

namespace render {

// The engine's geometry and colour types, as the back end's code names them.
using engine::AffineTransform;
using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

class Glyphs;

// Where world space lands in the framebuffer: pixel = world * scale + offset.
struct Target {
  int width = 0, height = 0;
  double scaleX = 1, scaleY = 1;
  double offsetX = 0, offsetY = 0;
  // The director's fit of its world into a framebuffer of that size.
  static Target fit(const engine::Director& director, int width, int height);
  engine::Vec2 toWorld(double px, double pyFromBottom) const {
    return {(px - offsetX) / scaleX, (pyFromBottom - offsetY) / scaleY};
  }
};

// A colour of channels from 0 to 1.
struct Rgb {
  double r, g, b;
};
inline Rgb rgb(engine::Color3B c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }
// The colour at the alpha (clamped to 0..1) in premultiplied alpha, as vertices take it.
void premultiplied(Rgb c, double alpha, float out[4]);

// The colour a placeholder of this name is filled with.
engine::Color3B placeholderColor(std::string_view name);
// "image/ui/bg_6.png" -> "bg_6"
std::string shortName(std::string_view path);
// The part of a placeholder's name that fits in `room` by the widths `widthOf` gives: the
// whole name, else its last underscore-joined words that fit whole, which tell the files of
// one folder apart ("btn_fight" of "formation_btn_fight"), else as many characters from
// the start as fit.
std::string fittedName(std::string_view name, double room, const std::function<double(std::string_view)>& widthOf);

// The kind of figure an armature without art is drawn as: a unit model stands idle, and
// only fighters that can fall have a death (a totem has none).
enum class UnitKind { kNone, kHero, kMonster, kTotem };
UnitKind unitKindOf(const engine::armature::ArmatureData& data);

// How a unit figure stands in a movement at its progress f (0 to 1): offsets forward and
// up, the front arm's angle, a tint and its share, a fall (0 standing, 1 lying), a casting
// aura and the opacity.
struct UnitPose {
  enum Action { kIdle, kAttack, kHit, kCast, kDeath };
  Action action = kIdle;
  double dx = 0, dy = 0, arm = -20;
  engine::Color3B tint{255, 255, 255};
  double tintShare = 0, fall = 0, aura = 0, opacity = 1;
};
UnitPose unitPoseOf(std::string_view movement, double f);

// A placeholder as large as most of the world is a backdrop.
inline constexpr double kBackdropShare = 0.6;
// Whether an image file is a backdrop (a photo, or named or filed as a background): without
// its art it covers the world, whatever size the engine guessed for it.
bool isBackdropName(std::string_view path);
// Whether a node stands in a scene's own tree, outside every widget (a window's layout).
bool standsInAScene(const engine::Node& node);

class Renderer : public engine::PassDrawer {
 public:
  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Binds the screen, sets the viewport and clears it.
  void beginFrame(int width, int height, engine::Color4B clear = {0, 0, 0, 255});
  void drawPass(const engine::DrawPass& pass, const Target& target);
  // width x height x 4 bytes (red, green, blue, alpha) of the bound framebuffer, rows from
  // the bottom.
  std::vector<std::uint8_t> readPixels(int width, int height) const;
  // The render textures' drawing.
  bool drawInto(const engine::DrawPass& pass, int width, int height,
                std::vector<std::uint8_t>& pixels) override;

  // Draw calls of the last drawPass (a measure for benchmarks).
  int lastDrawCalls() const { return drawCalls_; }

  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };

 private:
  struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
    bool missing = false;
    std::uint64_t revision = 0;
    std::weak_ptr<const engine::Node> owner;  // a render texture's, so a new one at the same address is not taken for it
  };
  struct Program {
    unsigned id = 0;
    int aPosition = -1, aTexCoord = -1, aColor = -1;
    int uProjection = -1, uTexture = -1, uTransform = -1, uThreshold = -1;
    std::map<std::string, int, std::less<>> uniforms;
  };
  struct Quad {
    engine::Vec2 p[4];  // bottom-left, bottom-right, top-right, top-left (world)
    float u[4], v[4];
  };

  void drawItem(engine::Node& node, const engine::AffineTransform& world);
  void drawSpriteLike(engine::Node& node, const engine::AffineTransform& world);
  void drawPlaceholder(const engine::AffineTransform& world, engine::Size size,
                       std::string_view name, std::uint8_t opacity);
  void drawLabel(engine::Label& label, const engine::AffineTransform& world);
  void drawText(const std::vector<std::string>& lines, double fontSize, double lineHeight,
                std::string_view fontFile, engine::Size box, int hAlign, int vAlign,
                const engine::AffineTransform& world, engine::Color4B color, int outline,
                engine::Color4B outlineColor, bool shadow, engine::Size shadowOffset,
                engine::Color4B shadowColor);
  void drawPrimitives(engine::Node& node, const engine::AffineTransform& world);
  void drawParticles(engine::ParticleSystem& system, const engine::AffineTransform& world);
  // Placeholders that show what a node is and does (Placeholders.cpp); each returns false
  // when the node has its art and is drawn as usual.
  bool artMissing(const engine::Node* renderer);
  bool drawButtonFace(engine::ui::Button& button, const engine::AffineTransform& world);
  bool drawEditBoxFace(engine::ui::EditBox& box, const engine::AffineTransform& world);
  bool drawUnitFigure(engine::armature::Armature& arm, const engine::AffineTransform& world);
  void drawBackdrop(const engine::AffineTransform& world, engine::Size size, std::string_view label,
                    std::uint8_t opacity);
  void drawPanel(engine::ui::Layout& layout, const engine::AffineTransform& world);
  void drawEffect(engine::armature::Armature& arm, const engine::AffineTransform& world);
  void drawWorldBackdrop(std::string_view name, std::uint8_t opacity);
  void drawFrameBox(const engine::AffineTransform& world, engine::Size size, const float fill[4],
                    const float edge[4], double edgePixels);
  void fillPolygon(const engine::AffineTransform& world, std::initializer_list<engine::Vec2> points,
                   const float c[4]);
  void fillDisc(const engine::AffineTransform& world, engine::Vec2 at, double rx, double ry, const float c[4]);
  bool drawMesh(engine::Node& node, const engine::AffineTransform& world);
  // Screen pixels per unit along the node's x and y under its world transform (never 0).
  double pixelsX(const engine::AffineTransform& world) const;
  double pixelsY(const engine::AffineTransform& world) const;

  // Batching.
  void use(unsigned texture, Program* program, const engine::GLProgramState* state);
  void addQuad(const engine::AffineTransform& world, engine::Rect local, float u0, float v0,
               float u1, float v1, const float color[4]);
  void addTriangle(const engine::Vec2 (&world)[3], const float color[4]);
  void addFillRect(const engine::AffineTransform& world, engine::Rect local, const float color[4]);
  void flush();

  // Clipping.
  void pushClip(const engine::DrawPass& pass, std::size_t clipIndex);
  void popClip();
  void fillTargetStencil();

  Texture* texture(const std::string& path);
  Texture* renderTexture(const engine::RenderTexture& rt);
  Program* programFor(const engine::GLProgramState* state);
  Program* compile(const std::string& vertex, const std::string& fragment, std::string_view name);
  void applyUniforms(const Program& program, const engine::GLProgramState* state);

  Target target_;
  float projection_[16] = {};
  Program* plain_ = nullptr;
  Program* stencil_ = nullptr;
  std::vector<std::unique_ptr<Program>> programs_;
  std::map<const engine::GLProgram*, Program*> programOf_;
  std::map<const engine::GLProgram*, std::weak_ptr<const engine::GLProgram>> programKeep_;
  std::unordered_map<std::string, Texture> textures_;
  std::map<const engine::RenderTexture*, Texture> renderTextures_;
  unsigned white_ = 0;
  unsigned buffer_ = 0;
  bool core_ = false;      // a desktop core context: GLSL 3.30 and a vertex array object
  unsigned vertexArray_ = 0;
  std::unique_ptr<Glyphs> glyphs_;

  std::vector<Vertex> vertices_;
  unsigned boundTexture_ = 0;
  Program* boundProgram_ = nullptr;
  const engine::GLProgramState* boundState_ = nullptr;
  bool stencilMode_ = false;
  bool meshLocal_ = false;  // positions in node space, placed by the state's u_transform
  double stencilThreshold_ = 1;
  int clipDepth_ = 0;
  std::vector<std::size_t> clipStack_;
  int drawCalls_ = 0;
  // Renderers a widget's placeholder face stands for in this pass.
  std::unordered_set<const engine::Node*> skip_;
};

}  // namespace render

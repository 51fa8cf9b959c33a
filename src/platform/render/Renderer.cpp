/*
 * Draws a list of placed nodes through OpenGL in batches. beginFrame() clears the window,
 * drawPass() sets projection and blending and walks the items, opening and closing stencil clips
 * around them, and drawItem() sends each node to the routine for its class. Those routines call
 * use() to choose texture, program and state and then append vertices, which flush() draws in one
 * call when any of these changes. Textures, programs and glyphs are made on first need and cached,
 * and an image that cannot be loaded leads to a placeholder. A GL context must be current
 * throughout.
 */
#include "platform/render/Renderer.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/DrawPass.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/Label.h"
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/Layer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/armature/Armature.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Widget.h"
#include "platform/render/Glyphs.h"

namespace render {

namespace {

void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}

// Positions arrive as two floats, which GL completes with z 0 and w 1, so the matrix can also move
// them. CC_PMatrix comes from the prelude that compile() puts in front.
const char* kPlainVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  gl_Position = CC_PMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

const char* kPlainFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// Stencil shapes: only pixels above the clipping node's alpha threshold count (a threshold
// of 1 or more counts every pixel of the shape).
const char* kStencilFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float u_threshold;
void main() {
  vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
  if (u_threshold < 1.0 && c.a <= u_threshold) discard;
  gl_FragColor = c;
}
)";

// The engine's built-ins, declared before every program's own text. The programs are
// written in GLSL ES 1.00; a core context reads them as GLSL 3.30 through a few names.
const char* kVertexPrelude = "#version 100\nprecision highp float;\nuniform mat4 CC_PMatrix;\n";
const char* kFragmentPrelude =
    "#version 100\nprecision mediump float;\nuniform sampler2D CC_Texture0;\n";
const char* kCoreVertexPrelude =
    "#version 330 core\n#define attribute in\n#define varying out\n"
    "precision highp float;\nuniform mat4 CC_PMatrix;\n";
const char* kCoreFragmentPrelude =
    "#version 330 core\n#define varying in\n#define texture2D texture\n"
    "out vec4 gc_FragColor;\n#define gl_FragColor gc_FragColor\n"
    "precision mediump float;\nuniform sampler2D CC_Texture0;\n";

// Vertex array objects are not in the ES 2 headers: a core context's driver gives them.
using GenVertexArrays = void (*)(GLsizei, GLuint*);
using BindVertexArray = void (*)(GLuint);
using DeleteVertexArrays = void (*)(GLsizei, const GLuint*);

// A version string that does not begin with OpenGL ES counts as core. Without a current context
// glGetString gives null and the answer is false, so the context must be current before a Renderer
// is constructed.
bool isCoreContext() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::string_view(version).rfind("OpenGL ES", 0) != 0;
}

// Decodes one UTF-8 character at i (a bad byte stands for itself).
char32_t nextChar(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length. Example: for 0xC3 0xA9, 0xC3 >> 5 is 6, so n is 2
  // and the result is 3 << 6 | 0x29 = 0xE9.
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text is read as one byte, so i never passes s.size().
  if (i + n > s.size()) n = 1;
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
  for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  i += static_cast<std::size_t>(n);
  // A byte that begins no sequence, or one that is cut off, comes back as a question mark. i has
  // still moved by one, so loops over broken text come to an end.
  return n == 1 && b >= 0x80 ? U'?' : c;
}

// The engine's text metric: a character of more than 2 UTF-8 bytes is as wide as the font
// size, any other half of it.
double cellWidth(char32_t c, double fontSize) {
  // 0x800 is the first code point that needs three UTF-8 bytes. At font size 24 a Chinese
  // character is 24 wide and a Latin letter 12.
  return c >= 0x800 ? fontSize : fontSize / 2;
}

void premultiplied(Color3B c, double alpha, float out[4]) { premultiplied(rgb(c), alpha, out); }

void premultiplied(const engine::Color4F& c, double opacity, float out[4]) {
  double a = std::clamp(c.a, 0.0, 1.0) * opacity;
  out[0] = static_cast<float>(std::clamp(c.r, 0.0, 1.0) * a);
  out[1] = static_cast<float>(std::clamp(c.g, 0.0, 1.0) * a);
  out[2] = static_cast<float>(std::clamp(c.b, 0.0, 1.0) * a);
  out[3] = static_cast<float>(a);
}

// Column-major, as glUniformMatrix4fv reads it without transposing: x axis, y axis, z axis, then
// the translation.
std::array<float, 16> toMatrix(const AffineTransform& t) {
  return {static_cast<float>(t.a),  static_cast<float>(t.b),  0, 0,
          static_cast<float>(t.c),  static_cast<float>(t.d),  0, 0,
          0,                        0,                        1, 0,
          static_cast<float>(t.tx), static_cast<float>(t.ty), 0, 1};
}

}  // namespace

// --- helpers ---------------------------------------------------------------------------

void premultiplied(Rgb c, double alpha, float out[4]) {
  // Example: white at alpha 0.5 becomes 0.5 in all four parts. The blend function set in drawPass
  // adds the colour as it stands, so an unmultiplied one would come out too bright.
  alpha = std::clamp(alpha, 0.0, 1.0);
  out[0] = static_cast<float>(c.r * alpha);
  out[1] = static_cast<float>(c.g * alpha);
  out[2] = static_cast<float>(c.b * alpha);
  out[3] = static_cast<float>(alpha);
}

// Screen pixels per node unit along the node's x axis: that axis's length in the world times the
// target's scale. Callers divide by it, so the floor of 1e-9 keeps a node scaled to 0 from causing
// a division by zero.
double Renderer::pixelsX(const AffineTransform& world) const {
  return std::max(std::hypot(world.a, world.b) * target_.scaleX, 1e-9);
}

double Renderer::pixelsY(const AffineTransform& world) const {
  return std::max(std::hypot(world.c, world.d) * target_.scaleY, 1e-9);
}

// True for a node that has a parent and no Widget anywhere above it. drawSpriteLike asks this
// before a missing background picture may fill the window.
bool standsInAScene(const engine::Node& node) {
  // A widget's renderer has no parent in the tree; an image of a window's layout has a
  // widget above it: both keep their own size.
  auto parent = node.getParent();
  if (!parent) return false;
  for (; parent; parent = parent->getParent())
    if (dynamic_cast<const engine::ui::Widget*>(parent.get())) return false;
  return true;
}

// With design and window size both 960 by 640 on a 1280 by 720 target, rx is 1.333 and ry 1.125.
// kShowAll takes 1.125, so the picture is 1080 wide and offsetX is 100; kNoBorder takes 1.333, so
// offsetY is about -67 and the overhang is cut off. The design size is a divisor and must not be
// zero.
Target Target::fit(const engine::Director& director, int width, int height) {
  Target t;
  t.width = width;
  t.height = height;
  Size design = director.getDesignResolutionSize();
  Size win = director.getWinSize();
  double rx = width / design.width, ry = height / design.height;
  switch (director.getResolutionPolicy()) {
    case engine::ResolutionPolicy::kNoBorder:
      t.scaleX = t.scaleY = std::max(rx, ry);
      break;
    case engine::ResolutionPolicy::kShowAll:
      t.scaleX = t.scaleY = std::min(rx, ry);
      break;
    case engine::ResolutionPolicy::kFixedHeight:
      t.scaleX = t.scaleY = ry;
      break;
    case engine::ResolutionPolicy::kFixedWidth:
      t.scaleX = t.scaleY = rx;
      break;
  }
  t.offsetX = (width - win.width * t.scaleX) / 2;
  t.offsetY = (height - win.height * t.scaleY) / 2;
  return t;
}

Color3B placeholderColor(std::string_view name) {
  // An FNV-1a hash over the bytes, so a name keeps its colour from run to run. Each channel takes
  // seven separate bits of it and lies between 70 and 197.
  std::uint32_t h = 2166136261u;
  for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  // Mid tones, so both the dark border and the light text read on them.
  auto part = [&](int shift) { return static_cast<std::uint8_t>(70 + ((h >> shift) & 0x7f)); };
  return {part(0), part(9), part(18)};
}

std::string shortName(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = base.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  return std::string(base);
}

// Shortens a name to the given room, keeping its end where possible. For ui_shop_button it tries
// the whole name, then shop_button, then button; if none fits, it takes as many whole characters
// from the front as do. The result is empty when not even the first one fits.
std::string fittedName(std::string_view name, double room, const std::function<double(std::string_view)>& widthOf) {
  for (std::size_t from = 0; from < name.size();) {
    const std::string_view tail = name.substr(from);
    if (widthOf(tail) <= room) return std::string(tail);
    const std::size_t underscore = name.find('_', from);
    if (underscore == std::string_view::npos) break;
    from = underscore + 1;
  }
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t from = i;
    nextChar(name, i);
    if (widthOf(name.substr(0, i)) > room) break;
    shown.append(name, from, i - from);
  }
  return shown;
}

// --- set-up ----------------------------------------------------------------------------

Renderer::Renderer() : core_(isCoreContext()) {
  if (core_) {
    // A core context draws nothing without a bound vertex array object.
    auto gen = reinterpret_cast<GenVertexArrays>(SDL_GL_GetProcAddress("glGenVertexArrays"));
    auto bind = reinterpret_cast<BindVertexArray>(SDL_GL_GetProcAddress("glBindVertexArray"));
    if (gen && bind) {
      gen(1, &vertexArray_);
      bind(vertexArray_);
    } else {
      logError("Renderer: the core context offers no vertex array objects; nothing will draw");
    }
  }
  plain_ = compile(kPlainVertex, kPlainFragment, "plain");
  stencil_ = compile(kPlainVertex, kStencilFragment, "stencil");
  glGenBuffers(1, &buffer_);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t texel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  // Needed even for one texel: the default minifying filter expects mipmaps, and a texture without
  // them is incomplete and samples as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glyphs_ = std::make_unique<Glyphs>();
  // Queued text quads hold atlas coordinates, so they have to be drawn before the atlas is filled
  // anew.
  glyphs_->setBeforeReset([this] { flush(); });
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) {
    logError(std::string("Renderer: the image library did not start: ") + IMG_GetError());
  }
}

Renderer::~Renderer() {
  glyphs_.reset();
  for (auto& [path, t] : textures_) {
    if (t.id) glDeleteTextures(1, &t.id);
  }
  for (auto& [rt, t] : renderTextures_) {
    if (t.id) glDeleteTextures(1, &t.id);
  }
  for (auto& p : programs_) glDeleteProgram(p->id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &buffer_);
  if (vertexArray_) {
    if (auto del = reinterpret_cast<DeleteVertexArrays>(SDL_GL_GetProcAddress("glDeleteVertexArrays")))
      del(1, &vertexArray_);
  }
  IMG_Quit();
}

// Builds a program from the prelude and the given text, looks up its locations and keeps it in
// programs_. When a stage or the link fails, it logs the driver's message, frees what it made and
// returns null; programFor then answers with plain_.
Renderer::Program* Renderer::compile(const std::string& vertex, const std::string& fragment,
                                     std::string_view name) {
  auto stage = [&](GLenum kind, const std::string& text, const char* prelude) -> GLuint {
    GLuint s = glCreateShader(kind);
    // GL reads the two strings as one source. #version has to open a shader, so the prelude goes
    // first and the program's own text cannot carry a #version line.
    const char* parts[2] = {prelude, text.c_str()};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char info[1024] = {};
      glGetShaderInfoLog(s, sizeof info - 1, nullptr, info);
      logError("Renderer: the shader " + std::string(name) +
               (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile, the plain one stands in: " + info);
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint vs = stage(GL_VERTEX_SHADER, vertex, core_ ? kCoreVertexPrelude : kVertexPrelude);
  GLuint fs = vs ? stage(GL_FRAGMENT_SHADER, fragment, core_ ? kCoreFragmentPrelude : kFragmentPrelude) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return nullptr;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  // Takes effect only at the next link, so it stands before glLinkProgram. flush() relies on
  // locations 0 to 2 when it switches the arrays off.
  glBindAttribLocation(id, 0, "a_position");
  glBindAttribLocation(id, 1, "a_texCoord");
  glBindAttribLocation(id, 2, "a_color");
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(id, sizeof info - 1, nullptr, info);
    logError("Renderer: the shader " + std::string(name) +
             " does not link, the plain one stands in: " + info);
    glDeleteProgram(id);
    return nullptr;
  }
  auto p = std::make_unique<Program>();
  p->id = id;
  p->aPosition = glGetAttribLocation(id, "a_position");
  p->aTexCoord = glGetAttribLocation(id, "a_texCoord");
  p->aColor = glGetAttribLocation(id, "a_color");
  p->uProjection = glGetUniformLocation(id, "CC_PMatrix");
  p->uTexture = glGetUniformLocation(id, "CC_Texture0");
  p->uTransform = glGetUniformLocation(id, "u_transform");
  p->uThreshold = glGetUniformLocation(id, "u_threshold");
  programs_.push_back(std::move(p));
  // The vector holds unique_ptrs, so this address stays good when programs_ grows.
  return programs_.back().get();
}

// Finds or compiles the program for a node's shader. A failed build is stored as null and answered
// with plain_, so broken text is not compiled again on each draw. No state or no program also
// gives plain_.
Renderer::Program* Renderer::programFor(const engine::GLProgramState* state) {
  const engine::GLProgram* gp = state ? state->getGLProgram().get() : nullptr;
  if (!gp) return plain_;
  auto it = programOf_.find(gp);
  if (it != programOf_.end()) {
    auto keep = programKeep_.find(gp);
    // The map is keyed by address, and a new GLProgram can receive the address of one that has
    // died. An expired weak reference reveals this, and the new text is compiled instead.
    if (keep != programKeep_.end() && !keep->second.expired()) return it->second ? it->second : plain_;
    programOf_.erase(it);
  }
  Program* p = compile(gp->getVertexSource(), gp->getFragmentSource(),
                       shortName(gp->getFragmentFile()));
  programOf_[gp] = p;
  programKeep_[gp] = state->getGLProgram();
  return p ? p : plain_;
}

// The program must already be in use, since glUniform calls act on the current one. flush() calls
// this after setting the built-in uniforms, so a node's own value for such a name wins. Values the
// node left out are sent as 0.
void Renderer::applyUniforms(const Program& program, const engine::GLProgramState* state) {
  if (!state) return;
  Program& p = const_cast<Program&>(program);
  for (const auto& [name, u] : state->getUniforms()) {
    auto it = p.uniforms.find(name);
    if (it == p.uniforms.end()) it = p.uniforms.emplace(name, glGetUniformLocation(p.id, name.c_str())).first;
    GLint at = it->second;
    // Positions arrive in world space already (but for custom meshes), so the node's
    // placement is not applied twice.
    if (at < 0 || (name == "u_transform" && !meshLocal_)) continue;
    const auto& v = u.values;
    auto f = [&](std::size_t i) { return i < v.size() ? static_cast<float>(v[i]) : 0.0f; };
    using T = engine::GLProgramState::Uniform::Type;
    switch (u.type) {
      case T::kInt:
        glUniform1i(at, static_cast<GLint>(f(0)));
        break;
      case T::kFloat:
        glUniform1f(at, f(0));
        break;
      case T::kVec2:
        glUniform2f(at, f(0), f(1));
        break;
      case T::kVec3:
        glUniform3f(at, f(0), f(1), f(2));
        break;
      case T::kVec4:
        glUniform4f(at, f(0), f(1), f(2), f(3));
        break;
      case T::kMat4: {
        float m[16];
        for (std::size_t i = 0; i < 16; ++i) m[i] = f(i);
        glUniformMatrix4fv(at, 1, GL_FALSE, m);
        break;
      }
    }
  }
}

// --- textures --------------------------------------------------------------------------

Renderer::Texture* Renderer::texture(const std::string& path) {
  // The result is never null: a file that cannot be read or decoded gets an entry marked missing.
  // That entry is cached too, so a path is tried once and a file that turns up later goes
  // unnoticed.
  auto it = textures_.find(path);
  if (it != textures_.end()) return &it->second;
  Texture t;
  t.missing = true;
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  std::string bytes = files ? files->getStringFromFile(path) : std::string();
  if (!bytes.empty()) {
    // SDL reads from bytes without copying, so the string has to outlive the decoding. The 1 makes
    // IMG_Load_RW close rw, also when it fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s) {
      std::vector<std::uint8_t> px(static_cast<std::size_t>(s->w) * s->h * 4);
      for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * 4; x += 4) {
          std::size_t i = static_cast<std::size_t>(y) * s->w * 4 + x;
          unsigned a = row[x + 3];
          // Integer premultiplying: 200 at alpha 128 becomes 25600 / 255 = 100. Done before the
          // upload, it keeps the colour of transparent pixels from bleeding into edges under
          // linear filtering.
          px[i] = static_cast<std::uint8_t>(row[x] * a / 255);
          px[i + 1] = static_cast<std::uint8_t>(row[x + 1] * a / 255);
          px[i + 2] = static_cast<std::uint8_t>(row[x + 2] * a / 255);
          px[i + 3] = static_cast<std::uint8_t>(a);
        }
      }
      glGenTextures(1, &t.id);
      glBindTexture(GL_TEXTURE_2D, t.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s->w, s->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // ES 2 can sample a texture whose sides are not powers of two only with clamped edges and a
      // filter without mipmaps.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      t.width = s->w;
      t.height = s->h;
      t.missing = false;
      SDL_FreeSurface(s);
    } else {
      logError("Renderer: cannot decode the image " + path + ": " + IMG_GetError());
    }
  }
  return &textures_.emplace(path, t).first->second;
}

Renderer::Texture* Renderer::renderTexture(const engine::RenderTexture& rt) {
  Texture& t = renderTextures_[&rt];
  // The cache is keyed by address. If the weak owner is not this object, the entry belonged to an
  // earlier render texture at the same address, so its GL copy is thrown away.
  if (t.id != 0 && t.owner.lock().get() != &rt) {
    glDeleteTextures(1, &t.id);
    t = Texture{};
  }
  if (t.id == 0) {
    t.owner = rt.weak_from_this();
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.revision = ~std::uint64_t{0};
  }
  if (t.revision != rt.getRevision()) {
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rt.getPixelsWide(), rt.getPixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rt.readPixels().data());
    t.width = rt.getPixelsWide();
    t.height = rt.getPixelsHigh();
    t.revision = rt.getRevision();
  }
  return &t;
}

// --- batching --------------------------------------------------------------------------

void Renderer::use(unsigned tex, Program* program, const engine::GLProgramState* state) {
  // While a clip shape is being written, the stencil program replaces whatever was asked for; the
  // texture stays, as its alpha decides the shape.
  if (stencilMode_) program = stencil_, state = nullptr;
  if (tex != boundTexture_ || program != boundProgram_ || state != boundState_) {
    // The queued vertices belong to the old texture, program and state, so they are drawn before
    // these change. For the same reason use() has to come before the vertices it is meant for,
    // never after them.
    flush();
    boundTexture_ = tex;
    boundProgram_ = program;
    boundState_ = state;
  }
}

// Queues two triangles in the order bottom-left, bottom-right, top-right, bottom-left, top-right,
// top-left. Gradient fills depend on this, since they recolour entries 2, 4 and 5 as the upper
// corners. Each corner is transformed by itself, so rotation and skew come out right.
void Renderer::addQuad(const AffineTransform& world, Rect local, float u0, float v0, float u1,
                       float v1, const float color[4]) {
  // u0/v0 at the bottom-left corner, u1/v1 at the top-right.
  Vec2 bl = world.apply(Vec2{local.getMinX(), local.getMinY()});
  Vec2 br = world.apply(Vec2{local.getMaxX(), local.getMinY()});
  Vec2 tr = world.apply(Vec2{local.getMaxX(), local.getMaxY()});
  Vec2 tl = world.apply(Vec2{local.getMinX(), local.getMaxY()});
  auto v = [&](Vec2 p, float u, float t) {
    vertices_.push_back({static_cast<float>(p.x), static_cast<float>(p.y), u, t, color[0],
                         color[1], color[2], color[3]});
  };
  v(bl, u0, v0);
  v(br, u1, v0);
  v(tr, u1, v1);
  v(bl, u0, v0);
  v(tr, u1, v1);
  v(tl, u0, v1);
}

void Renderer::addTriangle(const Vec2 (&p)[3], const float color[4]) {
  for (const Vec2& q : p) {
    vertices_.push_back({static_cast<float>(q.x), static_cast<float>(q.y), 0.5f, 0.5f, color[0],
                         color[1], color[2], color[3]});
  }
}

void Renderer::addFillRect(const AffineTransform& world, Rect local, const float color[4]) {
  use(white_, programFor(nullptr), nullptr);
  addQuad(world, local, 0.5f, 0.5f, 0.5f, 0.5f, color);
}

void Renderer::flush() {
  // There is no program before the first use() of a pass or after a failed build. The vertices are
  // then dropped, so they cannot turn up in a later batch.
  if (vertices_.empty() || !boundProgram_) {
    vertices_.clear();
    return;
  }
  Program& p = *boundProgram_;
  glUseProgram(p.id);
  if (p.uProjection >= 0) glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, projection_);
  if (p.uTexture >= 0) glUniform1i(p.uTexture, 0);
  if (p.uThreshold >= 0) glUniform1f(p.uThreshold, static_cast<float>(stencilThreshold_));
  if (p.uTransform >= 0) {
    // Programs placed by u_transform get world positions already; the node's own value
    // (if any) is applied below and has been accounted for by the caller.
    auto m = toMatrix(AffineTransform::identity());
    glUniformMatrix4fv(p.uTransform, 1, GL_FALSE, m.data());
  }
  // Comes after the identity above, so a mesh drawn in node space can replace it with its own
  // u_transform.
  applyUniforms(p, boundState_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, boundTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // An earlier program may have switched on an array that this one lacks, so all three go off
  // before the used ones go on.
  for (GLuint i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
  if (p.aPosition >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(p.aPosition));
    glVertexAttribPointer(static_cast<GLuint>(p.aPosition), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
  }
  if (p.aTexCoord >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(p.aTexCoord));
    glVertexAttribPointer(static_cast<GLuint>(p.aTexCoord), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
  }
  if (p.aColor >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(p.aColor));
    glVertexAttribPointer(static_cast<GLuint>(p.aColor), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
  }
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

// --- frames ----------------------------------------------------------------------------

void Renderer::beginFrame(int width, int height, Color4B clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box, the colour mask and the stencil mask. All are opened first, or
  // a leftover setting would keep part of the old frame or stencil in place.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
  glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Reads whichever framebuffer is bound, as tightly packed RGBA. GL delivers the bottom row first.
std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// Draws the items in list order, so later ones cover earlier ones. It clears neither colour nor
// stencil: beginFrame or drawInto must have zeroed the stencil, because clip depths count up from
// 0.
void Renderer::drawPass(const engine::DrawPass& pass, const Target& target) {
  target_ = target;
  std::fill(std::begin(projection_), std::end(projection_), 0.0f);
  // Clip space x is 2 * (x * scale + offset) / width - 1. With scale 1.125, offsetX 100 and width
  // 1280, world x 0 falls on pixel 100, or -0.84, and 960 on pixel 1180, or 0.84.
  projection_[0] = static_cast<float>(2 * target.scaleX / target.width);
  projection_[5] = static_cast<float>(2 * target.scaleY / target.height);
  projection_[10] = 1;
  projection_[12] = static_cast<float>(2 * target.offsetX / target.width - 1);
  projection_[13] = static_cast<float>(2 * target.offsetY / target.height - 1);
  projection_[15] = 1;
  drawCalls_ = 0;
  for (auto it = renderTextures_.begin(); it != renderTextures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = renderTextures_.erase(it);
    } else {
      ++it;
    }
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Made for premultiplied colour: the source is added as it is and the background dimmed by its
  // alpha. Routines that set another blend function put this one back.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  boundTexture_ = 0;
  boundProgram_ = nullptr;
  boundState_ = nullptr;
  clipDepth_ = 0;
  clipStack_.clear();
  // Holds plain addresses gathered during a pass. Kept longer, one could match a new node at the
  // address of a dead one.
  skip_.clear();

  const auto& items = pass.items();
  const auto& clips = pass.clips();
  std::size_t nextClip = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    while (!clipStack_.empty() && clips[clipStack_.back()].endItem <= i) popClip();
    // A clip covers the items from firstItem up to but not including endItem; the loop expects
    // clips ordered by firstItem, inner ones after outer ones. With clips 2 to 10 and 4 to 6, item
    // 4 is drawn at depth 2, item 6 at depth 1 and item 10 unclipped.
    while (nextClip < clips.size() && clips[nextClip].firstItem <= i) {
      if (clips[nextClip].endItem > i) pushClip(pass, nextClip);
      ++nextClip;
    }
    // The pass holds weak references, so a node that has died since is left out. The locked
    // pointer keeps a living one in being while it is drawn.
    engine::NodePtr node = items[i].node.lock();
    if (node && !skip_.count(node.get())) drawItem(*node, items[i].world);
  }
  while (!clipStack_.empty()) popClip();
  flush();
  glDisable(GL_STENCIL_TEST);
}

// Draws a pass over an existing picture: pixels is uploaded, drawn on in a temporary framebuffer
// and overwritten with the result. It must hold width * height * 4 bytes, as GL reads and writes
// that many. If the framebuffer is incomplete, pixels keeps its contents and the result is false.
bool Renderer::drawInto(const engine::DrawPass& pass, int width, int height,
                        std::vector<std::uint8_t>& pixels) {
  // drawPass resets the batch state, which would discard quads the outer pass has queued.
  flush();
  Target saved = target_;
  const auto savedSkip = skip_;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint oldFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFramebuffer);
  GLuint tex = 0, fbo = 0, stencil = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glGenRenderbuffers(1, &stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glViewport(0, 0, width, height);
    glStencilMask(0xff);
    glClearStencil(0);
    // Clears the stencil alone, since a colour clear would wipe the uploaded picture.
    glClear(GL_STENCIL_BUFFER_BIT);
    Target t;
    t.width = width;
    t.height = height;
    drawPass(pass, t);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    logError("Renderer: no off-screen framebuffer for a render texture");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFramebuffer));
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &stencil);
  glDeleteTextures(1, &tex);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  skip_ = savedSkip;
  if (saved.width > 0) {
    // Back to the frame being drawn (a render texture may be visited mid-frame).
    target_ = saved;
    // Entries 10 and 15 are 1 in every projection drawPass builds, so only the four that depend on
    // the target are computed again.
    projection_[0] = static_cast<float>(2 * saved.scaleX / saved.width);
    projection_[5] = static_cast<float>(2 * saved.scaleY / saved.height);
    projection_[12] = static_cast<float>(2 * saved.offsetX / saved.width - 1);
    projection_[13] = static_cast<float>(2 * saved.offsetY / saved.height - 1);
  }
  return ok;
}

// --- clipping --------------------------------------------------------------------------

void Renderer::fillTargetStencil() {
  // Mapping the target's corner pixels back to the world makes the rectangle cover bars beside the
  // window area too. The caller sets the stencil function and operation, and the flush below
  // applies them at once.
  Vec2 a = target_.toWorld(0, 0), b = target_.toWorld(target_.width, target_.height);
  const float white[4] = {1, 1, 1, 1};
  use(white_, stencil_, nullptr);
  addQuad(AffineTransform::identity(), Rect{a.x, a.y, b.x - a.x, b.y - a.y}, 0.5f, 0.5f, 0.5f,
          0.5f, white);
  flush();
}

// Clips are counted in the stencil: pixels inside all open clips hold clipDepth_, and content is
// drawn where the value equals it. The shape is written with colour off and adds 1 where the old
// depth matches. It can therefore only narrow the clip around it, and parts that overlap count
// once.
void Renderer::pushClip(const engine::DrawPass& pass, std::size_t index) {
  const auto& clip = pass.clips()[index];
  engine::NodePtr node = clip.node.lock();
  flush();
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  stencilMode_ = true;
  auto* clipper = dynamic_cast<engine::ClippingNode*>(node.get());
  bool inverted = clipper && clipper->isInverted();
  stencilThreshold_ = clipper ? clipper->getAlphaThreshold() : 1;
  if (inverted) {
    // Inverted: the outer clip's whole area goes up by one, then the shape takes its part down
    // again. From depth 1 the area rises to 2, pixels under the shape return to 1, and content
    // shows where 2 remains.
    glStencilFunc(GL_EQUAL, clipDepth_, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    fillTargetStencil();
    glStencilFunc(GL_EQUAL, clipDepth_ + 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  } else {
    glStencilFunc(GL_EQUAL, clipDepth_, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  }
  if (clipper) {
    // Shape nodes take the normal drawing route; stencilMode_ makes use() swap in the stencil
    // program, which cuts away pixels at or below the threshold.
    for (std::size_t s = clip.firstStencil; s < clip.endStencil; ++s) {
      const auto& item = pass.stencils()[s];
      if (engine::NodePtr n = item.node.lock()) drawItem(*n, item.world);
    }
  } else if (node) {
    // A node that is no ClippingNode clips to its content rectangle. If the node has died, nothing
    // is written, no pixel reaches the new depth and the clip's items stay hidden.
    const float white[4] = {1, 1, 1, 1};
    Size size = node->getContentSize();
    use(white_, stencil_, nullptr);
    addQuad(clip.world, Rect{0, 0, size.width, size.height}, 0.5f, 0.5f, 0.5f, 0.5f, white);
  }
  // The shape must reach the stencil before the mode, the threshold and the colour mask change
  // back.
  flush();
  stencilMode_ = false;
  stencilThreshold_ = 1;
  ++clipDepth_;
  clipStack_.push_back(index);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, clipDepth_, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Lowers each pixel at the current depth by one, which brings back the outer clip without
// redrawing its shape. An inverted clip closes the same way, since its visible area holds
// clipDepth_ too.
void Renderer::popClip() {
  flush();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  stencilMode_ = true;
  glStencilFunc(GL_EQUAL, clipDepth_, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  fillTargetStencil();
  stencilMode_ = false;
  --clipDepth_;
  clipStack_.pop_back();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (clipDepth_ == 0) {
    glDisable(GL_STENCIL_TEST);
  } else {
    glStencilFunc(GL_EQUAL, clipDepth_, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
}

// --- node kinds ------------------------------------------------------------------------

bool Renderer::drawMesh(engine::Node& node, const AffineTransform& world) {
  engine::CustomMesh mesh = node.customMesh();
  // Four numbers are two points, the least a line needs. False lets drawItem go on by the node's
  // class.
  if (!mesh.positions || mesh.positions->size() < 4) return false;
  const engine::GLProgramState* state = node.getGLProgramState().get();
  Program* program = programFor(state);
  // Only programs placed by u_transform take node-space positions; others get them placed.
  const bool local =
      !stencilMode_ && program->uTransform >= 0 && state && state->getUniform("u_transform");
  unsigned tex = white_;
  if (!mesh.texturePath.empty()) {
    Texture* t = texture(mesh.texturePath);
    if (!t->missing) tex = t->id;
  }
  // Queued quads need the old blend function and meshLocal_ as it was, so they go out first.
  flush();
  meshLocal_ = local;
  // The kit's programs write straight (not premultiplied) colour.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  use(tex, program, state);
  float c[4];
  premultiplied(node.getDisplayedColor(), node.getDisplayedOpacity() / 255.0, c);
  const auto& p = *mesh.positions;
  const std::vector<double>* uv = mesh.texCoords;
  const AffineTransform place = local ? AffineTransform::identity() : world;
  auto vertex = [&](std::size_t i, Vec2 at) {
    Vec2 q = place.apply(at);
    float u = uv && uv->size() > 2 * i + 1 ? static_cast<float>((*uv)[2 * i]) : 0.5f;
    float v = uv && uv->size() > 2 * i + 1 ? static_cast<float>((*uv)[2 * i + 1]) : 0.5f;
    vertices_.push_back({static_cast<float>(q.x), static_cast<float>(q.y), u, v, c[0], c[1], c[2], c[3]});
  };
  if (!mesh.lines) {
    const std::size_t n = p.size() / 2;
    for (std::size_t i = 0; i + 3 <= n; i += 3) {
      for (std::size_t k = 0; k < 3; ++k) vertex(i + k, Vec2{p[2 * (i + k)], p[2 * (i + k) + 1]});
    }
  } else {
    // Each segment as a band about one screen pixel wide.
    const double scale = pixelsX(world);
    // Half a pixel to each side in node units: at 2 pixels per unit, half is 0.25 and the band 0.5
    // units, or one pixel, wide.
    const double half = 0.5 / scale;
    for (std::size_t i = 0; 4 * i + 3 < p.size(); ++i) {
      Vec2 a{p[4 * i], p[4 * i + 1]}, b{p[4 * i + 2], p[4 * i + 3]};
      Vec2 d = b - a;
      double len = std::hypot(d.x, d.y);
      if (len <= 0) continue;
      Vec2 n{-d.y / len * half, d.x / len * half};
      for (Vec2 q : {a - n, b - n, b + n, a - n, b + n, a + n}) vertex(0, q);
    }
  }
  // Has to run before the two resets below, because applyUniforms reads meshLocal_ during the
  // flush.
  flush();
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  meshLocal_ = false;
  return true;
}

// Picks the routine by class, and the first match ends the search, so a derived class has to be
// tested before a base that is also tested. A custom mesh goes ahead of the class, and a node that
// matches nothing is not drawn.
void Renderer::drawItem(engine::Node& node, const AffineTransform& world) {
  if (drawMesh(node, world)) return;
  if (auto* button = dynamic_cast<engine::ui::Button*>(&node)) {
    drawButtonFace(*button, world);
    return;
  }
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(&node)) {
    drawEditBoxFace(*box, world);
    return;
  }
  if (auto* layout = dynamic_cast<engine::ui::Layout*>(&node)) {
    using CT = engine::ui::Layout::BackGroundColorType;
    CT type = layout->getBackGroundColorType();
    if (type == CT::kNone) {
      drawPanel(*layout, world);
      return;
    }
    double alpha = layout->getBackGroundColorOpacity() / 255.0 * layout->getDisplayedOpacity() / 255.0;
    Size s = layout->getContentSize();
    float top[4], bottom[4];
    premultiplied(layout->getBackGroundStartColor(), alpha, top);
    premultiplied(type == CT::kGradient ? layout->getBackGroundEndColor()
                                        : layout->getBackGroundStartColor(),
                  alpha, bottom);
    use(white_, programFor(layout->getGLProgramState().get()), layout->getGLProgramState().get());
    std::size_t first = vertices_.size();
    addQuad(world, Rect{0, 0, s.width, s.height}, 0.5f, 0.5f, 0.5f, 0.5f, bottom);
    // The top edge's vertices take the start colour: indices 2, 4, 5 of the quad.
    for (std::size_t k : {first + 2, first + 4, first + 5}) {
      std::copy(top, top + 4, &vertices_[k].r);
    }
    return;
  }
  if (auto* label = dynamic_cast<engine::Label*>(&node)) {
    drawLabel(*label, world);
    return;
  }
  if (auto* layer = dynamic_cast<engine::LayerColor*>(&node)) {
    float c[4];
    premultiplied(layer->getDisplayedColor(), layer->getDisplayedOpacity() / 255.0, c);
    Size s = layer->getContentSize();
    use(white_, programFor(layer->getGLProgramState().get()), layer->getGLProgramState().get());
    addQuad(world, Rect{0, 0, s.width, s.height}, 0.5f, 0.5f, 0.5f, 0.5f, c);
    return;
  }
  if (dynamic_cast<engine::DrawNode*>(&node)) {
    drawPrimitives(node, world);
    return;
  }
  if (auto* arm = dynamic_cast<engine::armature::Armature*>(&node)) {
    if (drawUnitFigure(*arm, world)) return;
    drawEffect(*arm, world);
    return;
  }
  if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(&node)) {
    if (!atlas->drawsContent()) return;
    const std::string& text = atlas->getString();
    const double cw = atlas->getItemWidth(), ch = atlas->getItemHeight();
    float c[4];
    premultiplied(atlas->getDisplayedColor(), atlas->getDisplayedOpacity() / 255.0, c);
    Texture* t = texture(atlas->getCharMapFile());
    if (t->missing || cw <= 0 || ch <= 0) {
      // No character map: the characters in the system font, in their cells.
      drawText({text}, ch / 1.2, ch, "", atlas->getContentSize(), 0, 1, world,
               Color4B{atlas->getDisplayedColor().r, atlas->getDisplayedColor().g,
                       atlas->getDisplayedColor().b, atlas->getDisplayedOpacity()},
               0, {}, false, {}, {});
      return;
    }
    Size ts = atlas->getTexture()->getContentSize();
    int cols = std::max(1, static_cast<int>(ts.width / cw));
    use(t->id, programFor(atlas->getGLProgramState().get()), atlas->getGLProgramState().get());
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Cells count row by row from the start character. If that is 48, the digit 7 (code 55) has
      // index 7 and, with 5 columns, lies in column 2 of row 1, both counted from 0.
      int index = static_cast<unsigned char>(text[i]) - atlas->getStartCharMap();
      if (index < 0) continue;
      double sx = (index % cols) * cw, sy = (index / cols) * ch;
      auto u0 = static_cast<float>(sx / ts.width), u1 = static_cast<float>((sx + cw) / ts.width);
      auto vTop = static_cast<float>(sy / ts.height), vBottom = static_cast<float>((sy + ch) / ts.height);
      addQuad(world, Rect{static_cast<double>(i) * cw, 0, cw, ch}, u0, vBottom, u1, vTop, c);
    }
    return;
  }
  if (auto* particles = dynamic_cast<engine::ParticleSystem*>(&node)) {
    drawParticles(*particles, world);
    return;
  }
  if (dynamic_cast<engine::Sprite*>(&node) || dynamic_cast<engine::Scale9Sprite*>(&node) ||
      dynamic_cast<engine::ProgressTimer*>(&node)) {
    drawSpriteLike(node, world);
  }
}

// Stands in for a missing image with a box coloured after its short name and as much of that name
// as fits. A box that takes up kBackdropShare of the window both ways becomes a backdrop instead.
void Renderer::drawPlaceholder(const AffineTransform& world, Size size, std::string_view name,
                               std::uint8_t opacity) {
  std::string label = shortName(name);
  const double w = size.width, h = size.height;
  // As large as most of the world: a backdrop.
  if (const engine::Director* director = engine::Director::current()) {
    const Rect box = world.apply(Rect{0, 0, w, h});
    const Size win = director->getWinSize();
    if (box.size.width >= win.width * kBackdropShare && box.size.height >= win.height * kBackdropShare) {
      drawBackdrop(world, size, label, opacity);
      return;
    }
  }
  Color3B fill = placeholderColor(label);
  double a = opacity / 255.0;
  float f[4], edge[4];
  premultiplied(fill, a, f);
  premultiplied(Color3B{static_cast<std::uint8_t>(fill.r / 2), static_cast<std::uint8_t>(fill.g / 2),
                        static_cast<std::uint8_t>(fill.b / 2)},
                a, edge);
  // A frame one pixel wide and the name small, in screen pixels whatever the node's scale:
  // in the top-left corner of a panel, in the middle of a small image.
  drawFrameBox(world, size, f, edge, 1);
  const double sx = pixelsX(world);
  const double sy = pixelsY(world);
  const double bx = std::min(w / 2, 1 / sx), by = std::min(h / 2, 1 / sy);
  const bool panel = w * sx >= 160 && h * sy >= 60;
  // Aims at 11 or 12 screen pixels, or less if the edges leave less. At one pixel per unit a box
  // 10 high allows 8 / 1.2 = 6.7 and is labelled; one 8 high allows 5, below 6, and stays blank.
  double fontSize = std::min((panel ? 11.0 : 12.0) / sy, (h - 2 * by) / 1.2);
  if (fontSize * sy < 6 || label.empty()) return;
  const double room = w - 4 * bx - (panel ? 4 / sx : 0);
  // Adds up the same cell widths drawText advances by, so a name that fits here is not cut there.
  const std::string shown = fittedName(label, room, [fontSize](std::string_view text) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) width += cellWidth(nextChar(text, i), fontSize);
    return width;
  });
  if (shown.empty()) return;
  Color4B ink = (fill.r + fill.g + fill.b) / 3 > 150 ? Color4B{20, 20, 20, opacity}
                                                     : Color4B{255, 255, 255, opacity};
  if (panel) {
    const double line = fontSize * 1.2;
    const AffineTransform corner = world * AffineTransform::translation(4 / sx, h - 3 / sy - line);
    drawText({shown}, fontSize, line, "", Size{room, line}, 0, 1, corner, ink, 0, {}, false, {}, {});
    return;
  }
  drawText({shown}, fontSize, fontSize * 1.2, "", Size{w, h}, 1, 1, world, ink, 0, {}, false, {}, {});
}

void Renderer::drawParticles(engine::ParticleSystem& system, const AffineTransform& world) {
  if (system.particles().empty()) return;
  Texture* art = system.getTextureFile().empty() ? nullptr : texture(system.getTextureFile());
  // Without its art a particle is a plain square of its colour.
  const bool plain = !art || art->missing;
  const float u0 = plain ? 0.5f : 0.f, v0 = plain ? 0.5f : 1.f;
  const float u1 = plain ? 0.5f : 1.f, v1 = plain ? 0.5f : 0.f;
  const bool additive = system.definition().additive;
  if (additive) {
    flush();
    // Additive particles only brighten what is behind them. use() does not track the blend
    // function, so it takes a flush before the change and another before it is set back.
    glBlendFunc(GL_ONE, GL_ONE);
  }
  use(plain ? white_ : art->id, programFor(system.getGLProgramState().get()),
      system.getGLProgramState().get());
  const double opacity = system.getDisplayedOpacity() / 255.0;
  for (const engine::ParticleSystem::Particle& p : system.particles()) {
    float c[4];
    premultiplied(p.color, opacity, c);
    const Vec2 at = system.localPosition(p);
    // Rotation is clockwise in degrees, as for nodes.
    const double r = -p.rotation * std::numbers::pi / 180;
    const AffineTransform local{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), at.x, at.y};
    const double half = p.size / 2;
    addQuad(world * local, Rect{-half, -half, p.size, p.size}, u0, v0, u1, v1, c);
  }
  if (additive) {
    flush();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void Renderer::drawSpriteLike(engine::Node& node, const AffineTransform& world) {
  // Sprites, scale-nine sprites and progress timers all become quads here. The scale-nine part
  // returns on its own; the others share the corner arithmetic, after which a timer cuts the quad
  // down to its percentage.
  const engine::GLProgramState* state = node.getGLProgramState().get();
  Program* program = programFor(state);
  float c[4];
  premultiplied(node.getDisplayedColor(), node.getDisplayedOpacity() / 255.0, c);

  if (auto* s9 = dynamic_cast<engine::Scale9Sprite*>(&node)) {
    Size size = s9->getContentSize();
    if (!s9->getTexture() || size.width <= 0 || size.height <= 0) return;
    const std::string& path = s9->getTexture()->getPath();
    Texture* t = texture(path);
    if (t->missing) {
      drawPlaceholder(world, size,
                      s9->getSpriteFrameName().empty() ? path : s9->getSpriteFrameName(),
                      s9->getDisplayedOpacity());
      return;
    }
    Size ts = s9->getTexture()->getContentSize();
    Rect src{0, 0, ts.width, ts.height};
    if (const auto& frame = s9->getSpriteFrame()) src = frame->getRect();
    Rect in = s9->getCapInsets();
    if (in.size.width <= 0 || in.size.height <= 0) {
      in = Rect{src.size.width / 3, src.size.height / 3, src.size.width / 3, src.size.height / 3};
    }
    // Source columns and rows (rows from the top of the image), target from the bottom.
    double sxs[4] = {0, in.origin.x, in.origin.x + in.size.width, src.size.width};
    double sys[4] = {0, in.origin.y, in.origin.y + in.size.height, src.size.height};
    double left = sxs[1], right = src.size.width - sxs[2];
    double top = sys[1], bottom = src.size.height - sys[2];
    // Corners keep their size unless the target is too narrow or too low for both. With caps of 20
    // and 20 in a width of 30, kx is 0.75, each cap is 15 wide and the empty middle column is
    // skipped.
    double kx = left + right > size.width ? size.width / (left + right) : 1;
    double ky = top + bottom > size.height ? size.height / (top + bottom) : 1;
    double dxs[4] = {0, left * kx, size.width - right * kx, size.width};
    double dys[4] = {size.height, size.height - top * ky, bottom * ky, 0};  // top down
    use(t->id, program, state);
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        if (dxs[col + 1] - dxs[col] <= 0 || dys[r] - dys[r + 1] <= 0) continue;
        auto u0 = static_cast<float>((src.origin.x + sxs[col]) / ts.width);
        auto u1 = static_cast<float>((src.origin.x + sxs[col + 1]) / ts.width);
        auto vTop = static_cast<float>((src.origin.y + sys[r]) / ts.height);
        auto vBottom = static_cast<float>((src.origin.y + sys[r + 1]) / ts.height);
        addQuad(world, Rect{dxs[col], dys[r + 1], dxs[col + 1] - dxs[col], dys[r] - dys[r + 1]},
                u0, vBottom, u1, vTop, c);
      }
    }
    return;
  }

  engine::Sprite* sprite = dynamic_cast<engine::Sprite*>(&node);
  auto* timer = dynamic_cast<engine::ProgressTimer*>(&node);
  if (timer) sprite = timer->getSprite().get();
  if (!sprite || !sprite->getTexture()) return;
  if (timer) premultiplied(sprite->getDisplayedColor(), timer->getDisplayedOpacity() / 255.0 *
                                                            sprite->getOpacity() / 255.0, c);

  // The quad in the node's space and the texture corners (bottom-left, bottom-right,
  // top-right, top-left).
  Rect rect = sprite->getTextureRect();
  Size content = sprite->getContentSize();
  Rect quad{0, 0, rect.size.width, rect.size.height};
  if (const auto& frame = sprite->getSpriteFrame()) {
    // Puts a trimmed frame back where it lay in the untrimmed picture. Original width 100, trimmed
    // width 60 and offset 5 give (100 - 60) / 2 + 5 = 25, so the quad runs from 25 to 85.
    Size orig = frame->getOriginalSize();
    quad.origin = {(orig.width - rect.size.width) / 2 + frame->getOffset().x,
                   (orig.height - rect.size.height) / 2 + frame->getOffset().y};
  }
  if (timer) {
    // The timer's own size is its sprite's.
    content = timer->getContentSize();
  }
  float us[4], vs[4];
  Texture* t = nullptr;
  auto* rt = dynamic_cast<engine::RenderTexture*>(sprite->getParent().get());
  // The parent being a RenderTexture is not enough, since other sprites can be its children; only
  // its own sprite shows the rendered pixels.
  if (rt && rt->getSprite().get() == sprite) {
    t = renderTexture(*rt);
    // Its pixels are stored from the bottom row.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    us[0] = u0, vs[0] = v0, us[1] = u1, vs[1] = v0, us[2] = u1, vs[2] = v1, us[3] = u0, vs[3] = v1;
  } else {
    const std::string& path = sprite->getTexture()->getPath();
    t = texture(path);
    // A missing background in a scene fills the window whatever the sprite's size. Timers and
    // pictures inside widgets get the ordinary placeholder at their own size.
    if (t->missing && !timer && isBackdropName(path) && standsInAScene(*sprite)) {
      drawWorldBackdrop(path, sprite->getDisplayedOpacity());
      return;
    }
    if (t->missing) {
      Size size = timer ? content : sprite->getContentSize();
      if (size.width > 0 && size.height > 0) {
        drawPlaceholder(world, size,
                        sprite->getSpriteFrameName().empty() ? path : sprite->getSpriteFrameName(),
                        timer ? timer->getDisplayedOpacity() : sprite->getDisplayedOpacity());
      }
      return;
    }
    Size ts = sprite->getTexture()->getContentSize();
    double l = rect.origin.x / ts.width, top = rect.origin.y / ts.height;
    // The frame lies turned by 90 degrees in the sheet: its width runs down the image and its
    // height to the right. So r uses the height, b the width, and the corners' coordinates move
    // round by one place.
    if (sprite->isTextureRectRotated()) {
      double r = (rect.origin.x + rect.size.height) / ts.width;
      double b = (rect.origin.y + rect.size.width) / ts.height;
      us[0] = static_cast<float>(l), vs[0] = static_cast<float>(top);
      us[1] = static_cast<float>(l), vs[1] = static_cast<float>(b);
      us[2] = static_cast<float>(r), vs[2] = static_cast<float>(b);
      us[3] = static_cast<float>(r), vs[3] = static_cast<float>(top);
    } else {
      double r = (rect.origin.x + rect.size.width) / ts.width;
      double b = (rect.origin.y + rect.size.height) / ts.height;
      us[0] = static_cast<float>(l), vs[0] = static_cast<float>(b);
      us[1] = static_cast<float>(r), vs[1] = static_cast<float>(b);
      us[2] = static_cast<float>(r), vs[2] = static_cast<float>(top);
      us[3] = static_cast<float>(l), vs[3] = static_cast<float>(top);
    }
  }
  // Swaps whole texture corners and leaves the positions alone. Swapping only u or only v would go
  // wrong for a frame that lies turned.
  if (sprite->isFlippedX()) std::swap(us[0], us[1]), std::swap(vs[0], vs[1]), std::swap(us[2], us[3]), std::swap(vs[2], vs[3]);
  if (sprite->isFlippedY()) std::swap(us[0], us[3]), std::swap(vs[0], vs[3]), std::swap(us[1], us[2]), std::swap(vs[1], vs[2]);
  use(t->id, program, state);

  // A point of the unit square (fractions of the quad) to a vertex.
  auto vertex = [&](double fx, double fy) {
    Vec2 p = world.apply(Vec2{quad.origin.x + fx * quad.size.width, quad.origin.y + fy * quad.size.height});
    // Blends the four corner coordinates, so a cut timer shows the matching part of the picture
    // even when flipped or turned. At fx 0.5, fy 0 the result is halfway between corners 0 and 1.
    double u = (1 - fy) * ((1 - fx) * us[0] + fx * us[1]) + fy * ((1 - fx) * us[3] + fx * us[2]);
    double v = (1 - fy) * ((1 - fx) * vs[0] + fx * vs[1]) + fy * ((1 - fx) * vs[3] + fx * vs[2]);
    return Vertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(u),
                  static_cast<float>(v), c[0], c[1], c[2], c[3]};
  };
  if (!timer) {
    Vertex bl = vertex(0, 0), br = vertex(1, 0), tr = vertex(1, 1), tl = vertex(0, 1);
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    return;
  }
  const double alpha = timer->getPercentage() / 100;
  if (alpha <= 0) return;
  Vec2 mid = timer->getMidpoint();
  if (timer->getType() == engine::ProgressTimer::Type::kBar) {
    Vec2 rate = timer->getBarChangeRate();
    // The rate says how far each axis follows the percentage. At 40 percent with rate (1, 0) and
    // midpoint (0.5, 0.5), fx is 0.4 and fy 1, so x runs from 0.3 to 0.7 and y over the full
    // height.
    double fx = 1 - rate.x * (1 - alpha), fy = 1 - rate.y * (1 - alpha);
    double x0 = mid.x - mid.x * fx, x1 = mid.x + (1 - mid.x) * fx;
    double y0 = mid.y - mid.y * fy, y1 = mid.y + (1 - mid.y) * fy;
    Vertex bl = vertex(x0, y0), br = vertex(x1, y0), tr = vertex(x1, y1), tl = vertex(x0, y1);
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    return;
  }
  // Radial: a fan from the midpoint, clockwise from twelve o'clock (anticlockwise reversed).
  const int steps = std::max(1, static_cast<int>(std::ceil(alpha * 72)));
  // Follows a ray from the midpoint to the edge of the unit square; of the sides it heads for, the
  // nearest counts. From the middle, angle 0 gives (0.5, 1) and 45 degrees the corner (1, 1). The
  // 1e-12 limits leave out sides parallel to the ray, which would mean dividing by zero.
  auto edgePoint = [&](double angle) {
    double dx = std::sin(angle), dy = std::cos(angle);
    double tBest = 1e9;
    if (dx > 1e-12) tBest = std::min(tBest, (1 - mid.x) / dx);
    if (dx < -1e-12) tBest = std::min(tBest, -mid.x / dx);
    if (dy > 1e-12) tBest = std::min(tBest, (1 - mid.y) / dy);
    if (dy < -1e-12) tBest = std::min(tBest, -mid.y / dy);
    return Vec2{mid.x + dx * tBest, mid.y + dy * tBest};
  };
  const double dir = timer->isReverseDirection() ? -1 : 1;
  Vertex centre = vertex(mid.x, mid.y);
  Vec2 prev = edgePoint(0);
  for (int i = 1; i <= steps; ++i) {
    // Slices span at most 5 degrees: 25 percent is 90 degrees in 18 slices.
    Vec2 next = edgePoint(dir * 2 * std::numbers::pi * alpha * i / steps);
    vertices_.insert(vertices_.end(), {centre, vertex(prev.x, prev.y), vertex(next.x, next.y)});
    prev = next;
  }
  (void)content;
}

void Renderer::drawPrimitives(engine::Node& node, const AffineTransform& world) {
  auto& draw = static_cast<engine::DrawNode&>(node);
  const double opacity = node.getDisplayedOpacity() / 255.0;
  use(white_, programFor(nullptr), nullptr);
  const double px = 1 / std::max(target_.scaleX, 1e-9);
  auto tri = [&](Vec2 a, Vec2 b, Vec2 cc, const float col[4]) {
    Vec2 p[3] = {world.apply(a), world.apply(b), world.apply(cc)};
    addTriangle(p, col);
  };
  auto disc = [&](Vec2 at, double r, const float col[4]) {
    const int n = 24;
    for (int i = 0; i < n; ++i) {
      double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
      tri(at, at + Vec2{std::cos(a0) * r, std::sin(a0) * r},
          at + Vec2{std::cos(a1) * r, std::sin(a1) * r}, col);
    }
  };
  // Makes a quad reaching half to each side of the line, with n as the scaled normal. Two equal
  // points have no normal and give no band, though a segment still gets its end discs.
  auto band = [&](Vec2 a, Vec2 b, double half, const float col[4]) {
    Vec2 d = b - a;
    double len = std::hypot(d.x, d.y);
    if (len <= 0) return;
    Vec2 n{-d.y / len * half, d.x / len * half};
    tri(a - n, b - n, b + n, col);
    tri(a - n, b + n, a + n, col);
  };
  using K = engine::DrawNode::Primitive::Kind;
  for (const auto& p : draw.getPrimitives()) {
    float fill[4], border[4];
    premultiplied(p.fill, opacity, fill);
    premultiplied(p.border, opacity, border);
    const auto& pts = p.points;
    switch (p.kind) {
      case K::kDot:
        disc(pts[0], p.radius, fill);
        break;
      case K::kSegment:
        band(pts[0], pts[1], p.radius, fill);
        disc(pts[0], p.radius, fill);
        disc(pts[1], p.radius, fill);
        break;
      case K::kLine:
        band(pts[0], pts[1], px / 2, fill);
        break;
      case K::kPolygon:
        // Fans out from the first point, which suits convex outlines; in a dented one a slice
        // could reach outside. Fewer than three points give no fill.
        for (std::size_t i = 1; i + 1 < pts.size(); ++i) tri(pts[0], pts[i], pts[i + 1], fill);
        // The modulo joins the last point to the first. borderWidth is passed as the half width,
        // so the border reaches that far on both sides.
        if (p.borderWidth > 0) {
          for (std::size_t i = 0; i < pts.size(); ++i)
            band(pts[i], pts[(i + 1) % pts.size()], p.borderWidth, border);
        }
        break;
      case K::kRect:
      case K::kSolidRect: {
        Vec2 a = pts[0], b = pts[1];
        Vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
        if (p.kind == K::kSolidRect) {
          tri(corners[0], corners[1], corners[2], fill);
          tri(corners[0], corners[2], corners[3], fill);
        } else {
          for (int i = 0; i < 4; ++i) band(corners[i], corners[(i + 1) % 4], px / 2, fill);
        }
        break;
      }
      case K::kCircle: {
        const int n = 48;
        for (int i = 0; i < n; ++i) {
          double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
          band(pts[0] + Vec2{std::cos(a0) * p.radius, std::sin(a0) * p.radius},
               pts[0] + Vec2{std::cos(a1) * p.radius, std::sin(a1) * p.radius}, px / 2, fill);
        }
        break;
      }
    }
  }
}

// --- text ------------------------------------------------------------------------------

void Renderer::drawLabel(engine::Label& label, const AffineTransform& world) {
  if (label.getString().empty()) return;
  Color4B tc = label.getTextColor();
  Color3B dc = label.getDisplayedColor();
  Color4B color{static_cast<std::uint8_t>(tc.r * dc.r / 255), static_cast<std::uint8_t>(tc.g * dc.g / 255),
                static_cast<std::uint8_t>(tc.b * dc.b / 255),
                static_cast<std::uint8_t>(tc.a * label.getDisplayedOpacity() / 255)};
  const auto& fx = label.getEffects();
  // Glow is drawn as an outline of 2 in the glow colour, and a real outline takes its place when
  // both are set. The minimum of 1 matters because drawText leaves out an outline of 0.
  int outline = fx.outline ? std::max(1, fx.outlineSize) : fx.glow ? 2 : 0;
  Color4B outlineColor = fx.outline ? fx.outlineColor : fx.glowColor;
  outlineColor.a = static_cast<std::uint8_t>(outlineColor.a * label.getDisplayedOpacity() / 255);
  Color4B shadowColor = fx.shadowColor;
  shadowColor.a = static_cast<std::uint8_t>(shadowColor.a * label.getDisplayedOpacity() / 255);
  int h = label.getHorizontalAlignment() == engine::TextHAlignment::kLeft     ? 0
          : label.getHorizontalAlignment() == engine::TextHAlignment::kCenter ? 1
                                                                              : 2;
  int v = label.getVerticalAlignment() == engine::TextVAlignment::kTop      ? 0
          : label.getVerticalAlignment() == engine::TextVAlignment::kCenter ? 1
                                                                            : 2;
  // Only kTTF labels name a font file; the empty name makes Glyphs::resolve choose the default
  // font.
  std::string font = label.getKind() == engine::Label::Kind::kTTF ? label.getFontName() : "";
  drawText(label.getLines(), label.getFontSize(), label.getLineHeight(), font,
           label.getContentSize(), h, v, world, color, outline, outlineColor, fx.shadow,
           fx.shadowOffset, shadowColor);
}

// Places ready-made lines in a box in node space, with y upwards from its bottom, and queues one
// quad per visible glyph. Advances come from cellWidth and not from the font, so measuring and
// drawing agree. Lines are not wrapped here.
void Renderer::drawText(const std::vector<std::string>& lines, double fontSize, double lineHeight,
                        std::string_view fontFile, Size box, int hAlign, int vAlign,
                        const AffineTransform& world, Color4B color, int outline,
                        Color4B outlineColor, bool shadow, Size shadowOffset,
                        Color4B shadowColor) {
  if (!glyphs_->ready() || fontSize <= 0 || lines.empty()) return;
  // Glyphs are rendered at the size they take on screen, so scaled text stays sharp.
  const double nodeScale = std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
  // The larger axis decides, so an unevenly stretched label is reduced along the other axis and
  // not blown up.
  const double scale =
      std::clamp(std::max(std::abs(target_.scaleX), std::abs(target_.scaleY)) * nodeScale, 0.25, 8.0);
  const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 256);
  const double unit = fontSize / pixelSize;  // world units per glyph pixel
  const double total = lineHeight * static_cast<double>(lines.size());
  // Upper edge of the first line: in a box 100 high, 40 units of text start at 100, 70 or 40 for
  // top, centre and bottom.
  double top = vAlign == 0 ? box.height : vAlign == 1 ? box.height - (box.height - total) / 2 : total;
  const Rect bounds{0, 0, box.width, box.height};

  // One layer of glyph quads: each centred in its cell, squeezed to the cell when wider
  // or taller, and cut at the label's rectangle.
  auto layer = [&](int outlinePx, Vec2 shift, Color4B col) {
    if (col.a == 0) return;
    float c[4];
    premultiplied(col.rgb(), col.a / 255.0, c);
    double lineTop = top;
    for (const std::string& line : lines) {
      double width = 0;
      for (std::size_t i = 0; i < line.size();) width += cellWidth(nextChar(line, i), fontSize);
      double x = hAlign == 0 ? 0 : hAlign == 1 ? (box.width - width) / 2 : box.width - width;
      for (std::size_t i = 0; i < line.size();) {
        char32_t ch = nextChar(line, i);
        double cell = cellWidth(ch, fontSize);
        // This call may flush and start the atlas over, which ends the life of earlier Glyph
        // pointers, so g is used up before the next one. A space or a character without a glyph
        // still advances by its cell.
        const Glyphs::Glyph* g = ch == U' ' ? nullptr : glyphs_->get(fontFile, pixelSize, outlinePx, ch);
        if (g) {
          use(glyphs_->texture(), plain_, nullptr);
          // Example: at unit 0.5 a bitmap 30 pixels wide measures 15 units; in a cell of 12 it is
          // drawn 12 wide.
          double gw = std::min(g->width * unit, cell), gh = std::min(g->height * unit, lineHeight);
          Rect q{x + (cell - gw) / 2 + shift.x, lineTop - (lineHeight - gh) / 2 - gh + shift.y, gw, gh};
          // Cut at the bounds, moving the texture coordinates with the edges.
          double x0 = std::max(q.getMinX(), bounds.getMinX()), x1 = std::min(q.getMaxX(), bounds.getMaxX());
          double y0 = std::max(q.getMinY(), bounds.getMinY()), y1 = std::min(q.getMaxY(), bounds.getMaxY());
          if (x1 > x0 && y1 > y0) {
            auto fu = [&](double xx) { return static_cast<float>(g->u0 + (g->u1 - g->u0) * (xx - q.getMinX()) / q.size.width); };
            auto fv = [&](double yy) { return static_cast<float>(g->v1 - (g->v1 - g->v0) * (yy - q.getMinY()) / q.size.height); };
            addQuad(world, Rect{x0, y0, x1 - x0, y1 - y0}, fu(x0), fv(y0), fu(x1), fv(y1), c);
          }
        }
        x += cell;
      }
      lineTop -= lineHeight;
    }
  };
  // The layers go from back to front: shadow, outline, then the text over both.
  if (shadow) layer(0, Vec2{shadowOffset.width, shadowOffset.height}, shadowColor);
  if (outline > 0) layer(static_cast<int>(std::lround(outline * scale)), Vec2{}, outlineColor);
  layer(0, Vec2{}, color);
}

}  // namespace render

#include "display/GLNodeRect.h"

#include <fmt/format.h>

#include "core/LogMgr.h"
#include "display/ProgramMgr.h"
#include "platform/engine/DrawPass.h"

namespace display {

using Type = engine::GLProgramState::Uniform::Type;

std::array<double, 16> toMat4(const engine::AffineTransform& t) {
  return {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, 0, 1};
}

void GLNodeBase::setUniformData(const std::string& name, const std::string& type,
                                const std::vector<double>& values) {
  if (!acceptsType(type)) return;
  Type t;
  std::size_t want;
  if (type == "mat4") {
    t = Type::kMat4, want = 16;
  } else {
    want = static_cast<std::size_t>(type[3] - '0');
    t = want == 1 ? Type::kFloat : want == 2 ? Type::kVec2 : want == 3 ? Type::kVec3 : Type::kVec4;
  }
  if (values.size() != want) {
    core::logMgr().error("GLNode: uniform " + name + " of type " + type + " needs " +
                         std::to_string(want) + " values, got " + std::to_string(values.size()));
    return;
  }
  uniforms_[name] = {t, values};
}

void GLNodeBase::draw(engine::DrawPass& pass, const engine::AffineTransform& world) {
  if (vertexValues() == 0) return;
  if (!buffers_) {
    core::logMgr().error("GLNode: drawn before createBuffer, program " + program_);
    return;
  }
  auto program = programMgr().loadProgram(program_);
  if (!program) return;  // reported by ProgramMgr
  // A fresh state each frame: what a renderer would apply, kept for inspection.
  auto state = engine::GLProgramState::create(program);
  state->setUniformMat4("u_transform", toMat4(world));
  for (const auto& [name, u] : uniforms_) {
    const auto& v = u.values;
    switch (u.type) {
      case Type::kFloat:
        state->setUniformFloat(name, v[0]);
        break;
      case Type::kVec2:
        state->setUniformVec2(name, {v[0], v[1]});
        break;
      case Type::kVec3:
        state->setUniformVec3(name, v[0], v[1], v[2]);
        break;
      case Type::kVec4:
        state->setUniformVec4(name, v[0], v[1], v[2], v[3]);
        break;
      case Type::kMat4: {
        std::array<double, 16> m{};
        for (std::size_t i = 0; i < 16; ++i) m[i] = v[i];
        state->setUniformMat4(name, m);
        break;
      }
      case Type::kInt:
        break;
    }
  }
  setGLProgramState(state);
  record_.mode = mode();
  record_.vertexCount = static_cast<int>(vertexValues() / 2);
  record_.program = program_;
  record_.texture = boundTexture();
  ++record_.draws;
  pass.addCommand(*this, fmt::format("gl {} {} {}", program_,
                                     mode() == GLDrawRecord::Mode::kLines ? "lines" : "triangles",
                                     record_.vertexCount));
}

// --- GLNodeRect ----------------------------------------------------------------------

GLNodeRect::GLNodeRect() {
  setAnchorPoint({0, 0});
  setPosition(0, 0);
}

std::shared_ptr<GLNodeRect> GLNodeRect::create() {
  return engine::makeNode<GLNodeRect>();
}

std::shared_ptr<GLNodeRect> GLNodeRect::createHurt(double width, double height) {
  auto rect = create();
  rect->drawRect(width, height);
  rect->setProgramName("hurt");
  rect->setUniformData("u_color", "vec4", {0.88, 0, 0, 0.5});
  rect->setUniformData("u_distance", "vec1", {100});
  rect->setUniformData("u_size", "vec2", {width, height});
  rect->createBuffer();
  return rect;
}

bool GLNodeRect::acceptsType(const std::string& type) const {
  return type == "vec1" || type == "vec2" || type == "vec3" || type == "vec4" || type == "mat4";
}

void GLNodeRect::drawRect(double width, double height) {
  vertices_ = {0, 0, 0, height, width, height, 0, 0, width, height, width, 0};
  texCoords_ = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0};
}

void GLNodeRect::clear() {
  vertices_.clear();
  texCoords_.clear();
  clearUniforms();
}

// --- GLNodeLine ----------------------------------------------------------------------

GLNodeLine::GLNodeLine() {
  setAnchorPoint({0, 0});
  setPosition(0, 0);
}

std::shared_ptr<GLNodeLine> GLNodeLine::create() {
  return engine::makeNode<GLNodeLine>();
}

bool GLNodeLine::acceptsType(const std::string& type) const {
  return type == "vec4" || type == "mat4";
}

void GLNodeLine::drawLine(engine::Vec2 from, engine::Vec2 to) {
  vertices_.insert(vertices_.end(), {from.x, from.y, to.x, to.y});
}

void GLNodeLine::clear() {
  vertices_.clear();
  clearUniforms();
}

}  // namespace display

#pragma once
// GLNodeRect and GLNodeLine: nodes drawn by the client itself with a named shader program
// (default "mvp_color"). Each frame's draw step loads the program, sets u_transform to the
// node's transform and every uniform given by name, feeds the vertex buffers and draws.
// Headless, the step is recorded: the node's program state carries the uniforms that were
// applied and lastDraw() tells what was drawn. GLNodeRect is the red overlay of battles and
// story dialogues (program "hurt"); GLNodeLine draws line pairs.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GLProgram.h"
#include "platform/engine/Node.h"
#include "platform/engine/TextureCache.h"

namespace display {

// The uniform values by name, as the draw step applies them.
struct GLUniform {
  engine::GLProgramState::Uniform::Type type;
  std::vector<double> values;
};

// What the last draw step did.
struct GLDrawRecord {
  enum class Mode { kNone, kTriangles, kLines };
  Mode mode = Mode::kNone;
  int vertexCount = 0;
  std::string program;
  std::uint64_t texture = 0;  // the bound texture's name, 0 for none
  std::uint64_t draws = 0;    // draw steps that drew
};

// The node's transform as the column-major 4 by 4 matrix u_transform takes.
std::array<double, 16> toMat4(const engine::AffineTransform& t);

class GLNodeBase : public engine::Node {
 public:
  static constexpr const char* kDefaultProgram = "mvp_color";

  // The buffers must exist before the node is first drawn; deleteBuffer when throwing the
  // node away.
  void createBuffer() { buffers_ = true; }
  void deleteBuffer() { buffers_ = false; }
  bool hasBuffer() const { return buffers_; }
  void setProgramName(std::string name) { program_ = std::move(name); }
  const std::string& getProgramName() const { return program_; }
  // "vec1" .. "vec4" (one to four floats) or "mat4" (sixteen); other types are ignored (as
  // are values of the wrong count). A name set again replaces its value at the next draw.
  void setUniformData(const std::string& name, const std::string& type,
                      const std::vector<double>& values);
  const std::map<std::string, GLUniform, std::less<>>& getUniforms() const { return uniforms_; }
  const GLDrawRecord& lastDraw() const { return record_; }
  bool drawsContent() const override { return vertexValues() > 0; }
  void draw(engine::DrawPass& pass, const engine::AffineTransform& world) override;

 protected:
  GLNodeBase() = default;
  virtual bool acceptsType(const std::string& type) const = 0;
  virtual std::size_t vertexValues() const = 0;
  virtual GLDrawRecord::Mode mode() const = 0;
  virtual std::uint64_t boundTexture() const { return 0; }
  void clearUniforms() { uniforms_.clear(); }

 private:
  std::string program_ = kDefaultProgram;
  std::map<std::string, GLUniform, std::less<>> uniforms_;
  bool buffers_ = false;
  GLDrawRecord record_;
};

class GLNodeRect : public GLNodeBase {
 public:
  static std::shared_ptr<GLNodeRect> create();
  // The red overlay of the battle screen and the story dialogue: a quad of the size with
  // the program "hurt", u_color (0.88, 0, 0, 0.5), u_distance 100 and u_size (width,
  // height), buffers made. The battle's flash then switches u_distance between 360 and 300.
  static std::shared_ptr<GLNodeRect> createHurt(double width, double height);
  const char* typeName() const override { return "GLNodeRect"; }

  // The quad (0, 0) to (width, height) as two triangles, with texture coordinates.
  void drawRect(double width, double height);
  // The texture bound while drawing (none: 0).
  void setTexture(engine::TexturePtr texture) { texture_ = std::move(texture); }
  const engine::TexturePtr& getTexture() const { return texture_; }
  // Empties vertices, texture coordinates and uniforms.
  void clear();
  const std::vector<double>& getVertices() const { return vertices_; }
  const std::vector<double>& getTexCoords() const { return texCoords_; }
  // Drawn like the draw step: nothing until the buffers exist.
  engine::CustomMesh customMesh() const override {
    if (!hasBuffer()) return {};
    return {false, &vertices_, &texCoords_, texture_ ? texture_->getPath() : std::string()};
  }

 protected:
  GLNodeRect();
  bool acceptsType(const std::string& type) const override;
  std::size_t vertexValues() const override { return vertices_.size(); }
  GLDrawRecord::Mode mode() const override { return GLDrawRecord::Mode::kTriangles; }
  std::uint64_t boundTexture() const override { return texture_ ? texture_->getName() : 0; }

 private:
  std::vector<double> vertices_, texCoords_;
  engine::TexturePtr texture_;
};

class GLNodeLine : public GLNodeBase {
 public:
  static std::shared_ptr<GLNodeLine> create();
  const char* typeName() const override { return "GLNodeLine"; }

  // Appends one segment.
  void drawLine(engine::Vec2 from, engine::Vec2 to);
  void clear();
  const std::vector<double>& getVertices() const { return vertices_; }
  engine::CustomMesh customMesh() const override {
    if (!hasBuffer()) return {};
    return {true, &vertices_, nullptr, {}};
  }

 protected:
  GLNodeLine();
  // Lines take "vec4" and "mat4" only.
  bool acceptsType(const std::string& type) const override;
  std::size_t vertexValues() const override { return vertices_.size(); }
  GLDrawRecord::Mode mode() const override { return GLDrawRecord::Mode::kLines; }

 private:
  std::vector<double> vertices_;
};

}  // namespace display

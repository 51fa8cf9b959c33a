#pragma once
// Shader programs and program states, recorded and never compiled: a program "builds"
// when both of its files are found and not empty, and keeps their texts; a program
// state records the uniforms set on it for a renderer to apply.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace engine {

class GLProgram {
 public:
  // None when either file is missing or empty (files are read over the search paths).
  static std::shared_ptr<GLProgram> createWithFilenames(const std::string& vertexFile,
                                                        const std::string& fragmentFile);
  GLProgram() = default;

  bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
  bool link();
  void updateUniforms() { ++uniformUpdates_; }
  // Forgets the sources, as a lost graphics context does; init, link and update build it
  // again.
  void reset();

  const std::string& getVertexFile() const { return vertexFile_; }
  const std::string& getFragmentFile() const { return fragmentFile_; }
  const std::string& getVertexSource() const { return vertexSource_; }
  const std::string& getFragmentSource() const { return fragmentSource_; }
  bool isLinked() const { return linked_; }
  // How many times the program was linked (the first build counts).
  int getLinkCount() const { return links_; }
  int getUniformUpdateCount() const { return uniformUpdates_; }

 private:
  std::string vertexFile_, fragmentFile_, vertexSource_, fragmentSource_;
  bool linked_ = false;
  int links_ = 0;
  int uniformUpdates_ = 0;
};

using GLProgramPtr = std::shared_ptr<GLProgram>;

class GLProgramState {
 public:
  struct Uniform {
    enum class Type { kInt, kFloat, kVec2, kVec3, kVec4, kMat4 };
    Type type;
    std::vector<double> values;
  };

  static std::shared_ptr<GLProgramState> create(GLProgramPtr program) {
    return std::make_shared<GLProgramState>(std::move(program));
  }
  explicit GLProgramState(GLProgramPtr program) : program_(std::move(program)) {}

  const GLProgramPtr& getGLProgram() const { return program_; }
  void setGLProgram(GLProgramPtr p) { program_ = std::move(p); }
  // Setting a name again replaces its value.
  void setUniformInt(const std::string& name, int v) {
    set(name, Uniform::Type::kInt, {static_cast<double>(v)});
  }
  void setUniformFloat(const std::string& name, double v) { set(name, Uniform::Type::kFloat, {v}); }
  void setUniformVec2(const std::string& name, Vec2 v) {
    set(name, Uniform::Type::kVec2, {v.x, v.y});
  }
  void setUniformVec3(const std::string& name, double x, double y, double z) {
    set(name, Uniform::Type::kVec3, {x, y, z});
  }
  void setUniformVec4(const std::string& name, double x, double y, double z, double w) {
    set(name, Uniform::Type::kVec4, {x, y, z, w});
  }
  void setUniformMat4(const std::string& name, const std::array<double, 16>& m) {
    set(name, Uniform::Type::kMat4, std::vector<double>(m.begin(), m.end()));
  }
  const Uniform* getUniform(std::string_view name) const;
  const std::map<std::string, Uniform, std::less<>>& getUniforms() const { return uniforms_; }

 private:
  void set(const std::string& name, Uniform::Type t, std::vector<double> v) {
    uniforms_[name] = {t, std::move(v)};
  }
  GLProgramPtr program_;
  std::map<std::string, Uniform, std::less<>> uniforms_;
};

using GLProgramStatePtr = std::shared_ptr<GLProgramState>;

}  // namespace engine

/*
 * Loads shader texts through the file service and tracks whether a program counts as linked. A
 * build goes init, link, then uniform update, and each step depends on the texts the first one
 * stored.
 */
#include "platform/engine/GLProgram.h"

#include "core/FileUtils.h"
#include "core/Services.h"

namespace engine {

namespace {
// Gives an empty text when there is no service root, no file service or no file name, which
// initWithFilenames treats as a failed read.
std::string readSource(const std::string& file) {
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  return files && !file.empty() ? files->getStringFromFile(file) : std::string();
}
}  // namespace

std::shared_ptr<GLProgram> GLProgram::createWithFilenames(const std::string& vertexFile,
                                                          const std::string& fragmentFile) {
  auto p = std::make_shared<GLProgram>();
  if (!p->initWithFilenames(vertexFile, fragmentFile) || !p->link()) return nullptr;
  p->updateUniforms();
  return p;
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
  vertexFile_ = vertexFile;
  fragmentFile_ = fragmentFile;
  vertexSource_ = readSource(vertexFile);
  fragmentSource_ = readSource(fragmentFile);
  linked_ = false;
  return !vertexSource_.empty() && !fragmentSource_.empty();
}

bool GLProgram::link() {
  if (vertexSource_.empty() || fragmentSource_.empty()) return false;
  linked_ = true;
  ++links_;
  return true;
}

// The file names and the counters survive, so the program can be rebuilt from the same files and
// the link count keeps rising.
void GLProgram::reset() {
  vertexSource_.clear();
  fragmentSource_.clear();
  linked_ = false;
}

// The pointer leads into the map's own entry, so setting that uniform again changes what it shows.
const GLProgramState::Uniform* GLProgramState::getUniform(std::string_view name) const {
  auto it = uniforms_.find(name);
  return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine

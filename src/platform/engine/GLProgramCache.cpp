/*
 * Stores shared programs under string keys and rebuilds them in place on request.
 */
#include "platform/engine/GLProgramCache.h"

#include "platform/engine/Director.h"

namespace engine {

// A null program is ignored, so the other methods can rely on non-null entries; a known key gets
// the new program.
void GLProgramCache::addGLProgram(GLProgramPtr program, const std::string& key) {
  if (program) programs_[key] = std::move(program);
}

GLProgramPtr GLProgramCache::getGLProgram(std::string_view key) const {
  auto it = programs_.find(key);
  return it == programs_.end() ? nullptr : it->second;
}

void GLProgramCache::removeGLProgram(std::string_view key) {
  if (auto it = programs_.find(key); it != programs_.end()) programs_.erase(it);
}

// The program objects stay the same, so whoever holds one sees the rebuilt state. One whose files
// fail to load stays cached but unlinked.
void GLProgramCache::reloadAll() {
  for (auto& [key, p] : programs_) {
    std::string vert = p->getVertexFile(), frag = p->getFragmentFile();
    p->reset();
    if (p->initWithFilenames(vert, frag) && p->link()) p->updateUniforms();
  }
}

std::vector<std::string> GLProgramCache::getKeys() const {
  std::vector<std::string> keys;
  for (const auto& kv : programs_) keys.push_back(kv.first);
  return keys;
}

GLProgramCache& glProgramCache() {
  return director().getGLProgramCache();
}

}  // namespace engine

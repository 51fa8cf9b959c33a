#pragma once
// GLProgramCache: the built shader programs by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GLProgram.h"

namespace engine {

class GLProgramCache {
 public:
  void addGLProgram(GLProgramPtr program, const std::string& key);
  GLProgramPtr getGLProgram(std::string_view key) const;
  void removeGLProgram(std::string_view key);
  // Builds every program again from its files (after a lost graphics context).
  void reloadAll();
  std::vector<std::string> getKeys() const;

 private:
  std::map<std::string, GLProgramPtr, std::less<>> programs_;
};

GLProgramCache& glProgramCache();

}  // namespace engine

#pragma once
// Engine-internal: a linked GL program with its uniform locations looked up once. The shader
// sources are written once for both GL 3.3 core and GLES 3.0; a version line is put in front.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the compiler's log on failure. `prelude` goes after the
  // version line into both stages: defines ("#define LIT\n") and anything they share.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles,
             std::string_view prelude = {});
  void Destroy();
  unsigned id() const { return id_; }
  // -1 when the program has no such active uniform (then setting it does nothing).
  int Uniform(const char* name);

 private:
  unsigned id_ = 0;
  std::vector<std::pair<std::string, int>> uniforms_;
};

// Sources of the built-in programs.
namespace shaders {
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;  // lit with LIT defined, unlit otherwise
extern const char* const kSurfaceCommon;    // the prelude of both, after the defines
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace ostrel::render

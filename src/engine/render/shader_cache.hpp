#pragma once
// Render-folder internal: GLSL ES 3.00 programs loaded from the asset folder, cached by asset path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl_api.hpp"

namespace engine {

/// Vertex attribute slots every engine shader uses.
enum ShaderAttribute : GLuint { kAttrPosition = 0, kAttrUV = 1, kAttrColor = 2, kAttrLocal = 3 };

struct ShaderUniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    int textureUnit = -1;
};

struct ShaderProgram {
    GLuint program = 0;
    std::string path;
    std::vector<ShaderUniform> uniforms;
    GLint viewProj = -1;
    /// The keywords (ShaderKeywords bits) this variant was built with.
    std::uint64_t keywords = 0;
    /// True when this is the plain sprite shader standing in for one that failed to build.
    bool fallback = false;
};

class ShaderCache {
public:
    /// The program for "shaders/NAME" (NAME.vert + NAME.frag) in the variant of the enabled keywords it lists.
    /// A missing file or a compile/link error is logged once with the driver's message and answers the plain
    /// sprite shader.
    static const ShaderProgram& Get(const std::string& _assetPath);
    static void Clear();
    /// Programs built so far (every variant counts once).
    static std::size_t ProgramCount();

private:
    static const ShaderProgram& Resolve(const std::string& _assetPath);
};

}  // namespace engine

/*
 * Loads shader sources, builds one GL program per path and keyword set, and hands out references
 * to the cached result. Get is the quick path: it looks for a variant already known under the
 * asked-for name and calls Resolve only when there is none. Resolve reads the files once, builds
 * the program and picks a fallback on failure: first the default shader, then the built-in one.
 * Failures are cached like successes, so a broken shader is neither rebuilt nor logged on every
 * draw. Building needs a current GL context.
 */
#include "engine/render/shader_cache.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader_keywords.hpp"
#include "engine/render/sprite_library.hpp"

namespace engine {

namespace {

// Built in so a broken or missing asset folder still draws something recognisable.
const char* kBuiltinVert = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Local;
uniform mat4 u_ViewProj;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position.xy, 0.0, 1.0);
    gl_Position.z = 0.0;
}
)";
const char* kBuiltinFrag = R"(#version 300 es
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color * _Color; }
)";

// Pairs a keyword set with the program to draw with. The pointer does not own the program and may
// point at a fallback.
struct Variant {
    std::uint64_t mask = 0;
    const ShaderProgram* program = nullptr;
};

/// One asked-for name: its sources, the keywords they list, and the variants built so far.
struct Entry {
    // Set before the files are read and kept when they are missing, so they are not looked for
    // again until Clear.
    bool loaded = false;
    std::string vert, frag, error;
    std::uint64_t declared = 0;
    std::vector<Variant> variants;
};

// The programs sit behind unique_ptr, so references given out by Get stay valid while the maps
// grow.
struct State {
    std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> programs;
    // What each asked-for name resolved to, so a draw does not build file paths (no allocation per frame).
    std::unordered_map<std::string, Entry> entries;
    // Kept apart from the map because it has no asset path or variants.
    std::unique_ptr<ShaderProgram> builtin;
};
State& S() {
    static State s;
    return s;
}

/// Takes the `#pragma keywords A B` lines out of a source (kept as empty comments so line numbers hold)
/// and answers the keywords' bits.
std::uint64_t TakeKeywords(std::string& _source) {
    std::uint64_t mask = 0;
    static const std::string kPragma = "#pragma keywords";
    std::size_t pos = 0;
    while ((pos = _source.find(kPragma, pos)) != std::string::npos) {
        // On a last line without a newline, find gives npos and min turns it into the end of the
        // source.
        const std::size_t eol = std::min(_source.find('\n', pos), _source.size());
        std::istringstream words(_source.substr(pos + kPragma.size(), eol - pos - kPragma.size()));
        // Bit also gives an unknown keyword its number, so reading a shader can add to the keyword
        // table.
        for (std::string w; words >> w;) mask |= ShaderKeywords::Bit(w);
        _source.replace(pos, eol - pos, "//");
        // Steps over the two slashes just written.
        pos += 2;
    }
    return mask;
}

/// The source with `#define K 1` for every keyword of `_mask`, after the `#version` line.
std::string WithDefines(const std::string& _source, std::uint64_t _mask) {
    if (!_mask) return _source;
    std::string defines;
    for (int i = 0; i < ShaderKeywords::kMaxKeywords; ++i)
        if ((_mask >> i) & 1u) defines += "#define " + ShaderKeywords::Name(i) + " 1\n";
    const std::size_t version = _source.find("#version");
    std::size_t at = version == std::string::npos ? 0 : _source.find('\n', version);
    at = at == std::string::npos ? _source.size() : at + 1;
    std::string out = _source;
    out.insert(at, defines);
    return out;
}

// Returns 0 and fills _error on failure; otherwise the caller owns the shader object.
GLuint Compile(GLenum _stage, const std::string& _source, std::string& _error) {
    GLuint sh = glCreateShader(_stage);
    const char* src = _source.c_str();
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
        // The driver may report a log length of 0, so at least one character is reserved. The
        // padding and line ends are trimmed below.
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(sh, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        _error = log;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

// Sets _p.program only after a successful link. Resolve relies on that: a program of 0 marks a
// failed build.
bool Build(ShaderProgram& _p, const std::string& _vert, const std::string& _frag, std::string& _error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, _vert, _error);
    if (!vs) {
        _error = "vertex shader: " + _error;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, _frag, _error);
    if (!fs) {
        glDeleteShader(vs);
        _error = "fragment shader: " + _error;
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. They
    // have to match the slots the sprite batcher sets up.
    glBindAttribLocation(prog, kAttrPosition, "a_Position");
    glBindAttribLocation(prog, kAttrUV, "a_UV");
    glBindAttribLocation(prog, kAttrColor, "a_Color");
    glBindAttribLocation(prog, kAttrLocal, "a_Local");
    glLinkProgram(prog);
    // Shaders still attached are only marked for deletion, and GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        _error = "link: " + log;
        glDeleteProgram(prog);
        return false;
    }
    _p.program = prog;
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i acts on the program in use, so it has to be bound while the sampler units are
    // set.
    glUseProgram(prog);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        ShaderUniform u;
        u.name.assign(name, static_cast<std::size_t>(len));
        // GL reports an array as "name[0]"; cutting at the bracket leaves the plain name that
        // materials and globals are searched by.
        if (auto br = u.name.find('['); br != std::string::npos) u.name.resize(br);
        u.location = glGetUniformLocation(prog, u.name.c_str());
        u.type = type;
        if (type == GL_SAMPLER_2D) {
            // Samplers get units 0, 1, 2 in the order GL lists them. The unit is stored in the
            // program, so a draw only has to bind textures to it.
            u.textureUnit = unit++;
            glUniform1i(u.location, u.textureUnit);
        }
        if (u.name == "u_ViewProj") _p.viewProj = u.location;
        _p.uniforms.push_back(std::move(u));
    }
    // Leaves no program bound, so a caller must bind its program after Get and not before.
    glUseProgram(0);
    return true;
}

// Built on first need. The object is stored before building, so a failure is logged once and not
// tried again.
const ShaderProgram& Builtin() {
    auto& b = S().builtin;
    if (!b) {
        b = std::make_unique<ShaderProgram>();
        b->path = "<builtin sprite>";
        b->fallback = true;
        std::string err;
        if (!Build(*b, kBuiltinVert, kBuiltinFrag, err)) Log::Error("built-in sprite shader failed: " + err);
    }
    return *b;
}

}  // namespace

const ShaderProgram& ShaderCache::Get(const std::string& _assetPath) {
    auto& entries = S().entries;
    auto it = entries.find(_assetPath);
    if (it == entries.end()) it = entries.emplace(_assetPath, Entry{}).first;
    Entry& e = it->second;
    // Only listed keywords count: with declared bits 011 and enabled bits 110 the mask is 010.
    // Before the first load the listed set is unknown, so the lookup below is skipped.
    const std::uint64_t mask = e.loaded ? e.declared & ShaderKeywords::EnabledMask() : 0;
    if (e.loaded)
        for (const Variant& v : e.variants)
            if (v.mask == mask) return *v.program;
    const ShaderProgram& program = Resolve(_assetPath);
    // The mask is worked out again because Resolve may just have loaded the sources and filled in
    // `declared`. A fallback is stored here too, under the name that failed.
    Entry& again = S().entries[_assetPath];
    again.variants.push_back({again.declared & ShaderKeywords::EnabledMask(), &program});
    return program;
}

const ShaderProgram& ShaderCache::Resolve(const std::string& _assetPath) {
    // An empty name means the default shader. It has its own entry but shares the program, since
    // programs are keyed by the resolved path.
    const std::string& path = _assetPath.empty() ? std::string(Material::kDefaultShader) : _assetPath;
    Entry& e = S().entries[_assetPath];
    if (!e.loaded) {
        e.loaded = true;
        const auto vert = FileSystem::ReadFile(SpriteLibrary::AssetPath(path + ".vert"));
        const auto frag = FileSystem::ReadFile(SpriteLibrary::AssetPath(path + ".frag"));
        if (!vert || !frag) {
            e.error = "missing " + std::string(!vert ? path + ".vert" : path + ".frag");
        } else {
            e.vert = *vert;
            e.frag = *frag;
            e.declared = TakeKeywords(e.vert) | TakeKeywords(e.frag);
        }
    }
    const std::uint64_t mask = e.declared & ShaderKeywords::EnabledMask();
    auto& slot = S().programs[path + "#" + std::to_string(mask)];
    // An existing slot without a program is a remembered failure. The default shader must go to
    // the built-in one here, because asking Get for it again would recurse without end.
    if (slot) return slot->program ? *slot : (path == Material::kDefaultShader ? Builtin() : Get(Material::kDefaultShader));
    slot = std::make_unique<ShaderProgram>();
    slot->path = path;
    slot->keywords = mask;
    std::string error = e.error;
    // An error kept from loading means a source is missing, so the build is skipped and that error
    // is logged below.
    if (error.empty()) Build(*slot, WithDefines(e.vert, mask), WithDefines(e.frag, mask), error);
    if (slot->program) return *slot;
    if (path == Material::kDefaultShader) {
        Log::Error("shader " + path + ": " + error + "; using the built-in sprite shader");
        return Builtin();
    }
    Log::Error("shader " + path + ": " + error + "; falling back to " + Material::kDefaultShader);
    return Get(Material::kDefaultShader);
}

// Counts slots, so a variant that failed to build is included and the built-in program is not.
std::size_t ShaderCache::ProgramCount() { return S().programs.size(); }

// File texts and remembered failures go too, so the next Get reads the files again. References
// handed out earlier dangle after this.
void ShaderCache::Clear() {
    // Programs die with their context; only forget them here.
    S().entries.clear();
    S().programs.clear();
    S().builtin.reset();
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A GPU texture owned through shared_ptr. In null-renderer runs it carries only its size (handle 0).
class Texture {
public:
    enum class Filter { Linear, Point };

    /// Wraps an existing GL texture name (0 for none); made by the texture cache and render targets.
    Texture(int _width, int _height, unsigned _handle, std::string _path = {}, bool _placeholder = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// The GL texture name; 0 when there is no GL context. Only the render folder reads it.
    unsigned handle() const { return m_handle; }
    /// The asset path it came from; empty for textures made at run time.
    const std::string& path() const { return m_path; }
    /// True for the checker stand-in of a missing or unreadable image.
    bool placeholder() const { return m_placeholder; }
    /// Unique per texture for the run; the batcher sorts by it.
    std::uint64_t id() const { return m_id; }
    /// True when every pixel it was made from has full alpha; such sprites draw without blending.
    bool opaque() const { return m_opaque; }
    /// Set by whoever made the pixels (the texture cache).
    void SetOpaque(bool _opaque) { m_opaque = _opaque; }
    /// The first and last image rows (from the top) holding a pixel that is not fully transparent; the whole
    /// height when unknown. A backdrop layer drawn from them skips the empty sky above its hills.
    int firstVisibleRow() const { return m_firstVisibleRow; }
    int lastVisibleRow() const { return m_lastVisibleRow < 0 ? m_height - 1 : m_lastVisibleRow; }
    void SetVisibleRows(int _first, int _last) {
        m_firstVisibleRow = _first;
        m_lastVisibleRow = _last;
    }

private:
    int m_width;
    int m_height;
    unsigned m_handle;
    unsigned m_contextGeneration;
    std::string m_path;
    bool m_placeholder;
    std::uint64_t m_id;
    bool m_opaque = false;
    int m_firstVisibleRow = 0;
    int m_lastVisibleRow = -1;
};

}  // namespace engine

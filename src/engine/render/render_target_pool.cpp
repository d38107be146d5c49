/*
 * Keeps one render target for each name, for reuse across frames. NameToId turns a name into an
 * index, and Get looks up the target there, remaking it when size or filter differ. Names are
 * never removed, so an id holds for the whole run.
 */
#include "engine/render/render_target_pool.hpp"

#include <vector>

namespace engine {

namespace {

struct Slot {
    std::shared_ptr<RenderTarget> target;
    Texture::Filter filter = Texture::Filter::Linear;
};

struct Pool {
    std::vector<std::string> names;
    std::vector<Slot> slots;
    int created = 0;
};

Pool& P() {
    static Pool p;
    return p;
}

}  // namespace

int RenderTargetPool::NameToId(const std::string& _name) {
    Pool& p = P();
    for (std::size_t i = 0; i < p.names.size(); ++i)
        if (p.names[i] == _name) return static_cast<int>(i);
    // Both vectors grow together, so one index serves name and slot.
    p.names.push_back(_name);
    p.slots.emplace_back();
    return static_cast<int>(p.names.size()) - 1;
}

std::shared_ptr<RenderTarget> RenderTargetPool::Get(int _id, int _width, int _height, Texture::Filter _filter) {
    Pool& p = P();
    if (_id < 0 || _id >= static_cast<int>(p.slots.size())) return nullptr;
    Slot& s = p.slots[std::size_t(_id)];
    const int w = _width < 1 ? 1 : _width, h = _height < 1 ? 1 : _height;
    if (!s.target || s.target->width() != w || s.target->height() != h || s.filter != _filter) {
        // Drops only the pool's reference; a caller still holding the old target keeps it alive.
        s.target = RenderTarget::Create(w, h, _filter);
        s.filter = _filter;
        ++p.created;
    }
    return s.target;
}

void RenderTargetPool::Clear() {
    // Slots stay, so the next Get with an old id makes a fresh target.
    for (Slot& s : P().slots) s.target.reset();
}

int RenderTargetPool::CreatedCount() { return P().created; }

}  // namespace engine

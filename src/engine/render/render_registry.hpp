#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class SpriteRenderer;
class Camera;
class ParticleSystem;

/// Live, enabled drawables, kept by the components themselves (OnEnable/OnDisable) so a frame never
/// walks the whole entity tree. Main thread only.
template <class T>
class LiveList {
public:
    /// Adds once; `_slot` is the component's own index field.
    void Add(T* _item, std::ptrdiff_t& _slot) {
        if (_slot >= 0) return;
        _slot = static_cast<std::ptrdiff_t>(m_items.size());
        m_items.push_back(_item);
        m_slots.push_back(&_slot);
    }
    /// Removes by swapping the last item into the hole; order is restored by sorting at draw time.
    void Remove(std::ptrdiff_t& _slot) {
        if (_slot < 0 || _slot >= static_cast<std::ptrdiff_t>(m_items.size())) {
            _slot = -1;
            return;
        }
        const auto i = static_cast<std::size_t>(_slot);
        m_items[i] = m_items.back();
        m_slots[i] = m_slots.back();
        *m_slots[i] = _slot;
        m_items.pop_back();
        m_slots.pop_back();
        _slot = -1;
    }
    const std::vector<T*>& items() const { return m_items; }

private:
    std::vector<T*> m_items;
    std::vector<std::ptrdiff_t*> m_slots;
};

/// The process-wide lists the render system draws from.
struct RenderRegistry {
    LiveList<SpriteRenderer> sprites;
    LiveList<Camera> cameras;
    LiveList<ParticleSystem> particles;
    /// The one registry; lists only ever hold components that are active and enabled.
    static RenderRegistry& Get();
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; outlives the object so refs can tell it is gone.
struct LifeToken {
    Object* object = nullptr;
    bool destroyRequested = false;
};

/// Base of entities and components: an identity and a life token that weak refs watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the run; never reused.
    std::uint64_t InstanceId() const { return m_instanceId; }
    /// False once destruction has been requested, even before the object is freed.
    bool IsAlive() const { return !m_life->destroyRequested; }
    /// The token refs share; internal to Ref and the destruction machinery.
    const std::shared_ptr<LifeToken>& Life() const { return m_life; }

private:
    std::shared_ptr<LifeToken> m_life;
    std::uint64_t m_instanceId;
};

/// Weak handle: reads as null once its object is destroyed or its destruction requested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* _object) : m_ptr(_object), m_life(_object ? _object->Life() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& _other) : m_ptr(_other.Raw()), m_life(_other.Token()) {}

    /// The object, or null when it was never set or is destroyed.
    T* get() const { return (m_life && !m_life->destroyRequested && m_life->object) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    /// True when a target was ever assigned, alive or not.
    bool IsAssigned() const { return m_life != nullptr; }
    /// The stored pointer even if destroyed: only for identity comparisons, never dereference.
    T* Raw() const { return m_ptr; }
    const std::shared_ptr<LifeToken>& Token() const { return m_life; }
    void Reset() { m_ptr = nullptr; m_life.reset(); }

    template <class U>
    bool operator==(const Ref<U>& _o) const { return static_cast<const void*>(get()) == static_cast<const void*>(_o.get()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_life;
};

/// Dynamic cast between refs of related types; null when the target is of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& _ref) {
    return Ref<T>(dynamic_cast<T*>(_ref.get()));
}

}  // namespace engine

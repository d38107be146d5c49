#include "engine/core/object.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : m_life(std::make_shared<LifeToken>()), m_instanceId(g_nextInstanceId++) { m_life->object = this; }

Object::~Object() {
    m_life->object = nullptr;
    m_life->destroyRequested = true;
}

}  // namespace engine

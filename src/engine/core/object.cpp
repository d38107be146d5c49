#include "engine/core/object.hpp"

#include <atomic>

#include "engine/core/block_pool.hpp"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

// Objects come and go all through play (effects, notifiers, marks): their tokens are recycled.
Object::Object() : m_life(std::allocate_shared<LifeToken>(BlockPoolAllocator<LifeToken>{})), m_instanceId(g_nextInstanceId++) {
    m_life->object = this;
}

Object::~Object() {
    m_life->object = nullptr;
    m_life->destroyRequested = true;
}

}  // namespace engine

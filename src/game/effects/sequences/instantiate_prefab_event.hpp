#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/template_ref.hpp"

namespace ozla {

/// Copies one of its templates under its entity, at the entity's origin.
class InstantiatePrefabEvent : public engine::Behaviour {
public:
    std::vector<engine::TemplateRef> m_PrefabList;

    /// Copies template `_Index` as a child at local position zero (rotation and scale as the template has them);
    /// an index outside the list does nothing.
    void InstantiatePrefab(int _Index);
};

}  // namespace ozla

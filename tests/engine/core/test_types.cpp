/*
 * Holds the shared journal and registers the test components under the names that scene JSON,
 * broadcasts and lookups by name use.
 */
#include "test_types.hpp"

#include "engine/core/registry.hpp"

namespace core_test {

std::vector<std::string>& Journal() {
    // Created on the first call and kept until the program ends, so callers share one list.
    static std::vector<std::string> j;
    return j;
}
void ClearJournal() { Journal().clear(); }

void RegisterTestTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.AddComponent<Recorder>("Recorder");
    r.AddComponent<Linker>("Linker")
        .Field("m_Count", &Linker::m_Count)
        .Field("m_Speed", &Linker::m_Speed)
        .Field("m_Flag", &Linker::m_Flag)
        .Field("m_Label", &Linker::m_Label)
        .Field("m_Target", &Linker::m_Target)
        .Field("m_Peer", &Linker::m_Peer)
        .Field("m_Numbers", &Linker::m_Numbers)
        .Field("m_OnFire", &Linker::m_OnFire)
        .Op("Fire", &Linker::Fire)
        .Op("Bump", &Linker::Bump)
        .Op("Add", &Linker::Add)
        .Op("SetText", &Linker::SetText);
}

}  // namespace core_test

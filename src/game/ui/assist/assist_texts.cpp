#include "game/ui/assist/assist_texts.hpp"

#include "game/localization/localization_manager.hpp"

namespace ozla {

std::string AssistTexts::Get(const std::string& _key) {
    const LocalizationManager* m = LocalizationManager::sharedInstance;
    if (!m) return _key;
    // Options, controls, pause and stage-end groups hold these keys.
    for (int group : {1, 2, 4, 6}) {
        std::string v = m->GetLocalizedValueByKey(group, _key);
        if (v.rfind("$$", 0) != 0) return v;
    }
    return _key;
}

}  // namespace ozla

#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// One entry of the language picker: a language and its flag.
struct LanguageFlag {
    Language m_language = Language::ca;
    engine::SpriteRef m_flagSprite;
};

/// The options screen's language picker: two arrows cycle through the languages, switching the table at every step.
/// `m_languages` lists one entry per language in the order of the Language values.
class OptionsLanguageController : public engine::Behaviour {
public:
    std::vector<LanguageFlag> m_languages;
    engine::Ref<engine::Image> m_flagImage;
    int m_index = 0;

    /// Next language, wrapping from the last entry to the first; loads its table and stores the choice.
    void GoRight();
    /// Previous language, wrapping from the first entry to the last; loads its table and stores the choice.
    void GoLeft();

protected:
    void Start() override;

private:
    void Step(int _delta);
    void ShowFlag();
};

}  // namespace ozla

#pragma once
#include <optional>
#include <string>

#include "game/shared/shared_types.hpp"

namespace ozla {

/// File stem of a language's table ("localization_de" for `ge`); English for values outside the enumeration.
const char* LanguageFileStem(Language _language);

/// The language whose table is shown for `_language`: itself, or `en` for values outside the enumeration.
Language TableLanguage(Language _language);

/// The table language for a device language code ("ca", "fr", "de", "it", "es"); English for any other.
/// Case and region suffixes ("de_AT", "fr-CA") are ignored.
Language LanguageFromDeviceCode(const std::string& _code);
/// The language of an exact code a player may ask for ("ca", "en", "es", "fr", "de", "it"); nullopt for any other.
std::optional<Language> LanguageFromCode(const std::string& _code);
/// Those codes, for messages: "ca, en, es, fr, de, it".
std::string LanguageCodeList();

}  // namespace ozla

/*
 * Converts between the language enumeration, table file stems and text codes. Enumeration values
 * pass through TableLanguage before a stem is picked, so an unknown number ends at the English
 * file. Codes come in by two routes with different strictness: a device code is trimmed,
 * lowercased and falls back to English, while a player's code has to match exactly and otherwise
 * gives nullopt, so the caller can answer with the list of accepted codes.
 */
#include "game/localization/language_files.hpp"

#include <cctype>
#include <utility>

namespace ozla {

Language TableLanguage(Language _language) {
    // Compared as a number because a cast from int can carry a value with no enumerator; -1 gives
    // en.
    const int v = static_cast<int>(_language);
    return (v >= 0 && v < kLanguageCount) ? _language : Language::en;
}

const char* LanguageFileStem(Language _language) {
    switch (TableLanguage(_language)) {
    case Language::ca: return "localization_ca";
    case Language::es: return "localization_es";
    case Language::fr: return "localization_fr";
    case Language::ge: return "localization_de";  // the enumeration says ge, the file says de
    case Language::it: return "localization_it";
    case Language::en: break;
    }
    return "localization_en";
}

Language LanguageFromDeviceCode(const std::string& _code) {
    std::string lang;
    for (char c : _code) {
        // Only the part before the first separator counts: "de_AT" and "DE-ch" both give "de".
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // tolower is undefined for negative values, which a non-ASCII byte in a signed char would
        // be.
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (lang == "ca") return Language::ca;
    if (lang == "fr") return Language::fr;
    if (lang == "de") return Language::ge;
    if (lang == "it") return Language::it;
    if (lang == "es") return Language::es;
    return Language::en;
}

namespace {
// Feeds both the exact lookup and the printed list, so an entry added here reaches both; the order
// is the one players see.
constexpr std::pair<const char*, Language> kCodes[] = {{"ca", Language::ca}, {"en", Language::en}, {"es", Language::es},
                                                       {"fr", Language::fr}, {"de", Language::ge}, {"it", Language::it}};
}  // namespace

std::optional<Language> LanguageFromCode(const std::string& _code) {
    for (const auto& [code, language] : kCodes)
        if (_code == code) return language;
    return std::nullopt;
}

std::string LanguageCodeList() {
    std::string list;
    for (const auto& [code, language] : kCodes) list += (list.empty() ? "" : ", ") + std::string(code);
    return list;
}

}  // namespace ozla

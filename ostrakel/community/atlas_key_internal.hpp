// Splitting atlas keys ("entity#field") and the parts of section and route entities.
#pragma once

#include <string_view>

namespace ostrakel::detail {

/// The text before the first "#"; the whole key without one.
inline std::string_view atlasEntityOf(std::string_view key) {
    return key.substr(0, key.find('#'));
}

/// The text after the first "#"; empty without one.
inline std::string_view atlasFieldOf(std::string_view key) {
    const auto at = key.find('#');
    return at == std::string_view::npos ? std::string_view{} : key.substr(at + 1);
}

inline bool isAtlasNavigationField(std::string_view field) {
    return field == "section.depthM" || field == "section.lengthM" || field == "section.connectsTo";
}

/// "navigation" or "reference", by the key's field alone.
inline std::string_view atlasClassOf(std::string_view key) {
    return isAtlasNavigationField(atlasFieldOf(key)) ? "navigation" : "reference";
}

inline constexpr std::string_view atlasSectionMark = "/s/";
inline constexpr std::string_view atlasRouteMark = "/r/";

inline bool isAtlasSectionEntity(std::string_view entity) {
    return entity.find(atlasSectionMark) != std::string_view::npos;
}

/// The route a section entity belongs to: the text before its first "/s/" (the whole entity
/// without one).
inline std::string_view atlasRouteOfSection(std::string_view entity) {
    return entity.substr(0, entity.find(atlasSectionMark));
}

/// The text after the last occurrence of `mark`, or nothing when `entity` has none.
inline std::string_view atlasTailAfterLast(std::string_view entity, std::string_view mark) {
    const auto at = entity.rfind(mark);
    return at == std::string_view::npos ? std::string_view{} : entity.substr(at + mark.size());
}

} // namespace ostrakel::detail

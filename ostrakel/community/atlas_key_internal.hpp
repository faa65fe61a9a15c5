// The parts of atlas route and section entities ("cave/r/route", "cave/r/route/s/section").
#pragma once

#include <string_view>

namespace ostrakel::detail {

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

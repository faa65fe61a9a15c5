// Shared check of the survey import fuzz targets: any input gives a consistent, storable answer.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace fuzzing {

inline void checkResult(const ostrakel::VizuSurvey::Result& result) {
    if (result.profile.has_value() == result.error.has_value()) {
        std::abort();
    }
    if (!result.profile) {
        return;
    }
    // What was left out is counted among the skipped lines, and only kept shots make legs.
    if (result.leftOutShots < 0 || result.leftOutParts < 0 ||
        result.leftOutShots > result.skipped ||
        (result.leftOutShots > 0) != (result.leftOutParts > 0) ||
        static_cast<std::int64_t>(result.profile->legs.size()) > result.shots) {
        std::abort();
    }
    // What the import hands over must pass validation and survive the stored form unchanged.
    if (result.profile->validationError()) {
        std::abort();
    }
    const auto back = ostrakel::fromJson(nlohmann::json(ostrakel::toJson(*result.profile)),
                                         std::type_identity<ostrakel::VizuProfile>{});
    if (!(back == *result.profile)) {
        std::abort();
    }
}

inline void checkText(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkResult(ostrakel::VizuSurvey::parse(fileName, text));
}

inline void checkBytes(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    checkResult(ostrakel::VizuSurvey::parseBytes(fileName, std::span(data, size)));
}

} // namespace fuzzing

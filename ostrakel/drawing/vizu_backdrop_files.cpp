// How a backdrop is stored: file names per plan and view, picture size, calibration JSON.
#include "ostrakel/drawing/vizu_backdrop_files.hpp"

#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuBackdropFiles {

namespace {

// A calibration is a few hundred bytes; anything far larger is not one.
constexpr std::size_t maxMetaBytes = 1024 * 1024;

std::string safeId(std::string_view planId) {
    const std::string lower = lowerCased(planId);
    std::string out;
    for (std::size_t i = 0; i < lower.size();) {
        const char32_t c = detail::nextChar(lower, i);
        const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
        if (c == U'-' || (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0) {
            detail::appendUtf8(out, c);
        }
    }
    return out.empty() ? "x" : out;
}

std::string named(std::string_view planId, bool section, std::string_view extension) {
    std::string out = prefix(planId);
    out += section ? "section" : "plan";
    out += extension;
    return out;
}

// Null or absent gives nothing; a value of another kind fails the whole record.
enum class Read { absent, ok, bad };

Read optionalNumber(const nlohmann::json& object, const char* key, std::optional<double>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return Read::absent;
    }
    if (!it->is_number()) {
        return Read::bad;
    }
    out = it->get<double>();
    return Read::ok;
}

Read optionalText(const nlohmann::json& object, const char* key, std::optional<std::string>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return Read::absent;
    }
    if (!it->is_string()) {
        return Read::bad;
    }
    out = it->get<std::string>();
    return Read::ok;
}

bool requiredNumber(const nlohmann::json& object, const char* key, double& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return false;
    }
    out = it->get<double>();
    return true;
}

std::optional<Pts> readPts(const nlohmann::json& j) {
    Pts p;
    if (!requiredNumber(j, "p1x", p.p1x) || !requiredNumber(j, "p1y", p.p1y) ||
        !requiredNumber(j, "p2x", p.p2x) || !requiredNumber(j, "p2y", p.p2y)) {
        return std::nullopt;
    }
    if (optionalNumber(j, "realDistanceM", p.realDistanceM) == Read::bad ||
        optionalNumber(j, "realDxM", p.realDxM) == Read::bad ||
        optionalNumber(j, "realDyM", p.realDyM) == Read::bad ||
        optionalText(j, "pointA", p.pointA) == Read::bad ||
        optionalText(j, "pointB", p.pointB) == Read::bad) {
        return std::nullopt;
    }
    // Kept picks are written back later; a value that cannot be written would cost the matrix.
    for (const std::optional<double> v :
         {std::optional<double>(p.p1x), std::optional<double>(p.p1y), std::optional<double>(p.p2x),
          std::optional<double>(p.p2y), p.realDistanceM, p.realDxM, p.realDyM}) {
        if (v && !std::isfinite(*v)) {
            return std::nullopt;
        }
    }
    return p;
}

} // namespace

Meta Meta::of(const VizuBackdrop::Mat& m, std::optional<Pts> pts) {
    return {m.a, m.b, m.c, m.d, m.e, m.f, std::move(pts)};
}

std::string prefix(std::string_view planId) {
    std::string out = "vizu-";
    out += safeId(planId);
    out += '-';
    return out;
}

std::string imageName(std::string_view planId, bool section) {
    return named(planId, section, ".jpg");
}

std::string metaName(std::string_view planId, bool section) {
    return named(planId, section, ".json");
}

bool belongsTo(std::string_view fileName, std::string_view planId) {
    return fileName.starts_with(prefix(planId));
}

std::pair<int, int> targetSize(int width, int height) {
    const int longer = std::max(width, height);
    if (width <= 0 || height <= 0 || longer <= maxSide) {
        return {width, height};
    }
    const double k = static_cast<double>(maxSide) / longer;
    const auto side = [k](int v) {
        return std::max(1, clampedInt(std::floor(v * k + 0.5), 1, maxSide, 1));
    };
    return {side(width), side(height)};
}

std::string encode(const Meta& meta) {
    // A JSON writer turns NaN into null, which a reader would take for a missing key.
    const auto finite = [](std::optional<double> v) { return !v || std::isfinite(*v); };
    for (double v : {meta.a, meta.b, meta.c, meta.d, meta.e, meta.f}) {
        if (!std::isfinite(v)) {
            return "{}";
        }
    }
    nlohmann::json j = {{"a", meta.a}, {"b", meta.b}, {"c", meta.c},
                        {"d", meta.d}, {"e", meta.e}, {"f", meta.f}};
    if (meta.pts) {
        const Pts& p = *meta.pts;
        for (double v : {p.p1x, p.p1y, p.p2x, p.p2y}) {
            if (!std::isfinite(v)) {
                return "{}";
            }
        }
        if (!finite(p.realDistanceM) || !finite(p.realDxM) || !finite(p.realDyM)) {
            return "{}";
        }
        nlohmann::json pj = {{"p1x", p.p1x}, {"p1y", p.p1y}, {"p2x", p.p2x}, {"p2y", p.p2y}};
        if (p.pointA) {
            pj["pointA"] = *p.pointA;
        }
        if (p.pointB) {
            pj["pointB"] = *p.pointB;
        }
        if (p.realDistanceM) {
            pj["realDistanceM"] = *p.realDistanceM;
        }
        if (p.realDxM) {
            pj["realDxM"] = *p.realDxM;
        }
        if (p.realDyM) {
            pj["realDyM"] = *p.realDyM;
        }
        j["pts"] = std::move(pj);
    }
    // Identifiers that are not valid UTF-8 are written with replacement characters.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Meta> decode(std::string_view text) {
    if (text.size() > maxMetaBytes) {
        return std::nullopt;
    }
    nlohmann::json j;
    try {
        j = parseJson(text, JsonLimits{16, maxMetaBytes});
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
    if (!j.is_object()) {
        return std::nullopt;
    }
    Meta m;
    if (!requiredNumber(j, "a", m.a) || !requiredNumber(j, "b", m.b) ||
        !requiredNumber(j, "c", m.c) || !requiredNumber(j, "d", m.d) ||
        !requiredNumber(j, "e", m.e) || !requiredNumber(j, "f", m.f)) {
        return std::nullopt;
    }
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        if (!std::isfinite(v)) {
            return std::nullopt;
        }
    }
    const auto it = j.find("pts");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_object()) {
            return std::nullopt;
        }
        m.pts = readPts(*it);
        if (!m.pts) {
            return std::nullopt;
        }
    }
    return m;
}

} // namespace ostrakel::VizuBackdropFiles

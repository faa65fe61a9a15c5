// The elements of an Overpass reply read in one pass. A reply of several megabytes is mostly
// tags: holding it as a document first doubled the reading time and the memory.
#include "ostrakel/places/osm_reply_internal.hpp"

#include "ostrakel/places/place_http.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <set>

namespace ostrakel::OsmReply {

namespace {

using Json = nlohmann::json;

constexpr std::size_t osmMaxDepth = 32;
constexpr std::size_t osmMaxBytes = 16u * 1024u * 1024u;

/// One scalar of the text, as the reading needs it.
struct Scalar {
    enum class Kind { null, flag, integer, unsignedInteger, real, text } kind = Kind::null;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0;
    std::string* text = nullptr;

    std::optional<double> number() const {
        switch (kind) {
        case Kind::integer:
            return static_cast<double>(integer);
        case Kind::unsignedInteger:
            return static_cast<double>(unsignedInteger);
        case Kind::real:
            return real;
        case Kind::null:
        case Kind::flag:
        case Kind::text:
            return std::nullopt;
        }
        return std::nullopt;
    }

    /// The form the reply readers give a member as text.
    std::string asText() const {
        switch (kind) {
        case Kind::text:
            return std::move(*text);
        case Kind::integer:
            return fmt::format("{}", integer);
        case Kind::unsignedInteger:
            return fmt::format("{}", unsignedInteger);
        case Kind::real:
            return std::isfinite(real) ? shortestText(real) : std::string();
        case Kind::null:
        case Kind::flag:
            return {};
        }
        return {};
    }
};

enum class Role { top, elements, element, center, tags, skipped };

struct Frame {
    Role role;
    std::string key{};
};

/// The element being read, with what decides its coordinates and tags once it ends.
struct Open {
    OsmElement element;
    bool latitudePresent = false;
    bool longitudePresent = false;
    bool centerObject = false;
    std::optional<double> centerLatitude;
    std::optional<double> centerLongitude;
    std::set<std::string, std::less<>> badTags;

    void resetCenter(bool isObject) {
        centerObject = isObject;
        centerLatitude.reset();
        centerLongitude.reset();
    }
    void resetTags() {
        element.tags.clear();
        badTags.clear();
    }
    OsmElement finish() && {
        if (!latitudePresent) {
            element.latitude = centerObject ? centerLatitude : std::nullopt;
        }
        if (!longitudePresent) {
            element.longitude = centerObject ? centerLongitude : std::nullopt;
        }
        if (!badTags.empty()) {
            element.tags.clear();
        }
        return std::move(element);
    }
};

class OsmReplyHandler {
public:
    bool null() { return scalar({}); }
    bool boolean(bool) { return scalar({.kind = Scalar::Kind::flag}); }
    bool number_integer(Json::number_integer_t value) {
        return scalar({.kind = Scalar::Kind::integer, .integer = value});
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return scalar({.kind = Scalar::Kind::unsignedInteger, .unsignedInteger = value});
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return scalar({.kind = Scalar::Kind::real, .real = value});
    }
    bool string(Json::string_t& value) {
        return scalar({.kind = Scalar::Kind::text, .text = &value});
    }
    bool binary(Json::binary_t&) { return scalar({}); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool key(Json::string_t& name) {
        auto& frame = frames_.back();
        if (frame.role != Role::skipped && frame.role != Role::elements) {
            frame.key = std::move(name);
        }
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string& lastToken, const Exception& error) {
        throw JsonReadError(boundedParseMessage(error.what(), lastToken));
    }

    std::vector<OsmElement> take() && {
        if (!topObject_ || !elementsList_ || elementsBad_) {
            throw PlaceParseError();
        }
        return std::move(elements_);
    }

private:
    bool open(bool object) {
        if (frames_.size() >= osmMaxDepth) {
            throw JsonReadError(fmt::format("JSON nesting exceeds {} levels", osmMaxDepth));
        }
        frames_.push_back({roleOfContainer(object)});
        if (frames_.back().role == Role::element) {
            open_.emplace();
        }
        return true;
    }

    bool close() {
        const Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::element && open_) {
            elements_.push_back(std::move(*open_).finish());
            open_.reset();
        }
        return true;
    }

    /// Where a new container stands decides what it is read as.
    Role roleOfContainer(bool object) {
        if (frames_.empty()) {
            topObject_ = object;
            return object ? Role::top : Role::skipped;
        }
        auto& parent = frames_.back();
        switch (parent.role) {
        case Role::top:
            if (parent.key == "elements") {
                elements_.clear();
                elementsList_ = !object;
                elementsBad_ = false;
                return object ? Role::skipped : Role::elements;
            }
            return Role::skipped;
        case Role::elements:
            if (!object) {
                elementsBad_ = true;
                return Role::skipped;
            }
            return Role::element;
        case Role::element:
            return elementMember(parent.key, object);
        case Role::center:
            centerMember(parent.key, {});
            return Role::skipped;
        case Role::tags:
            tagValue(parent.key, {});
            return Role::skipped;
        case Role::skipped:
            return Role::skipped;
        }
        return Role::skipped;
    }

    Role elementMember(const std::string& key, bool object) {
        auto& open = *open_;
        if (key == "center") {
            open.resetCenter(object);
            return object ? Role::center : Role::skipped;
        }
        if (key == "tags") {
            open.resetTags();
            return object ? Role::tags : Role::skipped;
        }
        elementScalar(key, {});
        return Role::skipped;
    }

    void elementScalar(const std::string& key, const Scalar& value) {
        auto& open = *open_;
        if (key == "type") {
            open.element.type = value.kind == Scalar::Kind::text
                                    ? std::optional(std::move(*value.text))
                                    : std::nullopt;
        } else if (key == "id") {
            open.element.id = value.asText();
        } else if (key == "lat") {
            open.latitudePresent = true;
            open.element.latitude = value.number();
        } else if (key == "lon") {
            open.longitudePresent = true;
            open.element.longitude = value.number();
        } else if (key == "center") {
            open.resetCenter(false);
        } else if (key == "tags") {
            open.resetTags();
        }
    }

    void centerMember(const std::string& key, const Scalar& value) {
        if (key == "lat") {
            open_->centerLatitude = value.number();
        } else if (key == "lon") {
            open_->centerLongitude = value.number();
        }
    }

    void tagValue(std::string& key, const Scalar& value) {
        auto& open = *open_;
        if (value.kind == Scalar::Kind::text) {
            if (!open.badTags.empty()) {
                open.badTags.erase(key);
            }
            open.element.tags.insert_or_assign(std::move(key), std::move(*value.text));
        } else {
            open.element.tags.erase(key);
            open.badTags.insert(std::move(key));
        }
    }

    bool scalar(const Scalar& value) {
        if (frames_.empty()) {
            topObject_ = false;
            return true;
        }
        auto& parent = frames_.back();
        switch (parent.role) {
        case Role::top:
            if (parent.key == "elements") {
                elements_.clear();
                elementsList_ = false;
                elementsBad_ = false;
            }
            break;
        case Role::elements:
            elementsBad_ = true;
            break;
        case Role::element:
            elementScalar(parent.key, value);
            break;
        case Role::center:
            centerMember(parent.key, value);
            break;
        case Role::tags:
            tagValue(parent.key, value);
            break;
        case Role::skipped:
            break;
        }
        return true;
    }

    std::vector<Frame> frames_;
    std::optional<Open> open_;
    std::vector<OsmElement> elements_;
    bool topObject_ = false;
    bool elementsList_ = false;
    bool elementsBad_ = false;
};

} // namespace

std::vector<OsmElement> readOsmElements(std::string_view bytes) {
    if (bytes.size() > osmMaxBytes) {
        throw JsonReadError(fmt::format("JSON text of {} bytes exceeds the limit of {} bytes",
                                        bytes.size(), osmMaxBytes));
    }
    OsmReplyHandler handler;
    try {
        Json::sax_parse(bytes.begin(), bytes.end(), &handler, Json::input_format_t::json, true,
                        false);
    } catch (const nlohmann::json::exception& e) {
        throw JsonReadError(excerpt(e.what(), 200));
    }
    return std::move(handler).take();
}

} // namespace ostrakel::OsmReply

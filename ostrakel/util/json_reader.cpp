// Bounded parsing of outside JSON text into nlohmann values.
#include "ostrakel/util/json_reader.hpp"

#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

/// Builds the document from parse events and refuses a container that opens past the depth
/// limit before its contents are read. Every value is added in constant time: the library's
/// callback parser rescans the parent container on each close, quadratic in its width.
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(Json& root, const JsonLimits& limits)
        : root_(root), maxDepth_(limits.maxDepth), valuesLeft_(limits.maxValues),
          maxValues_(limits.maxValues) {}

    bool null() {
        add(nullptr);
        return true;
    }
    bool boolean(bool value) {
        add(value);
        return true;
    }
    bool number_integer(Json::number_integer_t value) {
        add(value);
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        add(value);
        return true;
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        add(value);
        return true;
    }
    bool string(Json::string_t& value) {
        add(std::move(value));
        return true;
    }
    bool binary(Json::binary_t& value) {
        add(std::move(value));
        return true;
    }
    bool start_object(std::size_t) {
        open(Json::value_t::object);
        return true;
    }
    bool key(Json::string_t& name) {
        // A repeated name keeps its slot and takes the later value, as a plain parse does.
        member_ = &open_.back()->get_ref<Json::object_t&>()[std::move(name)];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open(Json::value_t::array);
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string& lastToken, const Exception& error) {
        throw JsonReadError(boundedParseMessage(error.what(), lastToken));
    }

private:
    void open(Json::value_t kind) {
        if (open_.size() >= maxDepth_) {
            throw JsonReadError(fmt::format("JSON nesting exceeds {} levels", maxDepth_));
        }
        open_.push_back(add(kind));
    }

    template <class Value> Json* add(Value&& value) {
        if (valuesLeft_ == 0) {
            throw JsonTooLargeError(fmt::format("JSON text holds more than {} values", maxValues_));
        }
        --valuesLeft_;
        if (open_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            // Only the innermost open container grows, so pointers to the outer ones hold.
            auto& elements = parent.get_ref<Json::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *member_ = Json(std::forward<Value>(value));
        return member_;
    }

    Json& root_;
    std::size_t maxDepth_;
    std::size_t valuesLeft_;
    std::size_t maxValues_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

} // namespace

std::string boundedParseMessage(std::string message, const std::string& token) {
    const std::string shortToken = excerpt(token);
    if (shortToken.size() >= token.size()) {
        return message;
    }
    for (auto at = message.find(token); at != std::string::npos;
         at = message.find(token, at + shortToken.size())) {
        message.replace(at, token.size(), shortToken);
    }
    return message;
}

nlohmann::json parseJson(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        throw JsonReadError(fmt::format("JSON text of {} bytes exceeds the limit of {} bytes",
                                        text.size(), limits.maxBytes));
    }
    Json result;
    DepthLimitedBuilder builder(result, limits);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true,
                        false);
    } catch (const nlohmann::json::exception& e) {
        throw JsonReadError(excerpt(e.what(), 200));
    }
    return result;
}

} // namespace ostrakel

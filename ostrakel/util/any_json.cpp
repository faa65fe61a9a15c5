// The in-memory JSON value of synced records, unknown server fields and report payloads.
#include "ostrakel/util/any_json.hpp"

#include "ostrakel/util/any_json_internal.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_text_internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

namespace ostrakel {

namespace {

unsigned rank(unsigned char byte) noexcept {
    // UTF-8 lead bytes F0-F4 (beyond U+FFFF, surrogate pairs in UTF-16) move below EE-EF
    // (U+E000-U+FFFF); continuation bytes and lower leads keep their places.
    if (byte >= 0xf0 && byte <= 0xf4) {
        return byte - 2u;
    }
    if (byte == 0xee || byte == 0xef) {
        return byte + 5u;
    }
    return byte;
}

bool hasDescendants(const AnyJSON& value) noexcept {
    if (const auto* array = value.asArray()) {
        return !array->empty();
    }
    if (const auto* object = value.asObject()) {
        return !object->empty();
    }
    return false;
}

bool textsEqual(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    if (detail::isAscii(a) && detail::isAscii(b)) {
        return false;
    }
    if (!detail::isValidUtf8(a) || !detail::isValidUtf8(b)) {
        return false;
    }
    return detail::nfcText(a) == detail::nfcText(b);
}

std::uint64_t textHash(const std::string& text) {
    if (detail::isAscii(text) || !detail::isValidUtf8(text)) {
        return std::hash<std::string_view>{}(text);
    }
    return std::hash<std::string>{}(detail::nfcText(text));
}

std::uint64_t mix(std::uint64_t seed, std::uint64_t value) noexcept {
    value += 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= value;
    seed ^= seed >> 31;
    seed *= 0xbf58476d1ce4e5b9ULL;
    return seed ^ (seed >> 29);
}

std::uint64_t kindTag(AnyJSON::Kind kind) noexcept {
    switch (kind) {
    case AnyJSON::Kind::null:
        return 0;
    case AnyJSON::Kind::boolean:
        return 1;
    case AnyJSON::Kind::number:
        return 2;
    case AnyJSON::Kind::string:
        return 3;
    case AnyJSON::Kind::array:
        return 4;
    case AnyJSON::Kind::object:
        return 5;
    }
    return 6;
}

std::uint64_t hashAt(const AnyJSON& value, std::size_t depth) {
    std::uint64_t h = mix(0, kindTag(value.kind()));
    // Below the nesting bound equal values hash alike on kind and size alone.
    const bool deep = depth >= kMaxJsonNesting;
    if (const auto* b = value.asBool()) {
        return mix(h, *b ? 1 : 0);
    }
    if (const auto* n = value.asNumber()) {
        const double x = *n == 0 ? 0.0 : *n;
        return mix(h, std::bit_cast<std::uint64_t>(x));
    }
    if (const auto* s = value.asString()) {
        return mix(h, textHash(*s));
    }
    if (const auto* array = value.asArray()) {
        h = mix(h, array->size());
        if (!deep) {
            for (const auto& element : *array) {
                h = mix(h, hashAt(element, depth + 1));
            }
        }
        return h;
    }
    if (const auto* object = value.asObject()) {
        h = mix(h, object->size());
        if (!deep) {
            // A sum does not depend on the order of the entries.
            std::uint64_t sum = 0;
            for (const auto& [key, member] : *object) {
                sum += mix(textHash(key), hashAt(member, depth + 1));
            }
            h = mix(h, sum);
        }
        return h;
    }
    return h;
}

using PendingPairs = std::vector<std::pair<const AnyJSON*, const AnyJSON*>>;

// Pairs the members of two objects of equal size, or reports that their key sets differ.
bool pairMembers(const AnyJSON::Object& a, const AnyJSON::Object& b, PendingPairs& pending) {
    bool sameKeys = true;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first) {
            sameKeys = false;
            break;
        }
    }
    if (sameKeys) {
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            pending.emplace_back(&ia->second, &ib->second);
        }
        return true;
    }
    // Keys that differ in bytes may still be canonically equivalent.
    using Entry = std::pair<std::string, const AnyJSON*>;
    const auto normalized = [](const AnyJSON::Object& object) {
        std::vector<Entry> entries;
        entries.reserve(object.size());
        for (const auto& [key, member] : object) {
            entries.emplace_back(detail::isValidUtf8(key) ? detail::nfcText(key) : key, &member);
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& x, const Entry& y) { return x.first < y.first; });
        return entries;
    };
    const auto na = normalized(a);
    const auto nb = normalized(b);
    for (std::size_t i = 0; i < na.size(); ++i) {
        if (na[i].first != nb[i].first) {
            return false;
        }
        pending.emplace_back(na[i].second, nb[i].second);
    }
    return true;
}

enum class Side { reading, writing };

[[noreturn]] void fail(Side side, const std::string& description) {
    switch (side) {
    case Side::reading:
        throw DecodingError(description);
    case Side::writing:
        throw EncodingError(description);
    }
    throw DecodingError(description);
}

} // namespace

namespace detail {

AnyJSON anyJsonFrom(const nlohmann::json& json, bool writing, std::size_t depth) {
    const Side side = writing ? Side::writing : Side::reading;
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return AnyJSON();
    case nlohmann::json::value_t::boolean:
        return AnyJSON(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return AnyJSON(static_cast<double>(json.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return AnyJSON(static_cast<double>(json.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: {
        const double x = json.get<double>();
        if (!std::isfinite(x)) {
            fail(side, "a number that is not finite has no JSON form");
        }
        return AnyJSON(x);
    }
    case nlohmann::json::value_t::string: {
        const auto& text = json.get_ref<const std::string&>();
        if (writing && !isValidUtf8(text)) {
            fail(side, "a text that is not valid UTF-8 cannot be written as JSON");
        }
        return AnyJSON(text);
    }
    case nlohmann::json::value_t::array: {
        if (depth >= kMaxJsonNesting) {
            fail(side, "JSON nesting is too deep");
        }
        AnyJSON::Array array;
        array.reserve(json.size());
        for (const auto& element : json) {
            array.push_back(anyJsonFrom(element, writing, depth + 1));
        }
        return AnyJSON(std::move(array));
    }
    case nlohmann::json::value_t::object: {
        if (depth >= kMaxJsonNesting) {
            fail(side, "JSON nesting is too deep");
        }
        AnyJSON::Object object;
        for (const auto& [key, member] : json.items()) {
            if (writing && !isValidUtf8(key)) {
                fail(side, "a key that is not valid UTF-8 cannot be written as JSON");
            }
            object.emplace_hint(object.end(), key, anyJsonFrom(member, writing, depth + 1));
        }
        return AnyJSON(std::move(object));
    }
    case nlohmann::json::value_t::binary:
        fail(side, "binary values have no JSON form");
    case nlohmann::json::value_t::discarded:
        fail(side, "a discarded value has no JSON form");
    }
    fail(side, "unknown JSON value kind");
}

} // namespace detail

bool JsonKeyLess::operator()(std::string_view a, std::string_view b) const noexcept {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end()) {
        return ib != b.end();
    }
    if (ib == b.end()) {
        return false;
    }
    return rank(static_cast<unsigned char>(*ia)) < rank(static_cast<unsigned char>(*ib));
}

AnyJSON::~AnyJSON() {
    if (hasDescendants(*this)) {
        releaseDescendants();
    }
}

void AnyJSON::releaseDescendants() noexcept {
    // Children that have children of their own are moved onto a heap stack and emptied one at
    // a time, so a deep value is destroyed in a loop instead of a recursion.
    std::vector<AnyJSON> pending;
    const auto takeChildren = [&pending](AnyJSON& value) {
        if (auto* array = value.asArray()) {
            for (auto& element : *array) {
                if (hasDescendants(element)) {
                    pending.push_back(std::move(element));
                }
            }
            array->clear();
        } else if (auto* object = value.asObject()) {
            for (auto& member : *object) {
                if (hasDescendants(member.second)) {
                    pending.push_back(std::move(member.second));
                }
            }
            object->clear();
        }
    };
    takeChildren(*this);
    while (!pending.empty()) {
        AnyJSON value = std::move(pending.back());
        pending.pop_back();
        takeChildren(value);
    }
}

AnyJSON::Kind AnyJSON::kind() const noexcept {
    switch (value_.index()) {
    case 1:
        return Kind::boolean;
    case 2:
        return Kind::number;
    case 3:
        return Kind::string;
    case 4:
        return Kind::array;
    case 5:
        return Kind::object;
    default:
        return Kind::null;
    }
}

const AnyJSON* AnyJSON::find(std::string_view key) const noexcept {
    const auto* object = asObject();
    if (object == nullptr) {
        return nullptr;
    }
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

bool operator==(const AnyJSON& a, const AnyJSON& b) {
    // Iterative, so comparing deeply nested values cannot exhaust the stack; scalars and empty
    // containers never touch the heap.
    PendingPairs pending;
    const AnyJSON* x = &a;
    const AnyJSON* y = &b;
    while (true) {
        if (x->kind() != y->kind()) {
            return false;
        }
        switch (x->kind()) {
        case AnyJSON::Kind::boolean:
            if (*x->asBool() != *y->asBool()) {
                return false;
            }
            break;
        case AnyJSON::Kind::number:
            if (!(*x->asNumber() == *y->asNumber())) {
                return false;
            }
            break;
        case AnyJSON::Kind::string:
            if (!textsEqual(*x->asString(), *y->asString())) {
                return false;
            }
            break;
        case AnyJSON::Kind::array: {
            const auto& ax = *x->asArray();
            const auto& ay = *y->asArray();
            if (ax.size() != ay.size()) {
                return false;
            }
            for (std::size_t i = 0; i < ax.size(); ++i) {
                pending.emplace_back(&ax[i], &ay[i]);
            }
            break;
        }
        case AnyJSON::Kind::object: {
            const auto& ox = *x->asObject();
            const auto& oy = *y->asObject();
            if (ox.size() != oy.size() || !pairMembers(ox, oy, pending)) {
                return false;
            }
            break;
        }
        case AnyJSON::Kind::null:
            break;
        }
        if (pending.empty()) {
            return true;
        }
        std::tie(x, y) = pending.back();
        pending.pop_back();
    }
}

std::size_t AnyJSON::hashValue() const noexcept {
    try {
        return static_cast<std::size_t>(hashAt(*this, 0));
    } catch (...) {
        // Only normalising a text can throw (out of memory); fall back to the kind alone.
        return static_cast<std::size_t>(kindTag(kind()));
    }
}

AnyJSON AnyJSON::fromJson(const nlohmann::json& json) {
    return detail::anyJsonFrom(json, false, 0);
}

namespace {

nlohmann::json toJsonAt(const AnyJSON& value, std::size_t depth) {
    switch (value.kind()) {
    case AnyJSON::Kind::null:
        return nullptr;
    case AnyJSON::Kind::boolean:
        return *value.asBool();
    case AnyJSON::Kind::number: {
        const double x = *value.asNumber();
        if (!std::isfinite(x)) {
            throw EncodingError("a number that is not finite has no JSON form");
        }
        if (const auto whole = detail::smallWholeNumber(x)) {
            return *whole;
        }
        return x;
    }
    case AnyJSON::Kind::string:
        return *value.asString();
    case AnyJSON::Kind::array: {
        if (depth >= kMaxJsonNesting) {
            throw EncodingError("JSON nesting is too deep");
        }
        auto out = nlohmann::json::array();
        auto& elements = out.get_ref<nlohmann::json::array_t&>();
        elements.reserve(value.asArray()->size());
        for (const auto& element : *value.asArray()) {
            elements.push_back(toJsonAt(element, depth + 1));
        }
        return out;
    }
    case AnyJSON::Kind::object: {
        if (depth >= kMaxJsonNesting) {
            throw EncodingError("JSON nesting is too deep");
        }
        auto out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        for (const auto& [key, member] : *value.asObject()) {
            members.emplace(key, toJsonAt(member, depth + 1));
        }
        return out;
    }
    }
    return nullptr;
}

} // namespace

nlohmann::json toJson(const AnyJSON& value) {
    return toJsonAt(value, 0);
}

} // namespace ostrakel

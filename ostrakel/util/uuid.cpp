// Record identifiers: 128-bit UUIDs in the 36-character hyphenated text form.
#include "ostrakel/util/uuid.hpp"

#include "ostrakel/util/error.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/unrepeatable.hpp"

#include <nlohmann/json.hpp>

#include <openssl/rand.h>

#include <cstring>
#include <string_view>

namespace ostrakel {

namespace {

constexpr std::size_t kTextLength = 36;

constexpr bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string format(const Uuid::Bytes& bytes, const char* digits) {
    std::string out;
    out.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out.push_back('-');
        }
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0f]);
    }
    return out;
}

} // namespace

Uuid Uuid::random() {
    Unrepeatable::noteRead();
    Bytes bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw Error("the secure random source failed to produce an identifier");
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != kTextLength) {
        return std::nullopt;
    }
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < kTextLength; ++i) {
        const char c = text[i];
        if (isHyphenPosition(i)) {
            if (c != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int v = hexValue(c);
        if (v < 0) {
            return std::nullopt;
        }
        auto& byte = bytes[nibble / 2];
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? v << 4 : byte | v);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::text() const {
    return format(bytes_, "0123456789ABCDEF");
}

std::string Uuid::lowercaseText() const {
    return format(bytes_, "0123456789abcdef");
}

Uuid Uuid::fromJson(const nlohmann::json& json) {
    if (!json.is_string()) {
        throw DecodingError("an identifier must be a UUID text");
    }
    if (auto uuid = parse(json.get_ref<const std::string&>())) {
        return *uuid;
    }
    throw DecodingError("an identifier is not in the 8-4-4-4-12 hexadecimal UUID form");
}

nlohmann::json toJson(const Uuid& uuid) {
    return uuid.text();
}

void to_json(nlohmann::json& json, const Uuid& uuid) {
    json = uuid.text();
}

void from_json(const nlohmann::json& json, Uuid& uuid) {
    uuid = Uuid::fromJson(json);
}

std::string randomUuid(UuidCase letters) {
    const Uuid id = Uuid::random();
    return letters == UuidCase::upper ? id.text() : id.lowercaseText();
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::Uuid>::operator()(const ostrakel::Uuid& uuid) const noexcept {
    std::uint64_t halves[2];
    std::memcpy(halves, uuid.bytes().data(), sizeof halves);
    return std::hash<std::uint64_t>{}(halves[0] ^ (halves[1] * 0x9e3779b97f4a7c15ULL));
}

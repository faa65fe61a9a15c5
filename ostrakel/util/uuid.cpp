// Random identifiers and their standard hyphenated hexadecimal text form.
#include "ostrakel/util/uuid.hpp"

#include "ostrakel/util/hash.hpp"

#include <openssl/rand.h>

#include <random>

namespace ostrakel {

namespace {

constexpr char upperDigits[] = "0123456789ABCDEF";
constexpr char lowerDigits[] = "0123456789abcdef";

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

bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string format(const Uuid::Bytes& bytes, const char* digits) {
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace

Uuid Uuid::random() {
    Bytes bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // The system generator is the fallback when the library's pool cannot be seeded.
        std::random_device device;
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(device() & 0xFFu);
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int v = hexValue(text[i]);
        if (v < 0) {
            return std::nullopt;
        }
        auto& b = bytes[nibble / 2];
        b = static_cast<std::uint8_t>(nibble % 2 == 0 ? v << 4 : b | v);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::upperString() const {
    return format(bytes_, upperDigits);
}

std::string Uuid::lowerString() const {
    return format(bytes_, lowerDigits);
}

bool Uuid::isNil() const {
    for (auto b : bytes_) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::Uuid>::operator()(const ostrakel::Uuid& id) const noexcept {
    std::size_t seed = 0;
    for (auto b : id.bytes()) {
        ostrakel::hashCombine(seed, b);
    }
    return seed;
}

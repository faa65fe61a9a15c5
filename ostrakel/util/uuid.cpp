// Random (version 4) UUID texts for new record identifiers.
#include "ostrakel/util/uuid.hpp"

#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <random>

namespace ostrakel {

namespace {

std::array<unsigned char, 16> randomBytes() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // The system generator is the fallback when OpenSSL cannot seed itself.
        std::random_device device;
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(device() & 0xFFu);
        }
    }
    return bytes;
}

} // namespace

std::string randomUuid(UuidCase letters) {
    auto bytes = randomBytes();
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0Fu) | 0x40u); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3Fu) | 0x80u); // RFC 4122 variant
    const char* digits = letters == UuidCase::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0Fu]);
    }
    return text;
}

} // namespace ostrakel

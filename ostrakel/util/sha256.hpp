// SHA-256 digests and their lower-case hexadecimal text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ostrakel {

using Sha256Digest = std::array<std::uint8_t, 32>;

/// Incremental SHA-256 over byte chunks, for inputs read piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::string_view bytes);
    /// The digest of everything passed to `update`; the hasher starts over afterwards.
    Sha256Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

Sha256Digest sha256(std::string_view bytes);

/// Two lower-case hexadecimal digits per byte, in byte order: 64 characters.
std::string hexText(const Sha256Digest& digest);

/// `hexText(sha256(bytes))`.
std::string sha256Hex(std::string_view bytes);

} // namespace ostrakel

// The photos the account server keeps for the account, and the account's photo storage use.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostrakel {

/// The largest photo file the photo store admits and the server holds: uploads stay within
/// it, downloads are cut off beyond it.
inline constexpr std::int64_t photoMaxBytes = 10 * 1024 * 1024;
inline constexpr int photoMaxMB = 10;

/// One photo held by the server.
struct ServerPhoto {
    std::string id;                      ///< the identifier it was uploaded under, in lower case
    std::string fileType;                ///< "jpg" or "png", as given at upload
    std::int64_t size = 0;               ///< bytes
    std::optional<std::string> sha256{}; ///< the file's digest as the server states it
    std::optional<std::int64_t> createdAt{}; ///< the server's stamp; carried, not interpreted

    friend bool operator==(const ServerPhoto&, const ServerPhoto&) = default;
};

/// The account's photo storage use.
struct PhotoUsage {
    std::int64_t usedBytes = 0;
    std::int64_t quotaBytes = 0;
    std::optional<std::int64_t> maxBytes{}; ///< a further figure of the server, carried unchanged
    std::optional<std::int64_t> count{};    ///< photos held, when known

    double usedMB() const { return static_cast<double>(usedBytes) / 1048576.0; }
    double quotaMB() const { return static_cast<double>(quotaBytes) / 1048576.0; }

    friend bool operator==(const PhotoUsage&, const PhotoUsage&) = default;
};

/// "id", "file_type", "size", and "sha256" and "created_at" when present.
nlohmann::json toJson(const ServerPhoto& photo);
/// Strict: "id", "file_type" (texts) and "size" (a whole number) required; "sha256" and
/// "created_at" may be missing or null but not of another kind; other keys ignored. Throws
/// `DecodingError`.
ServerPhoto serverPhotoFromJson(const nlohmann::json& json);

/// "usedBytes", "quotaBytes", and "maxBytes" and "count" when present.
nlohmann::json toJson(const PhotoUsage& usage);
/// Strict in the same way: "usedBytes" and "quotaBytes" required.
PhotoUsage photoUsageFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::ServerPhoto> {
    std::size_t operator()(const ostrakel::ServerPhoto& photo) const noexcept;
};
template <> struct std::hash<ostrakel::PhotoUsage> {
    std::size_t operator()(const ostrakel::PhotoUsage& usage) const noexcept;
};

// The kinds of scanned certification and insurance documents, their size limit and the test
// of their first bytes.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrakel {

/// Stored as its raw text, which is also the file name extension.
enum class CertificateFileType { jpg, png, pdf };

template <> struct RawEnum<CertificateFileType> {
    static constexpr std::array cases{
        std::pair{CertificateFileType::jpg, std::string_view{"jpg"}},
        std::pair{CertificateFileType::png, std::string_view{"png"}},
        std::pair{CertificateFileType::pdf, std::string_view{"pdf"}},
    };
    static constexpr bool enumerable = true;
};

namespace CertificateFiles {

/// The largest scan of any type: 20 MiB.
inline constexpr std::int64_t maxBytes = 20 * 1024 * 1024;

/// "image/jpeg", "image/png" or "application/pdf".
std::string_view mime(CertificateFileType type);

/// The type by the first bytes alone: "%PDF", the PNG signature or a JPEG start of image.
/// Fewer than 8 bytes, or any other start, have no type.
std::optional<CertificateFileType> detect(std::string_view bytes);

} // namespace CertificateFiles

} // namespace ostrakel

// The kinds of scanned certification and insurance documents and their size limit.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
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

} // namespace CertificateFiles

} // namespace ostrakel

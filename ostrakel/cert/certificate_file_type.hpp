// The kinds of scanned files that certification and insurance records may carry.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace ostrakel {

enum class CertificateFileType { jpg, png, pdf };

template <> struct RawEnum<CertificateFileType> {
    static constexpr std::array<std::pair<CertificateFileType, std::string_view>, 3> cases{{
        {CertificateFileType::jpg, "jpg"},
        {CertificateFileType::png, "png"},
        {CertificateFileType::pdf, "pdf"},
    }};
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

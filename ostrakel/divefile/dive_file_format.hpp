// Which kind of dive file a byte string is.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace ostrakel::DiveFileImport {

enum class Format { fit, uddf, subsurface, zip };

/// FIT and ZIP by content alone; UDDF by a "<uddf" element or the extension "uddf"; Subsurface
/// by a "<divelog" element or the extension "ssrf". Nothing when none fits.
std::optional<Format> format(std::span<const std::uint8_t> data, std::string_view fileName);

} // namespace ostrakel::DiveFileImport

template <> struct ostrakel::RawEnum<ostrakel::DiveFileImport::Format> {
    using Format = ostrakel::DiveFileImport::Format;
    static constexpr std::array cases{
        std::pair{Format::fit, std::string_view{"fit"}},
        std::pair{Format::uddf, std::string_view{"uddf"}},
        std::pair{Format::subsurface, std::string_view{"subsurface"}},
        std::pair{Format::zip, std::string_view{"zip"}},
    };
    static constexpr bool enumerable = true;
};

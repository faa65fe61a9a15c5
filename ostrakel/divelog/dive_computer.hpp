// Dive computers and what they hand over: the models, what a connected one says of itself, its
// downloaded dives and the errors of a download; the download switches and screen texts.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// A step of a download failed. The detail of the failing layer is not part of the text.
class DiveComputerError : public Error {
public:
    enum class Kind { timeout, protocolError, unsupported, format, cancelled, io, unavailable };

    explicit DiveComputerError(Kind kind, std::optional<std::string> detail = std::nullopt);

    Kind kind() const { return kind_; }
    const std::optional<std::string>& detail() const { return detail_; }
    /// The catalogue identifier of the kind's message.
    TextId textId() const;
    /// The message in the current language.
    std::string errorDescription() const;

    friend bool operator==(const DiveComputerError& a, const DiveComputerError& b) {
        return a.kind_ == b.kind_ && a.detail_ == b.detail_;
    }

private:
    Kind kind_;
    std::optional<std::string> detail_;
};

enum class DiveTransportKind { ble, usbHid, usbSerial, wifi, file };

/// A supported computer model.
struct DiveComputerDevice {
    std::string brand;
    std::string model;
    std::vector<DiveTransportKind> transports;
    std::optional<std::string> serviceUuid;
    bool hardwareVerified = false;

    friend bool operator==(const DiveComputerDevice&, const DiveComputerDevice&) = default;
};

/// What a connected computer says of itself.
struct DiveComputerInfo {
    std::optional<std::string> serial{};
    std::optional<std::string> model{};
    std::optional<std::string> firmware{};

    friend bool operator==(const DiveComputerInfo&, const DiveComputerInfo&) = default;
};

/// One dive as a computer hands it over.
struct DcDive {
    RecordedDive recorded{};
    std::optional<std::string> serial{};
    std::optional<std::string> model{};
    /// The computer's own identifier of the dive: its identity in the journal and the point a
    /// later download resumes from.
    std::vector<std::uint8_t> fingerprint{};

    /// The recorded start in milliseconds since 1970, halves away from zero; nothing for a
    /// start that does not fit.
    std::optional<std::int64_t> startMs() const;
};

/// Download from dive computers; off in this system, read by no operation of the core.
struct DiveComputerFeature {
    static constexpr bool enabled = false;
};
/// Download over Bluetooth.
struct DiveBLEFeature {
    static constexpr bool enabled = false;
};
/// Download from Shearwater computers over Bluetooth.
struct ShearwaterBLEFeature {
    static constexpr bool enabled = false;
};

namespace BLEText {
inline constexpr TextId base{1148};
} // namespace BLEText

/// Texts of the Bluetooth download screen.
namespace DiveBLEText {
inline constexpr TextId base{2875};
inline constexpr TextId title{2875};
inline constexpr TextId note{2876};
inline constexpr TextId scanning{2877};
inline constexpr TextId models{2878};
inline constexpr TextId unlisted{2879};
inline constexpr TextId unavailable{2880};
inline constexpr TextId oceanicSub{2881};
inline constexpr TextId notSaved{2882};
inline constexpr TextId notices{2883};
inline constexpr TextId noticeMissing{2884};
} // namespace DiveBLEText

template <> struct RawEnum<DiveComputerError::Kind> {
    using Kind = DiveComputerError::Kind;
    static constexpr std::array cases{
        std::pair{Kind::timeout, std::string_view{"timeout"}},
        std::pair{Kind::protocolError, std::string_view{"protocolError"}},
        std::pair{Kind::unsupported, std::string_view{"unsupported"}},
        std::pair{Kind::format, std::string_view{"format"}},
        std::pair{Kind::cancelled, std::string_view{"cancelled"}},
        std::pair{Kind::io, std::string_view{"io"}},
        std::pair{Kind::unavailable, std::string_view{"unavailable"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<DiveTransportKind> {
    static constexpr std::array cases{
        std::pair{DiveTransportKind::ble, std::string_view{"ble"}},
        std::pair{DiveTransportKind::usbHid, std::string_view{"usbHid"}},
        std::pair{DiveTransportKind::usbSerial, std::string_view{"usbSerial"}},
        std::pair{DiveTransportKind::wifi, std::string_view{"wifi"}},
        std::pair{DiveTransportKind::file, std::string_view{"file"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

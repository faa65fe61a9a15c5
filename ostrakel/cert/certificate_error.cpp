// Why a scanned document was not taken into its folder.
#include "ostrakel/cert/certificate_error.hpp"

#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/text/i18n.hpp"

#include <utility>

namespace ostrakel {

namespace {

// Gives each reason for refusing a scan two texts: a fixed English log line, handed to the Error
// base on construction, and a catalogue text that errorDescription looks up on request. The named
// factories pair each kind with its message, which only the unreadable kind uses.
constexpr int unreadableText = 626;
constexpr int unsupportedText = 614;
constexpr int tooLargeText = 615;

std::string logLine(CertificateError::Kind kind, const std::string& message) {
    switch (kind) {
    case CertificateError::Kind::unreadable:
        return "scan unreadable: " + message;
    case CertificateError::Kind::unsupportedType:
        return "scan is not a JPEG, PNG or PDF file";
    case CertificateError::Kind::tooLarge:
        return "scan larger than 20 MB";
    }
    return {};
}

} // namespace

// The base is initialised first, so logLine reads the message before it is moved into message_.
CertificateError::CertificateError(Kind kind, std::string message)
    : Error(logLine(kind, message)), kind_(kind), message_(std::move(message)) {}

CertificateError CertificateError::unreadable(std::string message) {
    return CertificateError(Kind::unreadable, std::move(message));
}

CertificateError CertificateError::unsupportedType() {
    return CertificateError(Kind::unsupportedType, {});
}

CertificateError CertificateError::tooLarge() {
    return CertificateError(Kind::tooLarge, {});
}

std::string CertificateError::errorDescription() const {
    switch (kind_) {
    case Kind::unreadable:
        return I18n::text(unreadableText, message_);
    case Kind::unsupportedType:
        return I18n::text(unsupportedText);
    case Kind::tooLarge:
        // Whole mebibytes from the real limit: 20 * 1024 * 1024 bytes would print 20. logLine
        // spells its figure out, so change both together.
        return I18n::text(tooLargeText, CertificateFiles::maxBytes / (1024 * 1024));
    }
    return {};
}

} // namespace ostrakel

// The kinds of scanned certification and insurance documents and the test of their first bytes.
#include "ostrakel/profile/certificate_file_type.hpp"

namespace ostrakel::CertificateFiles {

// Names the MIME type of a scan and, going the other way, tells the type from leading bytes, never
// from a file name.
std::string_view mime(CertificateFileType type) {
    switch (type) {
    case CertificateFileType::jpg:
        return "image/jpeg";
    case CertificateFileType::png:
        return "image/png";
    case CertificateFileType::pdf:
        return "application/pdf";
    }
    // Reached only for a value outside the enumerators.
    return "application/octet-stream";
}

std::optional<CertificateFileType> detect(std::string_view bytes) {
    if (bytes.size() < 8) {
        return std::nullopt;
    }
    if (bytes.starts_with("%PDF")) {
        return CertificateFileType::pdf;
    }
    // The hex escape ends at "P", which is no hex digit, so four bytes are compared.
    if (bytes.starts_with("\x89PNG")) {
        return CertificateFileType::png;
    }
    if (bytes.starts_with("\xFF\xD8\xFF")) {
        return CertificateFileType::jpg;
    }
    return std::nullopt;
}

} // namespace ostrakel::CertificateFiles

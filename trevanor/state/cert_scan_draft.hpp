// A scan the diver chose for a card, held until the card is saved.
#pragma once

#include "ostrakel/profile/certificate_file_type.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace trevanor {

/// The chosen file's bytes, already stripped of photo metadata, with the type found in them.
/// Shared, so that recognition off the main thread reads the same bytes without a copy.
struct CertScanDraft {
    std::shared_ptr<const std::string> bytes;
    ostrakel::CertificateFileType type = ostrakel::CertificateFileType::jpg;
    std::string originalName; ///< the last path component of the chosen file
};

} // namespace trevanor

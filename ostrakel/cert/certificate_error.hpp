// Why a scanned document was not taken into its folder.
#pragma once

#include "ostrakel/util/error.hpp"

#include <string>

namespace ostrakel {

class CertificateError : public Error {
public:
    enum class Kind {
        unreadable,      ///< the document could not be read; `message` says why
        unsupportedType, ///< not a JPEG, PNG or PDF by its first bytes
        tooLarge,        ///< more than `CertificateFiles::maxBytes`
    };

    static CertificateError unreadable(std::string message);
    static CertificateError unsupportedType();
    static CertificateError tooLarge();

    Kind kind() const noexcept { return kind_; }
    const std::string& message() const noexcept { return message_; }
    /// The catalogue text for the user, in the current language.
    std::string errorDescription() const;

private:
    CertificateError(Kind kind, std::string message);

    Kind kind_;
    std::string message_;
};

} // namespace ostrakel

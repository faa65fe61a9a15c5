// The failures of saving a file of the JSON file store, with their user texts.
#include "ostrakel/store/file_store_error.hpp"

#include "ostrakel/text/i18n.hpp"

#include <cerrno>

namespace ostrakel {

namespace {

// Describes a failed save twice: in fixed English for the log, built once by logText() at
// construction, and in the user's language, looked up by localizedDescription() at each call. Both
// switch on the same kind, so a new kind needs a case in each, and kindOfSystemError() needs one
// if an errno value should lead to it. readCorruptFile is worded as duplicate record ids in both.
std::string logText(FileStoreError::Kind kind, const std::string& file, const std::string& detail) {
    std::string text = "JSON file store: " + file + ": ";
    switch (kind) {
    case FileStoreError::Kind::writeNoPermission:
        text += "writing is blocked for this file";
        break;
    case FileStoreError::Kind::readCorruptFile:
        text += "duplicate record ids";
        break;
    case FileStoreError::Kind::unencodable:
        text += "a record cannot be encoded";
        break;
    case FileStoreError::Kind::noSpace:
        text += "no space left";
        break;
    case FileStoreError::Kind::noAccess:
        text += "no permission to write";
        break;
    case FileStoreError::Kind::failed:
        text += "write failed";
        break;
    case FileStoreError::Kind::unprotectedNoSpace:
        text += "writing is blocked for this file: no space for its protective copy";
        break;
    }
    if (!detail.empty()) {
        text += ": " + detail;
    }
    return text;
}

} // namespace

// The base class is initialised before the members, so logText() reads file and detail before they
// are moved from.
FileStoreError::FileStoreError(Kind kind, std::string file, std::string detail)
    : Error(logText(kind, file, detail)), kind_(kind), file_(std::move(file)),
      detail_(std::move(detail)) {}

FileStoreError::Kind FileStoreError::kindOfSystemError(int error) noexcept {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Kind::noSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::noAccess;
    // A value not listed above, 0 included, becomes the general failure.
    default:
        return Kind::failed;
    }
}

std::string FileStoreError::localizedDescription() const {
    switch (kind_) {
    case Kind::writeNoPermission:
        return I18n::text(FileStoreText::blocked, file_);
    case Kind::readCorruptFile:
        return I18n::text(FileStoreText::duplicateIds, file_);
    case Kind::unencodable:
        return I18n::text(FileStoreText::unencodable, file_);
    case Kind::noSpace:
        return I18n::text(FileStoreText::noSpace, file_);
    case Kind::noAccess:
        return I18n::text(FileStoreText::noAccess, file_);
    // The one kind whose user text includes the detail; for the others it appears only in the log
    // text.
    case Kind::failed:
        return I18n::text(FileStoreText::failed, file_, detail_);
    case Kind::unprotectedNoSpace:
        return I18n::text(FileStoreText::unprotectedNoSpace, file_);
    }
    // Reached only if kind_ holds a value outside the enumeration; the general text then stands
    // in.
    return I18n::text(FileStoreText::failed, file_, detail_);
}

} // namespace ostrakel

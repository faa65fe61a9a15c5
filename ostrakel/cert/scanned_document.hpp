// Records that may carry one scanned document: certification cards and insurance policies.
#pragma once

#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace ostrakel {

/// The file fields of a record and its own validity check; `hasFile` is true exactly when
/// `fileName` is set, also when it is empty.
template <class T>
concept ScannedDocument = requires(T& record, const T& view) {
    { view.id } -> std::convertible_to<Uuid>;
    { record.fileName } -> std::same_as<std::optional<std::string>&>;
    { record.fileType } -> std::same_as<std::optional<CertificateFileType>&>;
    { record.fileSize } -> std::same_as<std::optional<std::int64_t>&>;
    { record.originalFileName } -> std::same_as<std::optional<std::string>&>;
    { record.updatedAt } -> std::same_as<Date&>;
    { record.scanRemovedAt } -> std::same_as<std::optional<Date>&>;
    { view.isValid() } -> std::same_as<bool>;
    { view.hasFile() } -> std::same_as<bool>;
};

} // namespace ostrakel

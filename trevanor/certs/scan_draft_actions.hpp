// What the card and policy editors do alike with a scan: choose a file, show a scan not saved
// yet, and read its text off the main thread with progress.
#pragma once

#include "trevanor/state/cert_scan_draft.hpp"

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QWidget;

namespace trevanor {

class OffMainRun;
class Store;

namespace ScanDraftActions {

/// The chosen JPEG, PNG or PDF; none when the panel was cancelled.
std::optional<std::filesystem::path> pickFile(QWidget* parent, const QString& title);

/// Opens a scan not saved yet from a private copy beside the data folder's scans (the folder
/// `scans`' parent's "tmp", mode 0700); a write failure becomes the store's message.
void openUnsaved(Store& store, const std::filesystem::path& scans, const ostrakel::Uuid& id,
                 const CertScanDraft& scan);

/// Reads the text of `bytes` (when set) or of the stored file at `path`, reporting progress
/// into `bar`; `done` gets the text, an empty one when reading failed or took over `limit`.
void recognize(OffMainRun& run, std::shared_ptr<const std::string> bytes,
               std::optional<std::filesystem::path> path, ostrakel::CertificateFileType type,
               std::shared_ptr<ostrakel::TextRecognizer> recognizer, QProgressBar* bar,
               std::chrono::nanoseconds limit, std::function<void(const std::string&)> done);

} // namespace ScanDraftActions

} // namespace trevanor

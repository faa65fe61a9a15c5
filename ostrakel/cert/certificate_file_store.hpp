// The folder of scanned documents of one kind of record, one file per record named by its id.
#pragma once

#include "ostrakel/cert/certificate_error.hpp"
#include "ostrakel/cert/scanned_document.hpp"
#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Keeps each record's scan in `directory` and the record's file fields in step with it. Holds
/// nothing but the folder; calls touch the file system on the caller's thread and are not
/// serialised here (the callers order the operations on one record).
///
/// A stored name is used only when it is a plain name of this record's own file: the record's
/// id in either letter case, a full stop and more, without "/", ".." or NUL. Any other name
/// (one that climbs out of the folder, an empty one, or one of another record) is never read,
/// written, shown or removed, so the folder itself, files outside it and other records' scans
/// stay untouched.
class CertificateFileStore {
public:
    using Clock = std::function<Date()>;

    explicit CertificateFileStore(std::filesystem::path directory, Clock clock = Date::now);

    const std::filesystem::path& directory() const { return directory_; }

    /// Stores `data` as the record's new scan, named by the id and the detected type, and
    /// returns the record with its file fields filled, `updatedAt` now and no `scanRemovedAt`;
    /// a previous file under another name goes. Throws `CertificateError` (`tooLarge` before
    /// `unsupportedType`; nothing touched) or `FileError` when the folder or the file cannot be
    /// written (the previous file stays).
    template <ScannedDocument R>
    R attach(std::string_view data, std::optional<std::string> originalName, R record) const {
        const CertificateFileType type = checked(data);
        const std::string name = record.id.text() + "." + std::string(rawValue(type));
        write(name, data);
        if (record.fileName && *record.fileName != name) {
            removeName(record.fileName, record.id);
        }
        record.fileName = name;
        record.fileType = type;
        record.fileSize = static_cast<std::int64_t>(data.size());
        record.originalFileName = std::move(originalName);
        record.updatedAt = clock_();
        record.scanRemovedAt.reset();
        return record;
    }

    /// Stores bytes fetched from the server. When they are the record's own file coming back
    /// (same type and size as recorded, under a usable name of a valid record) they are
    /// rewritten in place, the record's leftovers under other extensions go, and the record
    /// returns unchanged; otherwise they are attached with `originalName`. Throws as `attach`.
    template <ScannedDocument R>
    R storeDownloaded(std::string_view data, const std::string& originalName, R record) const {
        const CertificateFileType type = checked(data);
        if (record.fileName && record.isValid() && record.fileType == type &&
            record.fileSize == static_cast<std::int64_t>(data.size()) &&
            usable(record.fileName, record.id)) {
            write(*record.fileName, data);
            removeLeftovers(record.id, *record.fileName);
            return record;
        }
        return attach(data, originalName, std::move(record));
    }

    /// Removes the record's file and returns the record with its file fields cleared and
    /// `updatedAt` now; `scanRemovedAt` is stamped only when the record named a file. Never
    /// fails: a removal that fails is ignored.
    template <ScannedDocument R> R detach(R record) const {
        if (record.hasFile()) {
            removeName(record.fileName, record.id);
            record.scanRemovedAt = clock_();
        }
        record.fileName.reset();
        record.fileType.reset();
        record.fileSize.reset();
        record.originalFileName.reset();
        record.updatedAt = clock_();
        return record;
    }

    /// `detach` with the changed record discarded.
    template <ScannedDocument R> void remove(const R& record) const { (void)detach(record); }

    /// Removes the file the record names, if any; the record is not changed.
    template <ScannedDocument R> void removeFile(const R& record) const {
        removeName(record.fileName, record.id);
    }

    /// Where the record's scan lies, when the record is valid and its regular file is there.
    template <ScannedDocument R> std::optional<std::filesystem::path> url(const R& record) const {
        if (!record.hasFile() || !record.isValid()) {
            return std::nullopt;
        }
        return existing(record.fileName, record.id);
    }

    /// The whole scan of the record, for sending it. Throws `FileError` when the record has no
    /// file here, or the file is not a regular file, is larger than `CertificateFiles::maxBytes`
    /// or cannot be read.
    template <ScannedDocument R> std::string contents(const R& record) const {
        return readFile(url(record), record.id);
    }

private:
    /// The type of data that may enter the folder; throws `CertificateError`.
    static CertificateFileType checked(std::string_view data);
    static bool usable(const std::optional<std::string>& name, const Uuid& id);
    /// Makes the folder (mode 0700) and writes the file atomically (mode 0600).
    void write(const std::string& name, std::string_view data) const;
    void removeName(const std::optional<std::string>& name, const Uuid& id) const;
    /// Removes regular files named by `id` (any letter case) and a full stop, but `keep`.
    void removeLeftovers(const Uuid& id, const std::string& keep) const;
    std::optional<std::filesystem::path> existing(const std::optional<std::string>& name,
                                                  const Uuid& id) const;
    std::string readFile(const std::optional<std::filesystem::path>& path, const Uuid& id) const;

    std::filesystem::path directory_;
    Clock clock_;
};

} // namespace ostrakel

// The failures of saving a file of the JSON file store, with their user texts.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"

#include <string>

namespace ostrakel {

/// A save that wrote nothing: the file on disk keeps its previous content. `what()` is for the
/// log; screens show `localizedDescription()`.
class FileStoreError : public Error {
public:
    enum class Kind {
        /// The store refused the file: it could not be read or protected when it was loaded.
        writeNoPermission,
        /// Two stored records share an id while unknown members are being carried.
        readCorruptFile,
        /// A record cannot be written faithfully (a number that is not finite, invalid text).
        unencodable,
        /// The file system refused the write for lack of space.
        noSpace,
        /// The file system refused the write for lack of permission or a read-only folder.
        noAccess,
        /// Any other failure of the file system; `detail` holds its description.
        failed,
        /// The store refused the file: its protective copy, or the mark that keeps its records,
        /// could not be written when it was loaded, for lack of space.
        unprotectedNoSpace,
    };

    FileStoreError(Kind kind, std::string file, std::string detail = {});

    /// The kind for a failed system call's `errno` value.
    static Kind kindOfSystemError(int error) noexcept;

    Kind kind() const noexcept { return kind_; }
    /// The name of the file within the store's folder.
    const std::string& file() const noexcept { return file_; }
    const std::string& detail() const noexcept { return detail_; }

    /// The catalogue text of the kind, naming the file, in the current language.
    std::string localizedDescription() const;

private:
    Kind kind_;
    std::string file_;
    std::string detail_;
};

namespace FileStoreText {
inline constexpr TextId blocked{2960};
inline constexpr TextId duplicateIds{2961};
inline constexpr TextId unencodable{2962};
inline constexpr TextId noSpace{2963};
inline constexpr TextId noAccess{2964};
inline constexpr TextId failed{2965};
inline constexpr TextId unprotectedNoSpace{19411};
} // namespace FileStoreText

} // namespace ostrakel

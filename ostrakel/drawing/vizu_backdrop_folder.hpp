// The folder of backdrop pictures and their calibrations, one pair per plan and view.
#pragma once

#include "ostrakel/drawing/vizu_backdrop_files.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Reads and writes the stored files of backdrops; image coding is the caller's. Every
/// operation takes the plan's identifier as text and refuses (none, false or nothing done)
/// any text that is not a plan identifier, so that no name can reach outside the folder.
/// Nothing throws: file system failures give none or false, removals ignore them.
class VizuBackdropFolder {
public:
    /// Picked picture files above this are refused before decoding.
    static constexpr std::uintmax_t maxImageBytes = 40'000'000;

    explicit VizuBackdropFolder(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return directory_; }

    /// None for a text that is not a plan identifier.
    std::optional<std::filesystem::path> imagePath(std::string_view planId, bool section) const;
    std::optional<std::filesystem::path> metaPath(std::string_view planId, bool section) const;

    /// Replaces the view's picture atomically, then drops its calibration: a new picture is
    /// never calibrated. False keeps the old picture and calibration.
    bool writeImage(std::string_view planId, bool section, std::string_view jpegBytes);
    /// The stored picture bytes; none when missing, not a regular file or over the cap.
    std::optional<std::string> readImage(std::string_view planId, bool section) const;

    /// None for a missing, unreadable or invalid calibration file.
    std::optional<VizuBackdropFiles::Meta> loadMeta(std::string_view planId, bool section) const;
    /// False (the old file kept) for a calibration with a non-finite number or a failed write.
    bool saveMeta(std::string_view planId, bool section, const VizuBackdropFiles::Meta& meta);
    void clearMeta(std::string_view planId, bool section);
    /// Removes the picture, then the calibration.
    void clear(std::string_view planId, bool section);
    /// Removes every file of that plan, and no other plan's.
    void deleteAll(std::string_view planId);
    /// Removes the whole folder.
    void deleteEverything();

private:
    void ensureFolder() const;

    std::filesystem::path directory_;
};

} // namespace ostrakel

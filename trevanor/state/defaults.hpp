// The user's defaults kept as one JSON file in the configuration folder.
#pragma once

#include "ostrakel/util/settings.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trevanor {

/// User defaults in "defaults.json" of a folder, read once and written whole and atomically
/// after every change that changes something. Safe to read from any thread.
///
/// A file that cannot be read or parsed starts the defaults empty and is reported by `damage`;
/// its content is copied at once to "defaults.json.damaged-" and a time stamp (a copy
/// identical to one kept already is not made again; the newest `damagedCopiesKept` stay), and
/// the file is replaced by the first write only once that copy exists. A file too large or
/// unreadable is moved aside whole under such a name. A value that cannot be
/// written as JSON (a number that is not finite) is not stored. A failed write keeps the value
/// in memory; the next change writes again.
class Defaults : public ostrakel::Settings {
public:
    static constexpr const char* fileName = "defaults.json";
    /// Larger files are not read: the defaults are a few small values.
    static constexpr std::uintmax_t maxFileBytes = 4u * 1024u * 1024u;
    /// Copies of damaged files kept.
    static constexpr std::size_t damagedCopiesKept = 3;

    /// What was wrong with the file that the defaults were read from.
    struct Damage {
        enum class Cause {
            content,   ///< read, but not a JSON object
            notAFile,  ///< the name holds a folder, a link or something else
            unreadable ///< a regular file that could not be read, or one too large
        };
        Cause cause = Cause::content;
        std::filesystem::file_type type = std::filesystem::file_type::regular;
        /// Where the damaged content was kept; empty when it could not be.
        std::filesystem::path copy;
        /// The `errno` of the failed read or copy; 0 for none.
        int error = 0;
    };

    /// "$XDG_CONFIG_HOME/trevanor" when that variable holds an absolute path, else
    /// "~/.config/trevanor".
    static std::filesystem::path configFolder();

    /// Reads the file in `folder` (created on the first write, mode 0700).
    explicit Defaults(std::filesystem::path folder = configFolder());
    ~Defaults() override;

    std::optional<bool> boolValue(std::string_view key) const override;
    std::optional<long long> integerValue(std::string_view key) const override;
    std::optional<double> doubleValue(std::string_view key) const override;
    std::optional<std::string> textValue(std::string_view key) const override;
    std::optional<std::vector<std::string>> textListValue(std::string_view key) const override;
    std::optional<std::string> bytesValue(std::string_view key) const override;

    void setBool(std::string_view key, bool value) override;
    void setInteger(std::string_view key, long long value) override;
    void setDouble(std::string_view key, double value) override;
    void setText(std::string_view key, std::string value) override;
    void setTextList(std::string_view key, std::vector<std::string> value) override;
    void setBytes(std::string_view key, std::string value) override;
    void remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    /// The file was there but could not be used, so every setting started afresh.
    const std::optional<Damage>& damage() const { return damage_; }

private:
    void put(std::string_view key, nlohmann::json value);
    void write();
    /// Keeps `bytes` as the newest damaged copy; false when that fails.
    bool keepDamaged(const std::string& bytes);
    /// Renames the file that could not be read to a damaged copy; false when it stays.
    bool moveDamagedAside();
    /// The damaged copies beside the file, oldest first.
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>>
    damagedCopies() const;
    std::filesystem::path freshCopyName() const;
    /// Removes the oldest copies but `newest` until `damagedCopiesKept` are left.
    void pruneCopies(const std::filesystem::path& newest) const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::unique_ptr<nlohmann::json> values_; ///< always an object
    std::optional<Damage> damage_;
    /// Damaged content not yet kept: the file is not replaced until it is.
    std::optional<std::string> unkept_;
    /// A file that could not be read is still in place: it is not replaced until moved aside.
    bool unmoved_ = false;
};

} // namespace trevanor

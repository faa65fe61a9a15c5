// ZIP listing through libzip over a memory buffer.
#include "ostrakel/divefile/zip_reader.hpp"

#include <zip.h>

#include <memory>
#include <optional>
#include <string_view>

namespace ostrakel::ZipReader {

namespace {

// Lists the files of an in-memory ZIP archive by opening it read-only through libzip and inflating
// the wanted entries one by one. One byte budget is shared by the whole listing, so each entry may
// use only what earlier ones left. An unreadable entry is passed over, while one that exceeds the
// budget ends the listing. The closers release libzip handles on every return path.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The prefix is tested on the whole path but the leading dot only on its last part, so "a/.b" is
// skipped and ".a/b" is kept.
bool skipped(std::string_view path) {
    if (path.empty() || path.ends_with('/') || path.starts_with("__MACOSX")) {
        return true;
    }
    const auto slash = path.rfind('/');
    const auto last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return last.starts_with('.');
}

enum class ReadOutcome { ok, unreadable, overLimit };

/// Reads at most `budget` bytes; the declared size is not trusted, so a member that inflates
/// past the budget is caught while reading, not after.
ReadOutcome readEntry(zip_t* archive, zip_uint64_t index, std::size_t budget,
                      std::vector<std::uint8_t>& out) {
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        return ReadOutcome::unreadable;
    }
    std::uint8_t buffer[65536];
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            return ReadOutcome::unreadable;
        }
        if (got == 0) {
            return ReadOutcome::ok;
        }
        const auto count = static_cast<std::size_t>(got);
        // The output never exceeds the budget, so the subtraction cannot wrap. With a budget of
        // 100000, a first block of 65536 leaves 34464 for the next.
        if (count > budget - out.size()) {
            return ReadOutcome::overLimit;
        }
        out.insert(out.end(), buffer, buffer + count);
    }
}

} // namespace

std::vector<Entry> files(std::span<const std::uint8_t> data, std::size_t limit) {
    std::vector<Entry> entries;
    if (data.size() < 4) {
        return entries;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return entries;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // libzip takes over the source only when the open succeeds; after a failure it must be
        // freed here.
        zip_source_free(source);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count && static_cast<std::size_t>(i) < maxEntries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* path = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (path == nullptr || skipped(path)) {
            continue;
        }
        std::vector<std::uint8_t> bytes;
        switch (readEntry(archive.get(), index, limit - total, bytes)) {
        case ReadOutcome::ok:
            break;
        case ReadOutcome::unreadable:
            // Goes on to the next entry; bytes read before the failure are dropped and do not
            // count towards the total.
            continue;
        case ReadOutcome::overLimit:
            return entries;
        }
        total += bytes.size();
        const std::string_view full(path);
        const auto slash = full.rfind('/');
        entries.push_back(
            {std::string(slash == std::string_view::npos ? full : full.substr(slash + 1)),
             std::move(bytes)});
    }
    return entries;
}

} // namespace ostrakel::ZipReader

// Copying the data files of an older installation's folder into the data folder.
#include "ostrakel/store/legacy_import.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/file_descriptor.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrakel::LegacyImport {

namespace {

namespace fs = std::filesystem;

/// A document folder of thousands of entries is not a diver's; the listing stops there.
constexpr std::size_t maxDocuments = 10000;
// One read takes at most 1,048,576 bytes, and `copyOne` polls `cancel` and reports progress once
// per read, so this size also sets how soon a cancellation is noticed.
constexpr std::size_t chunkBytes = 1u << 20;

/// Nothing stands under the name: not even a dangling link.
bool absent(const fs::path& path) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    // Only a proven absence counts. When the status fails for another reason the type is not
    // `not_found`, so `survey` hands the name to `consider`, which lists it as refused instead of
    // passing over it in silence.
    return status.type() == fs::file_type::not_found;
}

/// Adds the entry at `path` as an item when it is a regular file of an acceptable size.
void consider(Survey& out, const fs::path& path, std::string name, const fs::path& target) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error || status.type() != fs::file_type::regular) {
        out.refused.push_back(std::move(name));
        return;
    }
    const auto bytes = fs::file_size(path, error);
    // The limit itself is allowed: a file of 268,435,456 bytes becomes an item, one byte more is
    // refused. An empty file is an item too.
    if (error || bytes > maxItemBytes) {
        out.refused.push_back(std::move(name));
        return;
    }
    // Refused entries add nothing, so this stays the sum of `bytes` over `items`, which `copy`
    // uses as the full length of its progress.
    out.totalBytes += bytes;
    out.items.push_back({std::move(name), bytes, !absent(target)});
}

// `failed` costs one item and the run goes on; `cancelled` ends the run.
enum class Copied { done, failed, cancelled };

// Copies one item and advances the caller's `done` by the bytes read. The target changes only at
// `commit`, so each return before it leaves the old content in place.
Copied copyOne(const Item& item, const fs::path& from, const fs::path& dataDir,
               const CancellationToken& cancel, std::uintmax_t& done, std::uintmax_t total,
               const std::function<void(std::uintmax_t, std::uintmax_t)>& progress) {
    const fs::path source = from / item.name;
    const fs::path target = dataDir / item.name;
    const fs::path folder = target.parent_path();
    std::error_code error;
    // With a data folder "data", "plans.json" has the parent "data" and skips this;
    // "certificates/card.jpg" has "data/certificates", which must be checked or made first.
    if (folder != dataDir) {
        // Only a real folder of ours receives documents, never one a link points to.
        const auto status = fs::symlink_status(folder, error);
        if (status.type() == fs::file_type::not_found) {
            fs::create_directories(folder, error);
        } else if (status.type() != fs::file_type::directory) {
            return Copied::failed;
        }
        // Covers both ways here: `create_directories` reports into the same `error` and so
        // replaces what the status call left for a missing folder.
        if (error) {
            return Copied::failed;
        }
    }
    // No link is followed and a FIFO put in place since the survey is not waited on.
    const FileDescriptor in(
        ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    // The order matters: `info` is looked at only after a good open and a good `fstat`. Asking the
    // descriptor, not the path, ties the answer to the very file that is read below.
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > maxItemBytes) {
        return Copied::failed;
    }
    try {
        PendingFile out(folder, target.filename().string());
        std::string buffer(chunkBytes, '\0');
        while (true) {
            if (cancel.isCancelled()) {
                return Copied::cancelled;
            }
            const ::ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
            if (got < 0) {
                // The retry goes back through the poll of `cancel`, so repeated interruptions
                // cannot keep a cancelled copy running.
                if (errno == EINTR || errno == EAGAIN) {
                    continue;
                }
                return Copied::failed;
            }
            if (got == 0) {
                break;
            }
            // A file that grows while it is copied is refused, not copied without end.
            if (out.size() + static_cast<std::uintmax_t>(got) > maxItemBytes) {
                return Copied::failed;
            }
            out.append(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            // Capped because a file may have grown since the survey, and `done` must not pass
            // `total`.
            done = std::min(total, done + static_cast<std::uintmax_t>(got));
            if (progress) {
                progress(done, total);
            }
        }
        // A cancellation that arrives during the last read still keeps the old target; after
        // `commit` it would be too late for this item.
        if (cancel.isCancelled()) {
            return Copied::cancelled;
        }
        out.commit(target);
    } catch (const FileError&) {
        return Copied::failed;
    }
    return Copied::done;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

} // namespace

Survey survey(const fs::path& from, const fs::path& dataDir) {
    Survey out;
    for (const std::string_view name : dataFiles) {
        const fs::path path = from / name;
        // A known name that is missing is normal and goes unmentioned; `refused` is for what is
        // there but cannot be taken.
        if (!absent(path)) {
            consider(out, path, std::string(name), dataDir / name);
        }
    }
    for (const std::string_view folder : documentFolders) {
        const fs::path path = from / folder;
        std::error_code error;
        const auto status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::not_found) {
            continue;
        }
        if (status.type() != fs::file_type::directory) {
            out.refused.emplace_back(folder);
            continue;
        }
        std::vector<std::string> names;
        fs::directory_iterator it(path, error);
        // `error` is tested first, since a failed open or step ends the listing; names gathered
        // before a failed step are kept. Names beginning with "." do not count towards
        // `maxDocuments`.
        for (; !error && it != fs::directory_iterator() && names.size() < maxDocuments;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            if (!name.empty() && name.front() != '.') {
                names.push_back(std::move(name));
            }
        }
        std::sort(names.begin(), names.end());
        for (auto& name : names) {
            // The folder stays in the item's name because `copyOne` joins that name to both the
            // source and the data folder.
            const std::string shown = std::string(folder) + "/" + name;
            consider(out, path / name, shown, dataDir / folder / name);
        }
    }
    return out;
}

Outcome copy(const Survey& survey, const fs::path& from, const fs::path& dataDir,
             const CancellationToken& cancel,
             const std::function<void(std::uintmax_t, std::uintmax_t)>& progress) {
    Outcome out;
    std::uintmax_t done = 0;
    for (const Item& item : survey.items) {
        if (cancel.isCancelled()) {
            out.cancelled = true;
            break;
        }
        // `copyOne` moves `done` by what it really read. From 500, an item of 100 bytes that fails
        // after 40 leaves 540; counting from `before` gives 600, not 640.
        const std::uintmax_t before = done;
        switch (copyOne(item, from, dataDir, cancel, done, survey.totalBytes, progress)) {
        case Copied::done:
            ++out.copied;
            break;
        case Copied::failed:
            out.failed.push_back(item.name);
            break;
        case Copied::cancelled:
            out.cancelled = true;
            break;
        }
        // The `break` inside the `switch` leaves only the `switch`, so the loop needs its own way
        // out.
        if (out.cancelled) {
            break;
        }
        // The bar moves past a failed item as if it had been read whole.
        done = std::min(survey.totalBytes, before + item.bytes);
        if (progress) {
            progress(done, survey.totalBytes);
        }
    }
    return out;
}

std::string shownName(std::string_view name, std::size_t maxCharacters) {
    std::string kept;
    kept.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            if (!isControl(byte)) {
                kept += name[i];
            }
            continue;
        }
        // The C1 controls are the two-byte sequences C2 80 … C2 9F.
        if (byte == 0xc2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next < 0xa0) {
                ++i;
                continue;
            }
        }
        kept += name[i];
    }
    // A `maxCharacters` of 0 means no limit; this test also keeps the subtraction below from
    // wrapping around.
    if (maxCharacters == 0 || graphemesAtMost(kept, maxCharacters)) {
        return kept;
    }
    // One character is given up for the "…": with a limit of 80, 79 are kept and the result is 80
    // long.
    return firstGraphemes(kept, maxCharacters - 1) + "…";
}

} // namespace ostrakel::LegacyImport

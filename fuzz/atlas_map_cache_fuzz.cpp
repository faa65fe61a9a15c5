// Fuzz target: the map file cache and the download reading what they did not write. The input
// holds a cached data file, its meta file and a script of web replies. Nothing throws; a cache
// hit is a known kind whose digest matches its bytes; a download ends on an allowed address
// after at most three redirects.
#include "fuzz_folder.hpp"

#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/sha256.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

// The entry function empties and recreates this folder for every input, so cache files left by one
// run do not reach the next.
const fs::path& atlasMapCacheFolder() {
    return fuzz_folder::processFolder("trevanor-atlas-map-cache-fuzz-");
}

/// Pieces of the input separated by "\n--\n".
std::vector<std::string> pieces(std::string_view input) {
    // The result holds at least one piece, even for empty input, which is why the caller may read
    // parts[0] unchecked. For example, "a\n--\nb" gives "a" and "b", and a separator at the very
    // end adds an empty last piece.
    std::vector<std::string> out;
    for (;;) {
        const auto cut = input.find("\n--\n");
        out.emplace_back(input.substr(0, cut));
        if (cut == std::string_view::npos) {
            return out;
        }
        // The separator is 4 characters long, so the next search starts just behind it.
        input.remove_prefix(cut + 4);
    }
}

/// Each reply piece: first line "status length", second line the location ("-" for none),
/// the rest the body.
class ScriptHttp final : public VizuAtlasMap::Http {
public:
    explicit ScriptHttp(std::vector<std::string> replies) : replies_(std::move(replies)) {}
    int calls = 0;

    VizuAtlasMap::Reply get(const std::string& url, const CancellationToken&) override {
        if (VizuAtlasMap::urlProblem(url)) {
            std::abort(); // the download asked for an address the policy refuses
        }
        // A script that has run out acts as a lost connection, so the download has to end however
        // many redirects came before.
        if (next_ >= replies_.size()) {
            throw VizuAtlasMap::NetError(VizuAtlasMap::Reason::offline);
        }
        // Counted before the piece is parsed, so a reply that throws below still counts as a
        // request.
        ++calls;
        const std::string& piece = replies_[next_++];
        const auto line1 = piece.find('\n');
        const std::string head = piece.substr(0, line1);
        // A piece may stop after any line. "200 5\n-\nhello" gives status 200, length 5, no
        // location and the body "hello"; "200" alone leaves the length at -1 and the location
        // empty but set.
        const std::string rest = line1 == std::string::npos ? "" : piece.substr(line1 + 1);
        const auto line2 = rest.find('\n');
        const std::string location = rest.substr(0, line2);
        const std::string body = line2 == std::string::npos ? "" : rest.substr(line2 + 1);
        VizuAtlasMap::Reply reply;
        long long status = 0;
        long long length = -1;
        const auto number = [](std::string_view text, long long& out) {
            const auto* end = text.data() + text.size();
            // The whole text must be consumed, so "12x" is refused, as is the empty text after the
            // space in "200 ".
            return !text.empty() && std::from_chars(text.data(), end, out).ptr == end;
        };
        const auto space = head.find(' ');
        if (!number(std::string_view(head).substr(0, space), status) ||
            (space != std::string::npos &&
             !number(std::string_view(head).substr(space + 1), length))) {
            // This is deliberately not a NetError: load() has to absorb a foreign exception too,
            // since one that escapes ends in the abort below.
            throw std::runtime_error("no status");
        }
        // Clamped first so the cast to int cannot change the value, while negative and other
        // impossible codes still get through.
        reply.status = static_cast<int>(std::clamp<long long>(status, -1000, 1000));
        // The stated length is independent of the real body size, so the two can disagree.
        reply.contentLength = length;
        if (location != "-") {
            reply.location = location;
        }
        // An empty body, or one starting with '!', leaves reply.body unset here.
        if (!body.empty() && body.front() != '!') {
            // The body is captured by copy because the function can be called after get() has
            // returned. Over the limit it gives nothing rather than a cut text.
            reply.body = [body](std::int64_t limit) -> std::optional<std::string> {
                if (static_cast<std::int64_t>(body.size()) > limit) {
                    return std::nullopt;
                }
                return body;
            };
        }
        return reply;
    }

private:
    std::vector<std::string> replies_;
    std::size_t next_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = pieces(std::string_view(reinterpret_cast<const char*>(data), size));
    std::error_code error;
    fs::remove_all(atlasMapCacheFolder(), error);
    fs::create_directories(atlasMapCacheFolder(), error);
    const std::string url = "https://maps.example.org/plan.pdf";
    const std::string key = sha256Hex(url);
    try {
        AtomicFile::write(atlasMapCacheFolder() / (key + ".bin"), parts[0]);
        if (parts.size() > 1) {
            AtomicFile::write(atlasMapCacheFolder() / (key + ".meta"), parts[1]);
        }
    } catch (const FileError&) {
        // A failed write of the planted files says nothing about the cache, so the input is
        // dropped.
        return 0;
    }
    try {
        // The script starts at the third piece; the min keeps the iterator inside the vector when
        // there is only one.
        auto http = std::make_shared<ScriptHttp>(std::vector<std::string>(
            parts.begin() + std::min<std::size_t>(parts.size(), 2), parts.end()));
        const VizuAtlasMapRepo repo(
            atlasMapCacheFolder(), http, [] { return std::int64_t{1}; },
            [](const std::string&) { return std::nullopt; });
        // Checked before load(), which may replace the planted files. A miss is fine, but a hit
        // must return the planted bytes unchanged.
        if (const auto hit = repo.cached(url)) {
            if (hit->sha256 != sha256Hex(hit->bytes) || !VizuAtlasMap::sniff(hit->bytes) ||
                hit->bytes != parts[0]) {
                std::abort();
            }
        }
        VizuAtlasMap::Sheet sheet;
        sheet.fetchUrl = url;
        const auto loaded = repo.load(sheet, true);
        // Other outcomes are accepted as they are; only a finished download has promises to check.
        if (const auto* ready = std::get_if<VizuAtlasMapReady>(&loaded)) {
            if (ready->sha256 != sha256Hex(ready->bytes) || ready->cached ||
                static_cast<std::int64_t>(ready->bytes.size()) > VizuAtlasMap::maxBytes) {
                std::abort();
            }
            // A finished download must also have been stored, so the same address now hits with
            // the same bytes.
            const auto again = repo.cached(url);
            if (!again || again->bytes != ready->bytes) {
                std::abort();
            }
        }
        // One first request plus one for each allowed redirect.
        if (http->calls > VizuAtlasMap::maxRedirects + 1) {
            std::abort();
        }
        for (const auto& entry : fs::directory_iterator(atlasMapCacheFolder())) {
            const auto name = entry.path().filename().string();
            if (name != key + ".bin" && name != key + ".meta") {
                std::abort(); // nothing named by what came in, no temporary file left
            }
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}

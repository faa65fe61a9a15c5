// Fuzz target: a card as the server sends it, then the bytes of a scan fetched for it. The
// record is read, the transfer decided, the bytes stored and the scan detached again; whatever
// arrives, nothing throws but the store's own refusals, nothing is written outside the card's
// own name and no file outside the folder or of another record goes.
#include "ostrakel/cert/certificate_file_store.hpp"
#include "ostrakel/cert/certificate_scan_sync.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/sync/scan_file_transfer.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include "fuzz_folder.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

// The folder and the cleanup that removes it are one object, so the path outlives its use.
const fs::path& root() {
    return fuzz_folder::processFolder("trevanor-cert-scan-fuzz-");
}

const std::string neighbour = "1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg";

void put(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool intact(const fs::path& path, std::string_view text) {
    std::ifstream in(path, std::ios::binary);
    const std::string read{std::istreambuf_iterator<char>(in), {}};
    return read == text;
}

/// Every file in the folder is the neighbour's or named by the card's id.
bool onlyOwnNames(const fs::path& folder, const Uuid& id) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::string upper = name;
        for (char& c : upper) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (name != neighbour && !upper.starts_with(id.text() + ".")) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view record = input.substr(0, split);
    const std::string_view body = split == std::string_view::npos ? "" : input.substr(split + 1);
    // What the client never takes in never reaches the store: a reply over the client's cap, a
    // scan more than one byte over the largest the store keeps (that byte still tests the refusal).
    if (record.size() > SyncClient::maxReplyBytes ||
        body.size() > static_cast<std::size_t>(CertificateFiles::maxBytes) + 1) {
        return 0;
    }

    std::error_code error;
    fs::remove_all(root(), error);
    const fs::path folder = root() / "certificates";
    fs::create_directories(folder, error);
    put(root() / "keep.jpg", "outside");
    put(folder / neighbour, "neighbour");

    // The same text also read as the server's file listing.
    try {
        (void)ScanFileTransfer::index(SyncReplies::fileList(record));
    } catch (const Error&) {
    }

    DiverCertification card;
    try {
        card = diverCertificationFromJson(SyncCoding::decode(record), DateCoding::sync);
    } catch (const Error&) {
        return 0;
    }
    try {
        const CertificateFileStore store(folder);
        const auto local = store.url(card);
        if (local && local->parent_path() != folder) {
            std::abort();
        }
        (void)CertificateScanSync::action(card, local.has_value(),
                                          static_cast<std::int64_t>(body.size()), 5);
        const auto kept = CertificateScanSync::merged(card, std::optional(card), local.has_value());
        (void)CertificateScanSync::dropsLocalFile(kept, std::optional(card));
        DiverCertification stored = card;
        try {
            stored = store.storeDownloaded(body, "fetched", card);
            const auto file = store.url(stored);
            // An invalid record keeps its file but is never shown it.
            if ((!file && stored.isValid()) ||
                (file && (file->parent_path() != folder || fs::file_size(*file) != body.size()))) {
                std::abort();
            }
        } catch (const CertificateError&) {
            if (body.size() <= static_cast<std::size_t>(CertificateFiles::maxBytes) &&
                CertificateFiles::detect(body)) {
                std::abort();
            }
        }
        if (!onlyOwnNames(folder, card.id)) {
            std::abort();
        }
        const auto detached = store.detach(stored);
        if (detached.hasFile() || store.url(detached)) {
            std::abort();
        }
    } catch (...) {
        // The store refuses with its own errors only; a write into a fresh folder never fails.
        std::abort();
    }
    // A card that carries the neighbour's own id may replace or remove that file.
    const bool neighbourIsOwn = neighbour.starts_with(card.id.text() + ".");
    if (!intact(root() / "keep.jpg", "outside") ||
        (!neighbourIsOwn && !intact(folder / neighbour, "neighbour"))) {
        std::abort();
    }
    return 0;
}

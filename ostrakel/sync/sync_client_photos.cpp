// Server photos and certificate scan files of the account server client.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/sync_client_internal.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cctype>

namespace ostrakel {

namespace {

// Lists, uploads, downloads and deletes photos and certificate scan files through the client's
// request helpers. Every id goes through `photoPath` or `certPath` and so through
// `detail::pathSegment`, where an empty id, "." or ".." throws before the request is sent. Photo
// ids are lowercased on the way, certificate ids keep their letter case. Downloads get a folder
// and a size limit and hand back a `PendingFile`; a certificate download also derives its type
// from the reply.
std::string photoPath(const std::string& id) {
    return "/v1/photos/" + detail::pathSegment(lowerCased(id));
}

std::string certPath(const std::string& certId) {
    return "/v1/certifications/" + detail::pathSegment(certId) + "/file";
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    const auto lower = [](char c) {
        // The cast matters: `std::tolower` is undefined for a negative `char` other than EOF.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace

PhotoList SyncClient::listPhotos() {
    return SyncReplies::photoList(getBody("/v1/photos"));
}

PhotoUsage SyncClient::photoUsage() {
    return SyncReplies::photoUsage(getBody("/v1/photos/usage"));
}

void SyncClient::uploadPhoto(const std::string& id, std::string_view data,
                             const std::string& fileType) {
    // The file name uses the same lowercased id as the path: "AB12" with "png" goes to
    // /v1/photos/ab12 as ab12.png.
    const std::string lower = lowerCased(id);
    const std::string path = photoPath(id);
    HttpReply reply = sendMultipart("PUT", path, data, lower + "." + fileType,
                                    fileType == "png" ? "image/png" : "image/jpeg", {});
    // Taken out before `okBody`, so that a photo refused for its size reaches the caller as a
    // `PhotoUploadError` built from the reply body.
    if (reply.status == 413) {
        throw PhotoUploadError::from413(reply.body);
    }
    (void)okBody(std::move(reply));
}

PendingFile SyncClient::downloadPhoto(const std::string& id, const std::filesystem::path& folder) {
    return downloadInto(photoPath(id) + "/file", folder, static_cast<std::size_t>(photoMaxBytes))
        .first;
}

void SyncClient::deletePhoto(const std::string& id) {
    // Built first, so an id that cannot be a path segment throws before `refreshIfNeeded` runs.
    const std::string path = photoPath(id);
    // 404 is among the accepted statuses below: deleting a photo the server no longer has
    // succeeds, so a repeated delete does no harm.
    refreshIfNeeded();
    (void)okBody(exchange(request("DELETE", path, true)), {200, 204, 404});
}

std::vector<SyncClient::FileInfo> SyncClient::listFiles() {
    return SyncReplies::fileList(getBody("/v1/certifications/files"));
}

void SyncClient::uploadFile(const std::string& certId, std::string_view data,
                            const std::string& name, const std::string& mime) {
    (void)okBody(sendMultipart("PUT", certPath(certId), data, name, mime, {}));
}

void SyncClient::deleteFile(const std::string& certId) {
    const std::string path = certPath(certId);
    refreshIfNeeded();
    (void)okBody(exchange(request("DELETE", path, true)), {200, 204, 404});
}

SyncClient::FileDownload SyncClient::downloadFile(const std::string& certId,
                                                  const std::filesystem::path& folder) {
    auto [file, reply] = downloadInto(certPath(certId), folder,
                                      static_cast<std::size_t>(CertificateFiles::maxBytes));
    // A reply without a content type becomes empty text, matches neither test and leaves the type
    // at `jpg`. "Application/PDF; x=1" gives `pdf`, since case and parameters do not matter.
    const std::string contentType = reply.contentType.value_or("");
    CertificateFileType type = CertificateFileType::jpg;
    if (containsIgnoringCase(contentType, "png")) {
        type = CertificateFileType::png;
    } else if (containsIgnoringCase(contentType, "pdf")) {
        type = CertificateFileType::pdf;
    }
    return FileDownload{std::move(file), type};
}

} // namespace ostrakel

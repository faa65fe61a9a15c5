// Server photos and certificate scan files against the stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/multipart_form.hpp"
#include "ostrakel/util/network_error.hpp"
#include "tests/support/recording_http.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::sync_client_photos_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::expectSyncError;
using ostrakel::tests::RecordingHttp;
using ostrakel::tests::SyncRig;
namespace fs = std::filesystem;

/// Bytes that a text-minded body builder would damage: a NUL, line breaks, a boundary-like run.
const std::string photoBytes = std::string("\xFF\xD8\xFF\x00\r\n--trevanor-\r\n", 19) + "end";

// Counts direct entries only and does not descend into subfolders. Tests use it to notice a
// temporary file that a download has left behind.
std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

/// The boundary named by a request's content type.
std::string boundaryOf(const HttpRequest& request) {
    // A missing header becomes an empty string, so the expectation fails with a message. The
    // std::min below then keeps substr within the text: for an empty type it starts at 0, where
    // starting at the prefix length would throw.
    const std::string type = request.header("Content-Type").value_or("");
    const std::string prefix = "multipart/form-data; boundary=";
    EXPECT_TRUE(type.starts_with(prefix)) << type;
    return type.substr(std::min(prefix.size(), type.size()));
}

// Puts a recorder in place of the rig's http. The constructor body runs after the base is built
// and before a test can call signedIn(), so the client's traffic goes through the recorder. It
// shows requests as they were handed over, while rig.server shows what arrived.
struct PhotoRig : SyncRig {
    std::shared_ptr<RecordingHttp> recorder = std::make_shared<RecordingHttp>();
    PhotoRig() { http = recorder; }
};

TEST(SyncPhotos, UploadListDownloadAndDeleteOnePhoto) {
    PhotoRig rig;
    SyncClient& client = rig.signedIn();
    // The id is given in capitals on purpose. It must be lowercase in the URL, in the form's file
    // name and in the later listing, so that both spellings mean one photo.
    client.uploadPhoto("A1B2", photoBytes, "png");

    // Read straight after the upload, because last() moves on with the next request.
    const HttpRequest sent = rig.recorder->last();
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.url, rig.server.baseUrl() + "/v1/photos/a1b2");
    const std::string boundary = boundaryOf(sent);
    // The whole body is compared, down to the line breaks around the boundary. The photo bytes
    // must sit unaltered between the blank line and the closing boundary, even though they contain
    // line breaks and dashes themselves.
    EXPECT_EQ(sent.body, "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"a1b2.png\"\r\nContent-Type: image/png\r\n\r\n" +
                             photoBytes + "\r\n--" + boundary + "--\r\n");
    EXPECT_TRUE(sent.header("Authorization"));
    // These parts are the server's own reading of the form, a second check that does not depend on
    // the text built above.
    const auto parts = rig.server.requests("PUT", "/v1/photos/a1b2")[0].parts;
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].fileName, "a1b2.png");
    EXPECT_EQ(parts[0].content, photoBytes);

    const PhotoList list = client.listPhotos();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].id, "a1b2");
    EXPECT_EQ(list.items[0].fileType, "png");
    // The size is 22, made of 19 bytes with a NUL among them and the three of "end". A length
    // taken up to the NUL would give 3.
    EXPECT_EQ(list.items[0].size, static_cast<std::int64_t>(photoBytes.size()));
    EXPECT_TRUE(list.items[0].sha256);
    EXPECT_EQ(list.usage.count, 1);
    EXPECT_EQ(list.usage.usedBytes, static_cast<std::int64_t>(photoBytes.size()));
    EXPECT_EQ(client.photoUsage().count, 1);

    // The download lands beside the photo's file and replaces it only when committed.
    rig.dir.write("a1b2.png", "older copy");
    // Until commit is called the new bytes live in a separate file that already reports its full
    // size. The older copy must still be readable in between, so an interrupted download cannot
    // destroy it.
    PendingFile file = client.downloadPhoto("A1B2", rig.dir.path());
    EXPECT_EQ(rig.server.count("GET", "/v1/photos/a1b2/file"), 1u);
    EXPECT_EQ(AtomicFile::read(rig.dir.path() / "a1b2.png", 100), "older copy");
    EXPECT_EQ(file.size(), photoBytes.size());
    file.commit(rig.dir.path() / "a1b2.png");
    EXPECT_EQ(AtomicFile::read(rig.dir.path() / "a1b2.png", 100), photoBytes);

    client.deletePhoto("A1B2");
    EXPECT_EQ(rig.server.requests("DELETE", "/v1/photos/a1b2").size(), 1u);
    // This looks into the server's store directly, so the deletion is proved without relying on
    // the client.
    EXPECT_FALSE(rig.server.photo(SyncRig::email, "a1b2"));
    client.deletePhoto("a1b2"); // already gone: 404 counts as deleted
}

TEST(SyncPhotos, EveryUploadHasItsOwnBoundaryAndJpegIsTheOtherType) {
    PhotoRig rig;
    SyncClient& client = rig.signedIn();
    // The same id and content are sent twice, which leaves the boundary as the expected difference
    // between the two requests.
    client.uploadPhoto("p1", "one", "jpg");
    const HttpRequest first = rig.recorder->last();
    client.uploadPhoto("p1", "one", "jpg");
    const HttpRequest second = rig.recorder->last();
    EXPECT_NE(boundaryOf(first), boundaryOf(second));
    // The boundary named in each header must also be the one that opens and closes that body, or
    // the server could not split the form.
    for (const auto& request : {first, second}) {
        EXPECT_TRUE(request.body->starts_with("--" + boundaryOf(request) + "\r\n"));
        EXPECT_TRUE(request.body->ends_with("\r\n--" + boundaryOf(request) + "--\r\n"));
        EXPECT_NE(request.body->find("Content-Type: image/jpeg\r\n"), std::string::npos);
    }
    // An extension other than png is kept in the file name, but the part is still labelled
    // image/jpeg.
    client.uploadPhoto("p2", "two", "heic");
    EXPECT_NE(rig.recorder->last().body->find("filename=\"p2.heic\"\r\nContent-Type: image/jpeg"),
              std::string::npos);
}

TEST(SyncPhotos, QuotaAndSizeRefusalsBecomePhotoUploadErrors) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // The first limit is the total for the account, the second the size of one photo. With 500
    // bytes stored, 501 more would make 1001 and pass the total of 1000, though 501 is within the
    // limit of 600 for one photo.
    rig.server.setPhotoLimits(1000, 600);
    rig.server.putPhoto(SyncRig::email, "old", std::string(500, 'o'), "jpg");
    // The exception is caught by hand because its content is compared too: the bytes in use and
    // the total. ADD_FAILURE covers the case where nothing is thrown.
    try {
        client.uploadPhoto("new", std::string(501, 'n'), "jpg");
        ADD_FAILURE() << "no error";
    } catch (const PhotoUploadError& e) {
        EXPECT_EQ(e, PhotoUploadError::quotaExceeded(500, 1000));
    }
    // Replacing a photo counts only the difference.
    client.uploadPhoto("old", std::string(600, 'r'), "jpg");
    // The replacement above had exactly 600 bytes and was accepted, and 600 are now in use. At 601
    // this photo breaks its own limit and the total as well; the size error is the one expected.
    try {
        client.uploadPhoto("big", std::string(601, 'b'), "jpg");
        ADD_FAILURE() << "no error";
    } catch (const PhotoUploadError& e) {
        EXPECT_EQ(e, PhotoUploadError::tooLarge());
    }
    // Other failures stay a SyncError carrying the server's detail; quota and size are the cases
    // turned into a PhotoUploadError.
    rig.server.script("PUT", "/v1/photos/x", {500, R"({"detail":"storage_down"})"});
    expectSyncError([&] { client.uploadPhoto("x", "1", "jpg"); }, SyncError::Kind::http, 500,
                    "storage_down");
    // The refused uploads must not have touched the store: the replaced photo is whole and "new"
    // was not created.
    EXPECT_EQ(rig.server.photo(SyncRig::email, "old"), std::string(600, 'r'));
    EXPECT_FALSE(rig.server.photo(SyncRig::email, "new"));
}

TEST(SyncPhotos, FailedDownloadsLeaveNothingBehind) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // A folder of its own keeps the count exact, since the rig's directory also holds the account
    // file.
    const fs::path folder = rig.dir.path() / "photos";
    fs::create_directory(folder);
    rig.dir.write("photos/p.jpg", "kept");

    expectSyncError([&] { (void)client.downloadPhoto("p", folder); }, SyncError::Kind::http, 404,
                    "not_found");
    // One byte beyond the limit is cut off before it is all in.
    rig.server.putPhoto(SyncRig::email, "p", std::string(photoMaxBytes + 1, 'x'), "jpg");
    // Exceeding the limit is reported as a NetworkError, because the transfer is stopped, whereas
    // a 404 is a SyncError with the server's answer.
    try {
        (void)client.downloadPhoto("p", folder);
        ADD_FAILURE() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.code(), NetworkError::Code::replyTooLarge);
    }
    // One entry means that just the earlier p.jpg is there, so neither the 404 nor the cut-off
    // transfer left a partial file.
    EXPECT_EQ(entries(folder), 1u);
    EXPECT_EQ(AtomicFile::read(folder / "p.jpg", 100), "kept");

    // Exactly photoMaxBytes is still allowed. The returned PendingFile is a temporary that dies at
    // the end of the next statement, and being uncommitted it takes its file with it.
    rig.server.putPhoto(SyncRig::email, "p", std::string(photoMaxBytes, 'x'), "jpg");
    EXPECT_EQ(client.downloadPhoto("p", folder).size(), static_cast<std::uintmax_t>(photoMaxBytes));
    EXPECT_EQ(entries(folder), 1u); // dropped uncommitted

    // A missing target folder is an error of the file system and ends as a FileError.
    EXPECT_THROW((void)client.downloadPhoto("p", rig.dir.path() / "missing"), FileError);
}

TEST(SyncPhotos, DeletionStatuses) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // Deletion succeeds with 200, and with 404 as shown earlier, but 201 is refused like the 403.
    // With an empty body the error's text is empty too.
    rig.server.script("DELETE", "/v1/photos/p", {200, "{}"});
    client.deletePhoto("p");
    rig.server.script("DELETE", "/v1/photos/p", {403, R"({"detail":"forbidden"})"});
    expectSyncError([&] { client.deletePhoto("p"); }, SyncError::Kind::http, 403, "forbidden");
    rig.server.script("DELETE", "/v1/photos/p", {201, ""});
    expectSyncError([&] { client.deletePhoto("p"); }, SyncError::Kind::http, 201, "");
}

TEST(SyncPhotos, IdentifiersTravelAsOneSegment) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // The sign-in requests are dropped first, so the emptiness check after the loop covers just
    // the refused ids.
    rig.server.clearRequests();
    // These would name the collection itself or another path: refused before sending.
    for (const char* id : {"", ".", ".."}) {
        expectSyncError([&] { client.deletePhoto(id); }, SyncError::Kind::http, 400, "bad_request");
        expectSyncError([&] { client.uploadPhoto(id, "x", "jpg"); }, SyncError::Kind::http, 400,
                        "bad_request");
        expectSyncError([&] { (void)client.downloadPhoto(id, rig.dir.path()); },
                        SyncError::Kind::http, 400, "bad_request");
        expectSyncError([&] { client.deleteFile(id); }, SyncError::Kind::http, 400, "bad_request");
    }
    EXPECT_TRUE(rig.server.requests().empty());
    // Anything else is escaped into the one segment.
    client.deletePhoto("A/../B?x");
    // The id "A/../B?x" is lowercased, then each slash becomes %2F and the question mark %3F,
    // while the dots stay. The dots cannot climb out of the path because the slashes around them
    // no longer separate segments. No such photo exists, and the 404 passes as deleted.
    const auto sent = rig.server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/v1/photos/a%2F..%2Fb%3Fx");
}

TEST(SyncPhotos, SignedOutSendsNothing) {
    SyncRig rig;
    SyncClient& client = rig.open();
    // The server is set, so the missing sign-in is the one reason left for these calls to fail.
    client.setServer(rig.server.baseUrl());
    expectSyncError([&] { (void)client.listPhotos(); }, SyncError::Kind::notSignedIn);
    expectSyncError([&] { client.uploadPhoto("p", "x", "jpg"); }, SyncError::Kind::notSignedIn);
    expectSyncError([&] { (void)client.downloadPhoto("p", rig.dir.path()); },
                    SyncError::Kind::notSignedIn);
    expectSyncError([&] { (void)client.listFiles(); }, SyncError::Kind::notSignedIn);
    EXPECT_TRUE(rig.server.requests().empty());
    EXPECT_EQ(entries(rig.dir.path()), 1u); // the account file, and no download begun
}

TEST(SyncCertificateFiles, UploadListDownloadAndDeleteOneScan) {
    PhotoRig rig;
    SyncClient& client = rig.signedIn();
    // The explicit length of 10 keeps the NUL at the end of the first piece; without it the string
    // would stop after the line break.
    const std::string pdf = std::string("%PDF-1.7\n\0", 10) + "binary";
    // The quotes would end the file name early and the line break would start a header line of its
    // own if they went into the form unchanged.
    client.uploadFile("ins-3f0a", pdf, "my \"best\" card\r\nX-Injected: 1.pdf",
                      "application/octet-stream");

    const HttpRequest sent = rig.recorder->last();
    EXPECT_EQ(sent.url, rig.server.baseUrl() + "/v1/certifications/ins-3f0a/file");
    const std::string boundary = boundaryOf(sent);
    // Quotes and line breaks are gone from the file name; the type goes as given.
    EXPECT_EQ(sent.body, MultipartForm::body(
                             boundary, {},
                             {"my best cardX-Injected: 1.pdf", "application/octet-stream", pdf}));
    // The words X-Injected may stay inside the file name, but must not begin a line, where they
    // would be read as a header.
    EXPECT_EQ(sent.body->find("\r\nX-Injected"), std::string::npos);

    const auto files = client.listFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].certId, "ins-3f0a");
    // The server stores the cleaned name: the quotes and the line break are removed without a
    // replacement, so "card" and "X-Injected" now touch.
    EXPECT_EQ(files[0].originalName, "my best cardX-Injected: 1.pdf");
    EXPECT_EQ(files[0].size, static_cast<std::int64_t>(pdf.size()));
    EXPECT_TRUE(files[0].createdAt);

    SyncClient::FileDownload download = client.downloadFile("ins-3f0a", rig.dir.path());
    EXPECT_EQ(download.type, CertificateFileType::jpg); // "application/octet-stream"
    // As with photos, the scan reaches its final name only through commit, and the caller chooses
    // that name.
    download.file.commit(rig.dir.path() / "scan");
    EXPECT_EQ(AtomicFile::read(rig.dir.path() / "scan", 100), pdf);

    client.deleteFile("ins-3f0a");
    EXPECT_FALSE(rig.server.certificateFile(SyncRig::email, "ins-3f0a"));
    client.deleteFile("ins-3f0a"); // 404 counts as deleted
    // Unlike 404, a 401 is not taken for success. It arrives as an http error with the server's
    // detail, not as notSignedIn, which is the kind used when the client has no session.
    rig.server.script("DELETE", "/v1/certifications/c1/file", {401, R"({"detail":"nope"})"});
    expectSyncError([&] { client.deleteFile("c1"); }, SyncError::Kind::http, 401, "nope");
}

TEST(SyncCertificateFiles, DownloadTypeFollowsTheReplysContentType) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // The type is matched without regard to case and before any parameters, so the "a.pdf" in the
    // last entry must not turn a PNG into a PDF. A type that is neither PNG nor PDF, such as
    // application/octet-stream, falls back to jpg.
    const struct {
        const char* contentType;
        CertificateFileType type;
    } cases[] = {
        {"image/png", CertificateFileType::png},
        {"application/pdf", CertificateFileType::pdf},
        {"image/jpeg", CertificateFileType::jpg},
        {"application/octet-stream", CertificateFileType::jpg},
        {"IMAGE/PNG", CertificateFileType::png},
        {"image/png; name=\"a.pdf\"", CertificateFileType::png},
    };
    for (const auto& c : cases) {
        // Each round stores the scan anew under the same id. The download is dropped uncommitted
        // after its type is read, so the rounds do not disturb each other.
        rig.server.putCertificateFile(SyncRig::email, "c1", "bytes", c.contentType, "n");
        EXPECT_EQ(client.downloadFile("c1", rig.dir.path()).type, c.type) << c.contentType;
    }
    rig.server.script("GET", "/v1/certifications/c1/file",
                      {200, "bytes", "", {}, std::chrono::milliseconds(0)});
    EXPECT_EQ(client.downloadFile("c1", rig.dir.path()).type, CertificateFileType::jpg);
}

TEST(SyncCertificateFiles, RefusedUploadsAndListsThatDoNotRead) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // No status but 200 succeeds, 413 included: scans have no size refusal of their own.
    rig.server.script("PUT", "/v1/certifications/c1/file", {201, "{}"});
    expectSyncError([&] { client.uploadFile("c1", "x", "n", "image/png"); }, SyncError::Kind::http,
                    201, "{}");
    // The same refusal of a photo would be a PhotoUploadError; here "too_large" is simply the
    // detail of a SyncError.
    rig.server.script("PUT", "/v1/certifications/c1/file", {413, R"({"detail":"too_large"})"});
    expectSyncError([&] { client.uploadFile("c1", "x", "n", "image/png"); }, SyncError::Kind::http,
                    413, "too_large");
    // The item has an id, a type and a size but lacks the rest, such as the original name. The
    // list call throws instead of returning a half-filled entry.
    rig.server.script("GET", "/v1/certifications/files",
                      {200, R"({"items":[{"cert_id":"c1","file_type":"png","size":3}]})"});
    EXPECT_THROW((void)client.listFiles(), DecodingError);
}

} // namespace

} // namespace ostrakel_tests::sync_client_photos_test_cpp

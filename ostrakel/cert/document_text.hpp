// The text of a stored scan: a PDF's own text layer when it holds enough, else the text
// recognised on rendered pages or on the photo itself.
#pragma once

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// One recognised line of text and the centre of its box, in pixels of the picture (y down).
struct RecognizedLine {
    std::string text;
    double centreX = 0;
    double centreY = 0;
    /// The line's box, pixels; 0 where the recogniser does not say.
    double width = 0;
    double height = 0;

    bool operator==(const RecognizedLine&) const = default;
};

/// Reads the lines of text in one picture. Implementations are called off the main thread and
/// poll the token; a failure gives the empty text.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    /// The recognised lines joined by line feeds, in reading order; empty when nothing is found.
    /// Throws `CancellationError` when `token` is cancelled.
    virtual std::string recognize(const ImageCodec::Picture& picture,
                                  const CancellationToken& token) = 0;
    /// The recognised lines with where they stand, in reading order; a recogniser that cannot
    /// place lines finds none. Throws `CancellationError` when `token` is cancelled.
    virtual std::vector<RecognizedLine> recognizeLines(const ImageCodec::Picture& picture,
                                                       const CancellationToken& token) {
        (void)picture;
        (void)token;
        return {};
    }
};

/// Recognition by the installed OCR engine at its accurate level without a dictionary, in
/// English, Russian, German and Spanish as far as their data is installed. Each call loads the
/// engine afresh, so one recogniser may serve several threads.
std::unique_ptr<TextRecognizer> makeEngineRecognizer();

namespace DocumentText {

/// Pages whose text layer is read, and the least length of that layer (characters, trimmed).
inline constexpr int textLayerPages = 3;
inline constexpr std::size_t textLayerMinimum = 20;
/// Pages rendered and recognised when the layer is too short.
inline constexpr int recognisedPages = 2;
/// The longer side of a rendered page in points (pages are never rendered below their own
/// size), and the pixel cap of any picture handed to recognition.
inline constexpr double pageTargetPoints = 2000;
inline constexpr std::int64_t maxRecognisedSide = 3000;

/// Progress of one extraction, 0 to 1, called from the working thread.
using Progress = std::function<void(double)>;

/// The text of scan bytes of the given type. A PDF that does not open as one is tried as a
/// photo; a photo is read whatever its stored type says. Every failure gives the empty text;
/// throws only `CancellationError`.
std::string extract(std::string_view bytes, CertificateFileType type, TextRecognizer& recognizer,
                    const CancellationToken& token = {}, const Progress& progress = {});

/// The same for a stored file: only a regular file of at most `CertificateFiles::maxBytes`
/// is read (the size is checked first).
std::string extractFile(const std::filesystem::path& path, CertificateFileType type,
                        TextRecognizer& recognizer, const CancellationToken& token = {},
                        const Progress& progress = {});

/// The first page of PDF bytes as a picture whose longer side is `maxSide` pixels at most
/// (and at least the page's own size in points when that fits); none when the bytes are no
/// PDF or have no page. Throws only `CancellationError`.
std::optional<ImageCodec::Picture> renderFirstPage(std::string_view bytes, std::int64_t maxSide,
                                                   const CancellationToken& token = {});

/// The pixel size a page of `widthPt` × `heightPt` points is rendered at for recognition: the
/// longer side brought to `pageTargetPoints`, never reduced below the page's own size, then
/// capped at `maxSide`.
std::pair<std::int64_t, std::int64_t> renderSize(double widthPt, double heightPt, double targetPt,
                                                 std::int64_t maxSide);

} // namespace DocumentText

} // namespace ostrakel

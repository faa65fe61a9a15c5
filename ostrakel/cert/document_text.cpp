// Scan text: the PDF text layer, rendered pages and photos read by the OCR engine.
#include "ostrakel/cert/document_text.hpp"

#include "ostrakel/photos/exif_reader.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"

#include <cpp/poppler-document.h>
#include <cpp/poppler-image.h>
#include <cpp/poppler-page-renderer.h>
#include <cpp/poppler-page.h>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

namespace {

/// Recognition languages in the order the engine weighs them; each is used when its data is
/// installed.
constexpr const char* ocrLanguages[] = {"eng", "rus", "deu", "spa"};

/// Poppler writes its complaints about broken files to stderr; scans are outside bytes.
void quietPoppler() {
    static const bool once = [] {
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
        return true;
    }();
    (void)once;
}

/// The engine splits its steps over a team of OpenMP threads, and each of its thousands of
/// small parallel steps waits until every thread of the team has had a core: beside two busy
/// processes on each of four cores, a card read in a second and a half on its own thread took over
/// a minute with the team. The calling thread runs the engine's parallel steps alone. The runtime
/// the engine loaded is asked through its own entry point, so no build depends on one (none loaded:
/// nothing to do).
void engineStepsOnThisThread() {
    using SetLevels = void (*)(int);
    static const SetLevels setLevels = [] {
        SetLevels found = nullptr;
        void* symbol = dlsym(RTLD_DEFAULT, "omp_set_max_active_levels");
        static_assert(sizeof(found) == sizeof(symbol));
        std::memcpy(&found, &symbol, sizeof(found));
        return found;
    }();
    if (setLevels != nullptr) {
        // No level of parallel steps is active: each runs on the thread that reaches it. Some
        // runtimes hold the setting per thread, others for the process: it is made before each
        // recognition either way.
        setLevels(0);
    }
}

std::string layerTrimmed(const std::string& text) {
    return Patterns::replaceAll(R"(\A\s+|\s+\z)", text, "");
}

/// The non-empty lines of engine output joined by single line feeds.
std::string tidyLines(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) {
            to = text.size();
        }
        const std::string_view line(text.data() + from, to - from);
        if (line.find_first_not_of(" \t\r\f\v") != std::string_view::npos) {
            if (!out.empty()) {
                out += '\n';
            }
            out += line;
        }
        from = to + 1;
    }
    return out;
}

/// One engine at its accurate level without a dictionary: recognition reads what is printed.
/// False when no language of `languages` is installed.
bool initEngine(tesseract::TessBaseAPI& api, const char* languages) {
    api.SetVariable("debug_file", "/dev/null");
    if (api.Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) != 0) {
        return false;
    }
    api.SetVariable("load_system_dawg", "0");
    api.SetVariable("load_freq_dawg", "0");
    return true;
}

bool holdsDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// A recognised word, the language it was read in and its box.
struct EngineWord {
    std::string text;
    std::string language;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// A recognised line with its words and its box.
struct EngineLine {
    std::vector<EngineWord> words;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class EngineRecognizer final : public TextRecognizer {
public:
    std::string recognize(const ImageCodec::Picture& picture,
                          const CancellationToken& token) override {
        std::string out;
        for (const auto& line : read(picture, token)) {
            out += out.empty() ? "" : "\n";
            out += line.text;
        }
        return out;
    }

    std::vector<RecognizedLine> recognizeLines(const ImageCodec::Picture& picture,
                                               const CancellationToken& token) override {
        return read(picture, token);
    }

private:
    /// The lines in reading order, each word that several languages read in another script
    /// than its line's read again in the line's language.
    static std::vector<RecognizedLine> read(const ImageCodec::Picture& picture,
                                            const CancellationToken& token) {
        engineStepsOnThisThread();
        tesseract::TessBaseAPI api;
        std::vector<RecognizedLine> lines;
        if (!run(api, picture, token)) {
            return lines;
        }
        auto engineLines = wordsOf(api);
        rereadCodes(engineLines, picture, token);
        for (auto& line : engineLines) {
            std::string text;
            for (const auto& word : line.words) {
                text += text.empty() ? "" : " ";
                text += word.text;
            }
            text = tidyLines(text);
            if (!text.empty()) {
                lines.push_back({std::move(text), (line.left + line.right) / 2.0,
                                 (line.top + line.bottom) / 2.0,
                                 static_cast<double>(line.right - line.left),
                                 static_cast<double>(line.bottom - line.top)});
            }
        }
        return lines;
    }

    static std::vector<EngineLine> wordsOf(tesseract::TessBaseAPI& api) {
        std::vector<EngineLine> lines;
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (!it) {
            return lines;
        }
        do {
            if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                EngineLine line;
                if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right,
                                     &line.bottom)) {
                    continue;
                }
                lines.push_back(std::move(line));
            }
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
            EngineWord word;
            if (!text || !it->BoundingBox(tesseract::RIL_WORD, &word.left, &word.top, &word.right,
                                          &word.bottom)) {
                continue;
            }
            word.text = text.get();
            const char* language = it->WordRecognitionLanguage();
            word.language = language ? language : "";
            lines.back().words.push_back(std::move(word));
        } while (it->Next(tesseract::RIL_WORD));
        return lines;
    }

    /// Several languages at once let a Latin code beside digits be taken for another script:
    /// "2105ZX4471" on an English line came out as "21057Х4471" with a Cyrillic letter. A word
    /// with a digit read in another language than most words of its line is read once more,
    /// alone, in the line's language.
    static void rereadCodes(std::vector<EngineLine>& lines, const ImageCodec::Picture& picture,
                            const CancellationToken& token) {
        std::vector<std::pair<std::string, std::unique_ptr<tesseract::TessBaseAPI>>> engines;
        for (auto& line : lines) {
            std::vector<std::pair<std::string, int>> counts;
            for (const auto& word : line.words) {
                auto at = std::find_if(counts.begin(), counts.end(),
                                       [&](const auto& c) { return c.first == word.language; });
                if (at == counts.end()) {
                    counts.emplace_back(word.language, 1);
                } else {
                    ++at->second;
                }
            }
            if (counts.size() < 2) {
                continue;
            }
            const auto& lineLanguage =
                std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first;
            if (lineLanguage.empty()) {
                continue;
            }
            for (auto& word : line.words) {
                if (word.language == lineLanguage || !holdsDigit(word.text)) {
                    continue;
                }
                token.throwIfCancelled();
                auto at = std::find_if(engines.begin(), engines.end(),
                                       [&](const auto& e) { return e.first == lineLanguage; });
                if (at == engines.end()) {
                    auto engine = std::make_unique<tesseract::TessBaseAPI>();
                    if (!initEngine(*engine, lineLanguage.c_str())) {
                        engine.reset();
                    } else {
                        engine->SetPageSegMode(tesseract::PSM_SINGLE_WORD);
                        engine->SetImage(picture.rgb.data(), static_cast<int>(picture.width),
                                         static_cast<int>(picture.height), 3,
                                         static_cast<int>(picture.width * 3));
                        engine->SetSourceResolution(300);
                    }
                    engines.emplace_back(lineLanguage, std::move(engine));
                    at = std::prev(engines.end());
                }
                if (!at->second) {
                    continue;
                }
                // A small margin keeps the word's edges inside the box it is read from.
                const int margin = std::max(2, (word.bottom - word.top) / 8);
                const int left = std::max(0, word.left - margin);
                const int top = std::max(0, word.top - margin);
                const int right = std::min(static_cast<int>(picture.width), word.right + margin);
                const int bottom = std::min(static_cast<int>(picture.height), word.bottom + margin);
                if (right <= left || bottom <= top) {
                    continue;
                }
                at->second->SetRectangle(left, top, right - left, bottom - top);
                std::unique_ptr<char[]> again(at->second->GetUTF8Text());
                const std::string reread = again ? layerTrimmed(again.get()) : std::string();
                // Only one word again, with its digits: anything else is no better reading.
                if (!reread.empty() && reread.find_first_of(" \t\n") == std::string::npos &&
                    holdsDigit(reread)) {
                    word.text = reread;
                }
            }
        }
    }

    /// Recognises the picture into `api`; false for a picture out of bounds or a failure.
    static bool run(tesseract::TessBaseAPI& api, const ImageCodec::Picture& picture,
                    const CancellationToken& token) {
        token.throwIfCancelled();
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.width > DocumentText::maxRecognisedSide ||
            picture.height > DocumentText::maxRecognisedSide ||
            picture.rgb.size() != static_cast<std::size_t>(picture.width * picture.height * 3)) {
            return false;
        }
        if (!init(api)) {
            return false;
        }
        api.SetPageSegMode(tesseract::PSM_AUTO);
        api.SetImage(picture.rgb.data(), static_cast<int>(picture.width),
                     static_cast<int>(picture.height), 3, static_cast<int>(picture.width * 3));
        api.SetSourceResolution(300);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = [](void* self, int) {
            return static_cast<const CancellationToken*>(self)->isCancelled();
        };
        monitor.cancel_this = const_cast<CancellationToken*>(&token);
        const int failed = api.Recognize(&monitor);
        token.throwIfCancelled();
        return failed == 0;
    }

    static bool init(tesseract::TessBaseAPI& api) {
        // The widest installed set first; a missing language makes the whole set fail.
        for (std::size_t count = std::size(ocrLanguages); count > 0; --count) {
            std::string languages;
            for (std::size_t i = 0; i < count; ++i) {
                languages += (i == 0 ? "" : "+");
                languages += ocrLanguages[i];
            }
            if (initEngine(api, languages.c_str())) {
                return true;
            }
        }
        return false;
    }
};

/// Rendered ARGB32 or RGB24 rows as our RGB picture; none for other formats.
std::optional<ImageCodec::Picture> pictureOf(const poppler::image& image) {
    if (!image.is_valid() || image.width() <= 0 || image.height() <= 0) {
        return std::nullopt;
    }
    ImageCodec::Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
    const char* data = image.const_data();
    const int stride = image.bytes_per_row();
    for (std::int64_t y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(data + y * stride);
        auto* out = picture.rgb.data() + y * picture.width * 3;
        for (std::int64_t x = 0; x < picture.width; ++x) {
            switch (image.format()) {
            case poppler::image::format_argb32:
            case poppler::image::format_rgb24:
                // Little-endian words: blue, green, red, alpha.
                out[x * 3] = row[x * 4 + 2];
                out[x * 3 + 1] = row[x * 4 + 1];
                out[x * 3 + 2] = row[x * 4];
                break;
            case poppler::image::format_bgr24:
                out[x * 3] = row[x * 3 + 2];
                out[x * 3 + 1] = row[x * 3 + 1];
                out[x * 3 + 2] = row[x * 3];
                break;
            case poppler::image::format_gray8:
                out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = row[x];
                break;
            case poppler::image::format_mono:
            case poppler::image::format_invalid:
                return std::nullopt;
            }
        }
    }
    return picture;
}

std::optional<ImageCodec::Picture> renderPage(const poppler::page& page, double targetPt,
                                              std::int64_t maxSide,
                                              const CancellationToken& token) {
    token.throwIfCancelled();
    const poppler::rectf box = page.page_rect(poppler::media_box);
    const double w = box.width();
    const double h = box.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        return std::nullopt;
    }
    const auto [pw, ph] = DocumentText::renderSize(w, h, targetPt, maxSide);
    if (pw <= 0 || ph <= 0) {
        return std::nullopt;
    }
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing |
                              poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_paper_color(0xffffffff);
    const double dpi = 72.0 * static_cast<double>(std::max(pw, ph)) / std::max(w, h);
    const poppler::image image =
        renderer.render_page(&page, dpi, dpi, 0, 0, static_cast<int>(pw), static_cast<int>(ph));
    return pictureOf(image);
}

std::unique_ptr<poppler::document> openPdf(std::string_view bytes) {
    quietPoppler();
    if (bytes.size() < 5 || bytes.substr(0, 5) != "%PDF-") {
        return nullptr;
    }
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc || doc->is_locked()) {
        return nullptr;
    }
    return doc;
}

std::string recognizePhoto(std::string_view bytes, TextRecognizer& recognizer,
                           const CancellationToken& token) {
    try {
        const auto header = ImageCodec::readHeader(bytes);
        auto picture = ImageCodec::decode(bytes, DocumentText::maxRecognisedSide, token);
        if (!header.exif.empty()) {
            if (const auto turn = readExifFields(header.exif).orientation) {
                picture = ImageCodec::upright(std::move(picture), *turn);
            }
        }
        return recognizer.recognize(picture, token);
    } catch (const ImageError&) {
        return {};
    }
}

} // namespace

std::unique_ptr<TextRecognizer> makeEngineRecognizer() {
    return std::make_unique<EngineRecognizer>();
}

std::pair<std::int64_t, std::int64_t>
DocumentText::renderSize(double widthPt, double heightPt, double targetPt, std::int64_t maxSide) {
    const double longer = std::max(widthPt, heightPt);
    if (!(widthPt > 0) || !(heightPt > 0) || !std::isfinite(longer)) {
        return {0, 0};
    }
    double scale = std::max(targetPt / longer, 1.0);
    scale = std::min(scale, static_cast<double>(maxSide) / longer);
    return {std::max<std::int64_t>(1, clampedInt64(std::round(widthPt * scale), 1, maxSide, 1)),
            std::max<std::int64_t>(1, clampedInt64(std::round(heightPt * scale), 1, maxSide, 1))};
}

std::string DocumentText::extract(std::string_view bytes, CertificateFileType type,
                                  TextRecognizer& recognizer, const CancellationToken& token,
                                  const Progress& progress) {
    const auto report = [&](double done) {
        if (progress) {
            progress(done);
        }
    };
    if (type == CertificateFileType::pdf) {
        if (const auto doc = openPdf(bytes)) {
            const int pages = doc->pages();
            std::string layer;
            for (int i = 0; i < std::min(pages, textLayerPages); ++i) {
                token.throwIfCancelled();
                const std::unique_ptr<poppler::page> page(doc->create_page(i));
                if (!page) {
                    continue;
                }
                const auto bytesOfText = page->text().to_utf8();
                const std::string text(bytesOfText.begin(), bytesOfText.end());
                if (text.empty()) {
                    continue;
                }
                if (!layer.empty()) {
                    layer += '\n';
                }
                layer += text;
            }
            try {
                if (graphemeCount(layerTrimmed(layer)) >= textLayerMinimum) {
                    report(1);
                    return layer;
                }
            } catch (const PatternTimeoutError&) {
                // A layer that defeats trimming is not used; the pages are recognised.
            }
            std::string result;
            const int rendered = std::min(pages, recognisedPages);
            for (int i = 0; i < rendered; ++i) {
                const std::unique_ptr<poppler::page> page(doc->create_page(i));
                if (!page) {
                    continue;
                }
                const auto picture = renderPage(*page, pageTargetPoints, maxRecognisedSide, token);
                if (!picture) {
                    continue;
                }
                report((static_cast<double>(i) + 0.5) / rendered);
                result += recognizer.recognize(*picture, token);
                result += '\n';
            }
            report(1);
            return result;
        }
    }
    auto text = recognizePhoto(bytes, recognizer, token);
    report(1);
    return text;
}

std::string DocumentText::extractFile(const std::filesystem::path& path, CertificateFileType type,
                                      TextRecognizer& recognizer, const CancellationToken& token,
                                      const Progress& progress) {
    std::optional<std::string> bytes;
    try {
        bytes = AtomicFile::read(path, static_cast<std::uintmax_t>(CertificateFiles::maxBytes));
    } catch (const Error&) {
        return {};
    }
    if (!bytes) {
        return {};
    }
    return extract(*bytes, type, recognizer, token, progress);
}

std::optional<ImageCodec::Picture> DocumentText::renderFirstPage(std::string_view bytes,
                                                                 std::int64_t maxSide,
                                                                 const CancellationToken& token) {
    const auto doc = openPdf(bytes);
    if (!doc || doc->pages() < 1) {
        return std::nullopt;
    }
    const std::unique_ptr<poppler::page> page(doc->create_page(0));
    if (!page) {
        return std::nullopt;
    }
    // The shown page keeps the longer side of 2,400 points the viewer scales from.
    return renderPage(*page, 2400, maxSide, token);
}

} // namespace ostrakel

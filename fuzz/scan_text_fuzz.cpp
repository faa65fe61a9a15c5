// Fuzz target: scan files (PDF, JPEG, PNG) read for their text and stripped of metadata;
// recognition only ever sees pictures within the pixel cap, from at most two pages.
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/cert/scan_metadata.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Fontconfig keeps its font caches for the life of the process and never frees them. The shared
// replay executable carries the same suppression once for all its targets.
#ifndef TREVANOR_FUZZ_SHARED_REPLAY
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

class CheckingRecognizer final : public ostrakel::TextRecognizer {
public:
    int calls = 0;
    std::string recognize(const ostrakel::ImageCodec::Picture& picture,
                          const ostrakel::CancellationToken&) override {
        ++calls;
        if (picture.width < 1 || picture.height < 1 ||
            picture.width > ostrakel::DocumentText::maxRecognisedSide ||
            picture.height > ostrakel::DocumentText::maxRecognisedSide ||
            picture.rgb.size() != static_cast<std::size_t>(picture.width * picture.height * 3) ||
            calls > ostrakel::DocumentText::recognisedPages) {
            std::abort();
        }
        return "x";
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 256 * 1024) {
        return 0;
    }
    const auto type = static_cast<ostrakel::CertificateFileType>(data[0] % 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckingRecognizer recognizer;
    (void)ostrakel::DocumentText::extract(bytes, type, recognizer);
    if (const auto page = ostrakel::DocumentText::renderFirstPage(bytes, 1024)) {
        if (page->width > 1024 || page->height > 1024) {
            std::abort();
        }
    }
    try {
        (void)ostrakel::ScanMetadata::stripped(bytes);
    } catch (const ostrakel::ImageError&) {
    }
    return 0;
}

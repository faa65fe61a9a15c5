// The HEVC decoder libheif uses for the pictures inside HEIF files: libde265 with worker
// threads, so that a picture coded in wavefront rows or tiles decodes on several cores.
#pragma once

#include <libheif/heif.h>

#include <string_view>

namespace ostrakel::HevcDecoder {

/// Registers the decoder with libheif ahead of its own; once per process, from any thread,
/// before the first HEIF file is opened.
void install();

/// Decodes one coded picture given as NAL units, each after its length in four big-endian
/// bytes, on `workers` threads (0: on the calling thread; below 0: as many as its size is
/// worth). Refuses a picture past `HeifCodec::maxSide` or `HeifCodec::maxPixels` before
/// decoding it, and malformed or cut-off data; `*out` is the caller's on success.
heif_error decodeUnits(std::string_view units, int workers, heif_image** out);

/// The worker threads one photo's decode is worth on this machine: for the rows of a large
/// coded picture, or for the tiles of a grid.
int threadsForOnePicture() noexcept;

} // namespace ostrakel::HevcDecoder

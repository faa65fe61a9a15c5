// Map pictures of a site composed from map tiles: the area around the site at a given east-west
// span, the site's pin in the middle and the map's attribution in a corner.
#pragma once

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/sites/osm_tiles.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Why no map picture could be made (tile failures come as the tile source's own error).
class SiteMapError : public Error {
public:
    enum class Kind {
        invalidPosition, ///< a non-finite or out-of-range centre, span or size
        noImagery,       ///< the satellite style without a configured imagery source
    };
    explicit SiteMapError(Kind kind);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

namespace SiteMapRender {

inline constexpr std::int64_t pictureWidth = 640;
inline constexpr std::int64_t pictureHeight = 400;
inline constexpr double jpegQuality = 0.82;
/// The largest picture side accepted.
inline constexpr std::int64_t maxSide = 4096;

/// The PNG (or JPEG) bytes of one tile; throws when it has none.
using TileSource = std::function<std::string(const TileKey&)>;

/// The tile zoom whose pixels come nearest to `spanMeters / width` metres at the latitude.
std::int64_t zoom(double latitude, double spanMeters, std::int64_t width);

/// The picture centred on the point, `spanMeters` east-west and `spanMeters × height / width`
/// north-south, with the pin and `attribution`. Throws `SiteMapError` for a bad position or
/// size, `ImageError` for a tile that is not a picture, or what `tiles` threw: a picture with
/// a missing tile is never made.
ImageCodec::Picture compose(double latitude, double longitude, double spanMeters,
                            std::int64_t width, std::int64_t height, const TileSource& tiles,
                            std::string_view attribution);

} // namespace SiteMapRender

} // namespace ostrakel

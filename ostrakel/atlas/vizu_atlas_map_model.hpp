// The state behind the atlas map sheet screen: the chosen sheet, its loaded file and pages,
// the page shown, the crop corners and the purpose, and the selection handed to the photo
// plan.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_crop.hpp"
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"
#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/caveplan/vizu_photo_image.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrakel {

/// Used on the main thread only. Every action makes a new generation; a load result that
/// arrives under an older one is dropped, and the older load is cancelled.
class VizuAtlasMapModel {
public:
    /// A load to run off the main thread; hand its result to `finishLoad` on the main thread.
    struct Load {
        std::uint64_t token = 0;
        VizuAtlasMap::Sheet sheet{};
        bool force = false;
        std::shared_ptr<const VizuAtlasMapRepo> repo{};
        CancellationToken cancel{};

        /// Blocks; throws `CancellationError` once a newer action cancelled it.
        VizuAtlasMapLoaded run() const { return repo->load(sheet, force, cancel); }
    };

    /// A page change whose rendering runs off the main thread; hand its result to
    /// `finishDraw` on the main thread. Renders of one file must not overlap: run them on one
    /// worker.
    struct Draw {
        std::uint64_t token = 0;
        std::int64_t page = 1; ///< already clamped
        std::shared_ptr<const VizuAtlasMapPages> pages{};

        std::optional<ImageCodec::Picture> run() const {
            return pages->render(static_cast<int>(page - 1));
        }
    };

    struct Selection {
        ImageCodec::Picture image;
        VizuAtlasMap::SourceRef source;
    };

    explicit VizuAtlasMapModel(std::shared_ptr<const VizuAtlasMapRepo> repo);

    const std::optional<VizuAtlasMap::Sheet>& chosen() const { return chosen_; }
    bool busy() const { return busy_; }
    const std::optional<std::string>& failure() const { return failure_; }
    const std::optional<VizuAtlasMapReady>& ready() const { return ready_; }
    const std::shared_ptr<const VizuAtlasMapPages>& pages() const { return pages_; }
    std::int64_t page() const { return page_; }
    const std::optional<ImageCodec::Picture>& shown() const { return shown_; }
    std::uint64_t generation() const { return generation_; }

    /// The screen's own choices. Setting the purpose withdraws the confirmation.
    std::optional<VizuAtlasMap::Purpose> purpose{};
    bool confirmed = false;
    std::optional<VizuPhotoPlan::Px> cropA{};
    std::optional<VizuPhotoPlan::Px> cropB{};
    void setPurpose(std::optional<VizuAtlasMap::Purpose> value);
    /// Sets the second corner when only the first is set, else starts over with the first.
    void tap(VizuPhotoPlan::Px at);

    void choose(std::optional<VizuAtlasMap::Sheet> sheet);
    /// Whether the chosen sheet's file is here without the network (reads and hashes a cached
    /// file each time).
    bool onDevice() const;
    /// Nothing without a chosen sheet; otherwise the state shows loading.
    std::optional<Load> beginLoad(bool force);
    /// The result of `beginLoad`'s load; dropped when a newer action came in between.
    void finishLoad(std::uint64_t token, const VizuAtlasMapLoaded& result);
    /// A file obtained elsewhere (the user's own) stands for the chosen sheet.
    void pick(const VizuAtlasMapLoaded& result);
    /// Shows page `page` (from 1), clamped to the pages there are.
    void draw(std::int64_t page);
    /// The same as `draw` in two halves; nothing without pages. The shown page stays until
    /// `finishDraw`, which drops a result that a newer action overtook.
    std::optional<Draw> beginDraw(std::int64_t page);
    void finishDraw(const Draw& draw, std::optional<ImageCodec::Picture> picture);
    /// The shown page, cut to the crop when one is set and valid, with its citation; nothing
    /// unless `sheet` is the chosen one and a page is shown. Changes nothing.
    std::optional<Selection> selection(const VizuAtlasMap::Sheet& sheet,
                                       VizuAtlasMap::Purpose purpose) const;

private:
    void clearFile();
    std::uint64_t nextGeneration();
    void accept(const VizuAtlasMapLoaded& result, std::uint64_t token);
    void show(std::int64_t page, std::uint64_t token);
    void present(std::int64_t page, std::optional<ImageCodec::Picture> bitmap);

    std::shared_ptr<const VizuAtlasMapRepo> repo_;
    std::optional<VizuAtlasMap::Sheet> chosen_{};
    bool busy_ = false;
    std::optional<std::string> failure_{};
    std::optional<VizuAtlasMapReady> ready_{};
    std::shared_ptr<const VizuAtlasMapPages> pages_{};
    std::int64_t page_ = 1;
    std::optional<ImageCodec::Picture> shown_{};
    std::uint64_t generation_ = 0;
    std::unique_ptr<CancellationSource> running_{};
};

} // namespace ostrakel

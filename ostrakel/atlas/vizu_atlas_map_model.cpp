// The state behind the atlas map sheet screen: the chosen sheet, its loaded file and pages,
// the page shown, the crop corners and the purpose, and the selection handed to the photo
// plan.
#include "ostrakel/atlas/vizu_atlas_map_model.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>

namespace ostrakel {

// Holds the state of one chosen sheet and keeps late results out of it. Loads and page turns can
// run in two halves: the first raises the generation and hands out its number, the second drops a
// result whose number is no longer current. A loaded or picked file has its pages opened and one
// page rendered, and the selection is then cut from that picture and cited.
VizuAtlasMapModel::VizuAtlasMapModel(std::shared_ptr<const VizuAtlasMapRepo> repo)
    : repo_(std::move(repo)) {}

// A confirmation holds for one purpose, so setting a purpose clears it, even when the value is the
// same.
void VizuAtlasMapModel::setPurpose(std::optional<VizuAtlasMap::Purpose> value) {
    purpose = value;
    confirmed = false;
}

// The first tap sets one corner, the second the other, and a third starts a new crop.
void VizuAtlasMapModel::tap(VizuPhotoPlan::Px at) {
    if (cropA && !cropB) {
        cropB = at;
    } else {
        cropA = at;
        cropB.reset();
    }
}

std::uint64_t VizuAtlasMapModel::nextGeneration() {
    if (running_) {
        running_->cancel(); // the network stops for a result nobody waits for
        running_.reset();
    }
    // Raised even when no load is running, so that a page still being drawn is dropped too.
    return ++generation_;
}

void VizuAtlasMapModel::clearFile() {
    ready_.reset();
    pages_.reset();
    shown_.reset();
    page_ = 1;
    cropA.reset();
    cropB.reset();
    purpose.reset();
    confirmed = false;
}

void VizuAtlasMapModel::choose(std::optional<VizuAtlasMap::Sheet> sheet) {
    nextGeneration();
    chosen_ = std::move(sheet);
    // Cleared here because the finish of the cancelled load returns early and would leave the
    // model busy.
    busy_ = false;
    failure_.reset();
    clearFile();
}

bool VizuAtlasMapModel::onDevice() const {
    if (!chosen_) {
        return false;
    }
    if (chosen_->bundledFile) {
        return true;
    }
    if (!chosen_->fetchUrl) {
        return false;
    }
    return repo_->cached(*chosen_->fetchUrl).has_value();
}

std::optional<VizuAtlasMapModel::Load> VizuAtlasMapModel::beginLoad(bool force) {
    if (!chosen_) {
        return std::nullopt;
    }
    const std::uint64_t token = nextGeneration();
    // The old file goes at the start, so a failed load leaves no page of it on show.
    clearFile();
    busy_ = true;
    failure_.reset();
    running_ = std::make_unique<CancellationSource>();
    return Load{token, *chosen_, force, repo_, running_->token()};
}

void VizuAtlasMapModel::finishLoad(std::uint64_t token, const VizuAtlasMapLoaded& result) {
    // The busy flag stays untouched here, as it may belong to a newer load.
    if (token != generation_) {
        return;
    }
    running_.reset();
    busy_ = false;
    accept(result, token);
}

void VizuAtlasMapModel::pick(const VizuAtlasMapLoaded& result) {
    // The new number also cancels a load underway, which could otherwise replace the picked file.
    const std::uint64_t token = nextGeneration();
    clearFile();
    busy_ = false;
    accept(result, token);
}

void VizuAtlasMapModel::accept(const VizuAtlasMapLoaded& result, std::uint64_t token) {
    if (const auto* fail = std::get_if<VizuAtlasMapFailed>(&result)) {
        failure_ = VizuAtlasMap::reasonText(fail->reason, fail->status);
        return;
    }
    const auto& ready = std::get<VizuAtlasMapReady>(result);
    auto pages = VizuAtlasMapPages::open(ready.bytes, ready.kind);
    if (!pages) {
        failure_ = ready.kind == "pdf" ? VizuAtlasMap::pagesText()
                                       : VizuAtlasMap::Text::text("ERR_BAD_FILE");
        return;
    }
    pages_ = std::move(pages);
    ready_ = ready;
    failure_.reset();
    // The sheet's page is limited to the file: page 12 of a file with 5 pages shows page 5.
    show(chosen_ ? VizuAtlasMap::pageIn(chosen_->page, pages_->count()) : 1, token);
}

void VizuAtlasMapModel::draw(std::int64_t page) {
    show(page, nextGeneration());
}

void VizuAtlasMapModel::show(std::int64_t page, std::uint64_t token) {
    if (token != generation_ || !pages_) {
        return;
    }
    const std::int64_t p = VizuAtlasMap::pageIn(page, pages_->count());
    // Pages count from 1 here, but the renderer's index starts at 0.
    present(p, pages_->render(static_cast<int>(p - 1)));
}

std::optional<VizuAtlasMapModel::Draw> VizuAtlasMapModel::beginDraw(std::int64_t page) {
    if (!pages_) {
        return std::nullopt; // nothing to turn; a load underway goes on
    }
    // This cannot cancel a load, since starting one empties `pages_` and the check above then
    // returns.
    const std::uint64_t token = nextGeneration();
    return Draw{token, VizuAtlasMap::pageIn(page, pages_->count()), pages_};
}

void VizuAtlasMapModel::finishDraw(const Draw& draw, std::optional<ImageCodec::Picture> picture) {
    // Of two quick page turns, only the later one is shown.
    if (draw.token != generation_ || draw.pages != pages_) {
        return;
    }
    present(draw.page, std::move(picture));
}

void VizuAtlasMapModel::present(std::int64_t p, std::optional<ImageCodec::Picture> bitmap) {
    if (bitmap) {
        failure_.reset();
        shown_ = std::move(bitmap);
        page_ = p;
        // The corners are pixels of the picture shown before and mean nothing on the new one.
        cropA.reset();
        cropB.reset();
    } else {
        failure_ = VizuAtlasMap::Text::text("PAGE_FAIL");
        // With no picture the selection gives nothing, although `page_` keeps its old number.
        shown_.reset();
    }
}

std::optional<VizuAtlasMapModel::Selection>
VizuAtlasMapModel::selection(const VizuAtlasMap::Sheet& sheet,
                             VizuAtlasMap::Purpose usedFor) const {
    if (!chosen_ || chosen_->planId != sheet.planId || !shown_ || !ready_) {
        return std::nullopt;
    }
    std::optional<VizuAtlasMap::Crop> crop;
    std::optional<ImageCodec::Picture> image;
    if (cropA && cropB) {
        const std::int64_t w = shown_->width;
        const std::int64_t h = shown_->height;
        if (const auto c = VizuAtlasMap::cropOf(cropA->x, cropA->y, cropB->x, cropB->y, w, h)) {
            const auto [x0, y0, x1, y1] = VizuAtlasMap::cropPixels(*c, w, h);
            // Edges that round to the same pixel would give a size of 0, so at least one pixel is
            // cut each way.
            image = cutPicture(*shown_, x0, y0, std::max<std::int64_t>(x1 - x0, 1),
                               std::max<std::int64_t>(y1 - y0, 1));
            // The crop is cited only when the cut worked; otherwise the whole picture goes out and
            // the citation has no crop, so the two agree.
            if (image) {
                crop = c;
            }
        }
    }
    if (!image) {
        image = *shown_;
    }
    return Selection{
        std::move(*image),
        VizuAtlasMap::sourceRef(sheet, usedFor, page_, ready_->sha256, ready_->fetchedAt, crop)};
}

} // namespace ostrakel

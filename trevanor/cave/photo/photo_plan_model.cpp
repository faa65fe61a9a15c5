// The photo-to-plan wizard's working state, with the slow work off the main thread.
#include "trevanor/cave/photo/photo_plan_model.hpp"

#include "trevanor/state/photo_gray.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/cave/photo/vizu_photo_build.hpp"
#include "ostrakel/cave/photo/vizu_photo_ink.hpp"
#include "ostrakel/cave/photo/vizu_photo_page.hpp"
#include "ostrakel/cave/photo/vizu_photo_sheet_view.hpp"
#include "ostrakel/cave/photo/vizu_photo_snap.hpp"
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>

namespace trevanor {

using ostrakel::VizuPhotoPlan::Px;
using ostrakel::VizuPhotoPlan::RoutePoint;

namespace {

/// A photo of nothing would pass the scale and the route steps without a word; one taken at a
/// strong angle scales its lengths differently across the sheet.
std::optional<std::string> noteOnPicture(const PhotoSheet& sheet) {
    // Blankness is tested first and ends the check, so a picture gets one note at most.
    if (ostrakel::VizuPhotoPlan::looksBlank(*sheet.gray())) {
        return photoText("SHOT_BLANK");
    }
    if (ostrakel::VizuPhotoPlan::looksAngled(*sheet.gray())) {
        return photoText("SHOT_ANGLED");
    }
    return std::nullopt;
}

/// Radius and contrast of the snap of a route click.
constexpr int snapRadius = 12;
constexpr int snapContrast = 60;
/// A click this near the route's end moves it instead of adding a point, pixels.
constexpr double nearEndPx = 22;

/// Runs `work` on the global pool and `done` with its result on the main thread, unless the
/// model is gone by then.
template <class Work, class Done>
void offMain(PhotoPlanModel* model, std::weak_ptr<int> alive, Work work, Done done) {
    // The guard and the alive token travel with the job, so neither the worker nor the posted call
    // keeps the model alive.
    QPointer<PhotoPlanModel> guard(model);
    workPool().start([guard, alive, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            guard.data() != nullptr ? static_cast<QObject*>(guard.data())
                                    : QCoreApplication::instance(),
            [guard, alive, done = std::move(done), result = std::move(result)]() mutable {
                // Checked again on the main thread, since the model may have gone while the call
                // waited in the queue. done usually captures the bare model pointer and must not
                // run after that.
                if (guard && !alive.expired()) {
                    done(std::move(result));
                }
            },
            Qt::QueuedConnection);
    });
}

ostrakel::ImageCodec::Picture pictureOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    ostrakel::ImageCodec::Picture picture;
    picture.width = rgb.width();
    picture.height = rgb.height();
    picture.rgb.resize(static_cast<std::size_t>(rgb.width()) *
                       static_cast<std::size_t>(rgb.height()) * 3);
    // Copied line by line because QImage pads its scan lines to four bytes while the picture's
    // bytes are packed. At a width of 5 a line holds 15 bytes of pixels but takes 16.
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = rgb.constScanLine(y);
        std::copy(line, line + static_cast<std::ptrdiff_t>(rgb.width()) * 3,
                  picture.rgb.begin() + static_cast<std::ptrdiff_t>(y) * rgb.width() * 3);
    }
    return picture;
}

ostrakel::ImageCodec::Picture pictureOf(const ostrakel::VizuPhotoPlan::Gray& gray) {
    ostrakel::ImageCodec::Picture picture;
    picture.width = gray.w;
    picture.height = gray.h;
    picture.rgb.reserve(gray.px.size() * 3);
    for (const std::uint8_t g : gray.px) {
        // The recogniser's picture has three channels, so a grey of 80 becomes 80, 80, 80.
        picture.rgb.insert(picture.rgb.end(), 3, g);
    }
    return picture;
}

/// The recognised lines as text items, their boxes taken onto the photo by `toPhoto`.
std::vector<ostrakel::VizuPhotoPlan::TextItem>
itemsOf(std::vector<ostrakel::RecognizedLine> lines,
        const ostrakel::VizuPhotoPlan::PlaneMap& toPhoto) {
    std::vector<ostrakel::VizuPhotoPlan::TextItem> items;
    for (auto& line : lines) {
        const double halfW = line.width / 2;
        const double halfH = line.height / 2;
        // The edges start at opposite infinities so that the first corner sets all four. Mapping
        // every corner, not just the size, gives an upright box that still covers a turned line: a
        // 40 by 10 box turned a quarter becomes 10 by 40.
        double left = std::numeric_limits<double>::infinity();
        double top = left;
        double right = -left;
        double bottom = -left;
        for (const double dx : {-halfW, halfW}) {
            for (const double dy : {-halfH, halfH}) {
                const Px corner = toPhoto({line.centreX + dx, line.centreY + dy});
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
                top = std::min(top, corner.y);
                bottom = std::max(bottom, corner.y);
            }
        }
        items.push_back({std::move(line.text),
                         toPhoto({line.centreX, line.centreY}),
                         {right - left, bottom - top}});
    }
    return items;
}

} // namespace

const std::shared_ptr<const ostrakel::VizuPhotoPlan::Gray>& PhotoSheet::gray() const {
    // Worked out on first use and then shared. Background jobs hold this pointer, so their grey
    // picture outlives a change of sheet.
    if (!gray_) {
        gray_ = std::make_shared<const ostrakel::VizuPhotoPlan::Gray>(photoGray(image_));
    }
    return gray_;
}

QString photoQText(std::string_view key) {
    return QString::fromStdString(photoText(key));
}

QString photoRouteNeed() {
    return QString::fromStdString(photoText(
        "ROUTE_NEED", ostrakel::VizuFormat::metresAtLeast(ostrakel::VizuPhotoPlan::minPointGapM)));
}

// Whole values are written without decimals and others with one: 12 gives "12", 12.34 gives "12.3"
// and 2.96 gives "3.0". The 1e15 bound keeps the cast to long long in range. A value too long for
// the buffer gives an empty string.
std::string photoFmt(double value) {
    if (!std::isfinite(value)) {
        return "—";
    }
    const double whole = std::round(value);
    char buffer[64];
    if (whole == value && std::abs(value) < 1e15) {
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole));
        return ec == std::errc{} ? std::string(buffer, end) : std::string();
    }
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

// Accepts a comma or a point as the decimal mark, and the whole text must be the number. "1,5"
// gives 1.5, while "1.234,5" turns into "1.234.5", stops at the second point and is refused. "inf"
// parses but fails the finite test.
std::optional<double> photoNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    while (!t.isEmpty() && (t.front() == QLatin1Char(' ') || t.front() == QLatin1Char('\t'))) {
        t.remove(0, 1);
    }
    while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == QLatin1Char('\t'))) {
        t.chop(1);
    }
    const std::string s = t.toStdString();
    if (s.empty()) {
        return std::nullopt;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

PhotoPlanModel::PhotoPlanModel(QObject* parent) : QObject(parent) {}

PhotoPlanModel::~PhotoPlanModel() {
    // Expires the token held by running jobs before the members are torn down, so a late result is
    // dropped.
    alive_.reset();
}

void PhotoPlanModel::setStep(int step) {
    step = std::clamp(step, 0, 4);
    if (step != step_) {
        step_ = step;
        emit changed();
    }
}

// The note remembers the step it was set on. applyTrace relies on that to clear a note of the
// route step without touching those of other steps.
void PhotoPlanModel::setNote(std::optional<std::string> note) {
    note_ = std::move(note);
    noteStep_ = step_;
    emit changed();
}

bool PhotoPlanModel::applySuggestion(const ostrakel::VizuPhotoCloud::Suggestion& suggestion,
                                     std::uint64_t generation) {
    // reset raises the generation, so an answer about an earlier picture is refused and its points
    // never land on the new one.
    if (generation != sheetGeneration_ || !sheet_) {
        return false;
    }
    // The parts are taken one by one: a suggestion with a single scale end leaves the other end as
    // it was.
    if (suggestion.scaleA) {
        rulerA_ = suggestion.scaleA;
    }
    if (suggestion.scaleB) {
        rulerB_ = suggestion.scaleB;
    }
    if (suggestion.labelM) {
        holdRuler(*suggestion.labelM);
    }
    // A single point is no route and does not replace the present one. Waiting taps go too, as
    // they were meant to extend the old route.
    if (suggestion.route.size() > 1) {
        route_ = suggestion.route;
        taps_.clear();
    }
    std::string note = photoText("CLOUD_SUGGEST");
    const auto first = suggestion.note.find_first_not_of(" \t");
    if (first != std::string::npos) {
        note += ": " + suggestion.note;
    }
    note_ = std::move(note);
    noteStep_ = step_;
    emit changed();
    return true;
}

// The first tap sets one end and the second the other; a third starts a new ruler from its own
// position, dropping both old ends.
void PhotoPlanModel::rulerTap(Px p) {
    if (!rulerA_ || rulerB_) {
        rulerA_ = p;
        rulerB_.reset();
    } else {
        rulerB_ = p;
    }
    emit changed();
}

void PhotoPlanModel::setRuler(Px a, Px b) {
    rulerA_ = a;
    rulerB_ = b;
    emit changed();
}

void PhotoPlanModel::setRulerText(const QString& text) {
    const QString cut = text.left(8);
    if (rulerHeld_ && cut != rulerHeld_->text) {
        rulerHeld_.reset(); // a figure of the diver's own
    }
    if (cut != rulerText_) {
        rulerText_ = cut;
        emit changed();
    }
}

// Keeps the exact metres beside the shortened text. In metric units 3.048 is shown as "3.0", yet
// rulerM still returns 3.048 as long as that text stands. The text is cut to 8 characters here as
// in setRulerText, so the two can be compared.
void PhotoPlanModel::holdRuler(double metres) {
    rulerText_ = rulerTextFor(metres).left(8);
    rulerHeld_ = HeldRuler{rulerText_, ostrakel::Units::system(), metres};
}

void PhotoPlanModel::setRulerLength(double metres) {
    const QString before = rulerText_;
    const auto held = rulerHeld_;
    holdRuler(metres);
    // The metres are compared as well as the text, because 3.01 and 3.04 both read "3.0" but give
    // different scales.
    if (before != rulerText_ || !held || held->metres != metres) {
        emit changed();
    }
}

std::optional<double> PhotoPlanModel::rulerM() const {
    // The held metres count while the text and the unit system are those they were written under.
    // Otherwise the text is parsed as a figure in the displayed unit and converted to metres.
    if (rulerHeld_ && rulerHeld_->text == rulerText_ &&
        rulerHeld_->units == ostrakel::Units::system() && std::isfinite(rulerHeld_->metres)) {
        return rulerHeld_->metres;
    }
    const auto typed = photoNumber(rulerText_);
    if (!typed) {
        return std::nullopt;
    }
    return ostrakel::Units::metricFromDisplay(*typed, ostrakel::UnitQuantity::depth);
}

QString PhotoPlanModel::rulerTextFor(double metres) {
    if (ostrakel::Units::system() == ostrakel::UnitSystem::metric || !std::isfinite(metres)) {
        return QString::fromStdString(ostrakel::I18n::localizeDecimal(photoFmt(metres)));
    }
    // Rounded to hundredths before the shortest form is written, so 3 m becomes 9.84 rather than a
    // long fraction, and a whole number of feet carries no decimals.
    const double feet =
        std::round(ostrakel::Units::display(metres, ostrakel::UnitQuantity::depth) * 100) / 100;
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, feet);
    return ec == std::errc{} ? QString::fromStdString(ostrakel::I18n::localizeDecimal(
                                   std::string_view(buffer, end - buffer)))
                             : QString();
}

void PhotoPlanModel::setDepth(std::size_t index,
                              std::optional<ostrakel::VizuPhotoPlan::Value> depth) {
    if (index < route_.size()) {
        route_[index].depth = std::move(depth);
        emit changed();
    }
}

void PhotoPlanModel::undoPoint() {
    // A running trace set out from the last point, so removing it now would join the returning leg
    // to the wrong place.
    if (!route_.empty() && !tracing_) {
        route_.pop_back();
        emit changed();
    }
}

void PhotoPlanModel::clearRoute() {
    if (!tracing_) {
        route_.clear();
        taps_.clear();
        // A failed trace's warning was about the route just dropped.
        if (note_ == photoText("AUTO_TRACE_FAIL")) {
            // Other notes stay, since clearing the route does not settle them.
            note_.reset();
        }
        emit changed();
    }
}

void PhotoPlanModel::setAutoTrace(bool on) {
    if (on != autoTrace_) {
        autoTrace_ = on;
        emit changed();
    }
}

ostrakel::VizuPhotoPlan::Capture PhotoPlanModel::capture() const {
    return sheet_ && sheet_->scanned() ? ostrakel::VizuPhotoPlan::Capture::scanned
                                       : ostrakel::VizuPhotoPlan::Capture::photo;
}

std::optional<ostrakel::VizuPhotoPlan::Scale> PhotoPlanModel::scale() const {
    if (!rulerA_ || !rulerB_) {
        return std::nullopt;
    }
    const auto length = rulerM();
    if (!length) {
        return std::nullopt;
    }
    return ostrakel::VizuPhotoPlan::scale(*rulerA_, *rulerB_, *length, capture());
}

bool PhotoPlanModel::hasWork() const {
    return sheet_ != nullptr;
}

// Clears the work on one picture without a signal; the callers then put in the new sheet and emit
// once. The raised generation marks running traces, readings and suggestions as stale. tracing_
// and loading_ are left alone because their own callbacks clear them, whereas a stale reading
// returns before touching reading_, so that flag is cleared here.
void PhotoPlanModel::reset() {
    ++sheetGeneration_;
    source_.reset();
    offers_.clear();
    note_.reset();
    pictureNote_.reset();
    ocr_.reset();
    rulerA_.reset();
    rulerB_.reset();
    rulerText_.clear();
    rulerHeld_.reset();
    route_.clear();
    taps_.clear();
    reading_ = false;
}

void PhotoPlanModel::ingestImage(QImage image, bool scanned) {
    // Tested before reset, so a picture that fails to load leaves the current sheet and route in
    // place.
    if (image.isNull()) {
        setNote(photoText("SHOT_FAILED"));
        return;
    }
    reset();
    sheet_ = std::make_shared<PhotoSheet>(std::move(image), scanned);
    step_ = 1;
    pictureNote_ = noteOnPicture(*sheet_);
    emit changed();
}

void PhotoPlanModel::ingest(const std::optional<QByteArray>& data, bool scanned) {
    // The size is checked before decoding, so an oversized file costs no decoding work.
    if (!data || data->size() > maxFileBytes) {
        setNote(photoText("SHOT_FAILED"));
        return;
    }
    auto image = VizuBackdropStore::decode(*data);
    ingestImage(image ? std::move(*image) : QImage(), scanned);
}

void PhotoPlanModel::loadFile(const QString& path) {
    // A second file chosen during a load is ignored, not queued.
    if (loading_) {
        return;
    }
    loading_ = true;
    emit changed();
    const std::filesystem::path file(path.toStdString());
    offMain(
        this, alive_,
        [file]() -> std::optional<QImage> {
            const auto bytes = ostrakel::VizuAtlasMap::readBounded(file, maxFileBytes);
            if (!bytes) {
                return std::nullopt;
            }
            return VizuBackdropStore::decode(
                QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
        },
        [this](std::optional<QImage> image) {
            // Cleared before ingestImage, whose signal would otherwise show listeners a model
            // still loading.
            loading_ = false;
            ingestImage(image ? std::move(*image) : QImage(), false);
        });
}

void PhotoPlanModel::start(const PhotoPlanPreset& preset) {
    if (preset.image.isNull()) {
        setNote(photoText("SHOT_FAILED"));
        return;
    }
    reset();
    sheet_ = std::make_shared<PhotoSheet>(preset.image, true);
    // Source and offers are set after reset, which empties both.
    source_ = preset.source;
    offers_ = preset.offers;
    step_ = 1;
    pictureNote_ = noteOnPicture(*sheet_);
    emit changed();
}

// A click under 22 pixels from the end replaces it: with the end at (100, 100), a click at (110,
// 110) is about 14 away and moves it, while (120, 110) is about 22.4 away and adds a point. A
// moved end starts as a fresh RoutePoint, without the old depth. A lone first point is not moved.
void PhotoPlanModel::addPoint(Px q) {
    if (route_.size() >= 2 &&
        std::hypot(q.x - route_.back().at.x, q.y - route_.back().at.y) < nearEndPx) {
        route_.back() = RoutePoint{q};
    } else if (route_.size() == 1 &&
               std::hypot(q.x - route_.back().at.x, q.y - route_.back().at.y) < nearEndPx) {
        return;
    } else {
        route_.push_back(RoutePoint{q});
    }
}

void PhotoPlanModel::routeTap(Px p) {
    if (!sheet_) {
        return;
    }
    // Taps are queued even during a trace, so quick clicks are kept and handled in order.
    taps_.push_back(p);
    if (!tracing_) {
        nextTap();
    }
}

void PhotoPlanModel::nextTap() {
    // Taps that need no trace are handled in this loop. One that does sets tracing_, which ends
    // the loop until the callback calls nextTap again. So a single trace runs at a time, and the
    // next starts from the end the last one left.
    while (!taps_.empty() && !tracing_) {
        const Px p = taps_.front();
        taps_.pop_front();
        const auto gray = sheet_->gray();
        const Px q = ostrakel::VizuPhotoPlan::snap(p, *gray, snapRadius, snapContrast);
        // The first point has nothing to be traced from, so it is added directly even with tracing
        // on.
        if (route_.empty() || !autoTrace_) {
            addPoint(q);
            emit changed();
            continue;
        }
        tracing_ = true;
        emit changed();
        const Px from = route_.back().at;
        const auto generation = sheetGeneration_;
        offMain(
            this, alive_,
            [gray, from, q]() -> std::optional<std::vector<Px>> {
                // An exception must not escape into the pool's thread. It becomes an empty result,
                // which applyTrace turns into the warning.
                try {
                    return ostrakel::VizuPhotoTrace::trace(*gray, from, q);
                } catch (const std::exception&) {
                    return std::nullopt;
                }
            },
            [this, q, generation](std::optional<std::vector<Px>> path) {
                // Cleared for a stale result too, since reset does not do it; otherwise taps on
                // the new picture would wait for ever. The stale path itself is dropped.
                tracing_ = false;
                if (generation == sheetGeneration_) {
                    applyTrace(q, path);
                }
                emit changed();
                nextTap();
            });
    }
}

void PhotoPlanModel::applyTrace(Px q, const std::optional<std::vector<Px>>& path) {
    (void)q;
    // About the route, whichever step is shown when the trace comes back.
    if (!path) {
        note_ = photoText("AUTO_TRACE_FAIL");
        noteStep_ = routeStep;
        return;
    }
    // A trace that worked settles an earlier note on the route step, even when its path proves too
    // short to add anything.
    if (noteStep_ == routeStep) {
        note_.reset();
    }
    if (path->size() < 2) {
        return;
    }
    // Bends the line follower keeps closer together than the plan's least leg would leave a
    // route that cannot be built: such a bend gives way to the next one, and to the tapped end.
    const auto known = scale();
    // The least gap in pixels, with 2 % to spare against rounding. If the least leg were 1 m at
    // 0.01 m per pixel, this would be 102. Without a scale, half a pixel merely weeds out repeated
    // points.
    const double minGapPx = known && known->mPerPx > 0
                                ? ostrakel::VizuPhotoPlan::minPointGapM / known->mPerPx * 1.02
                                : 0.5;
    // Marks where this leg begins, so that the end may replace a bend added below but normally not
    // the point the leg started from.
    const std::size_t legStart = route_.size();
    // Starts at 1 because the path's first pixel stands for the route's present end. With a gap of
    // 10 and pixels at 0, 6, 12 and 15 along a line, 6 is skipped, 12 is added, and the end at 15,
    // only 3 further on, takes the place of 12. With just 0 and 6, the end at 6 is added despite
    // the short gap.
    for (std::size_t i = 1; i < path->size(); ++i) {
        const Px& pixel = (*path)[i];
        const bool end = i + 1 == path->size();
        const double gap =
            route_.empty() ? minGapPx
                           : std::hypot(pixel.x - route_.back().at.x, pixel.y - route_.back().at.y);
        if (gap >= minGapPx) {
            route_.push_back(RoutePoint{pixel});
        } else if (!end) {
            continue;
        } else if (route_.size() > legStart || gap < 0.5) {
            route_.back() = RoutePoint{pixel};
        } else {
            // The tap itself stays, even this near the point before it.
            route_.push_back(RoutePoint{pixel});
        }
    }
}

void PhotoPlanModel::readText(std::shared_ptr<ostrakel::TextRecognizer> recognizer) {
    if (!sheet_ || reading_ || !recognizer) {
        return;
    }
    // A sheet is read once. An empty list also counts as read, so asking again just signals the
    // result already there.
    if (ocr_) {
        emit changed();
        return;
    }
    reading_ = true;
    emit changed();
    const auto generation = sheetGeneration_;
    // The job gets its own handles on the image and the grey, so it never reaches into the model
    // from the worker thread.
    const QImage image = sheet_->image();
    const auto gray = sheet_->gray();
    offMain(
        this, alive_,
        [recognizer, image, gray]() -> std::vector<ostrakel::VizuPhotoPlan::TextItem> {
            std::vector<ostrakel::VizuPhotoPlan::TextItem> items;
            try {
                const ostrakel::CancellationToken token;
                // A sheet on a table is read as seen square on: the ground around it makes the
                // recogniser take the whole for a picture, and an angle slants its letters. Drawn
                // half as large again, its redrawn letters keep their shapes.
                if (const auto sheet = ostrakel::VizuPhotoPlan::squareSheet(
                        *gray, static_cast<int>(ostrakel::DocumentText::maxRecognisedSide), 1.5)) {
                    items = itemsOf(recognizer->recognizeLines(pictureOf(sheet->image), token),
                                    sheet->toPhoto);
                }
                // The untouched picture is tried when no sheet could be squared, and also when the
                // squared one gave no lines.
                if (items.empty()) {
                    items = itemsOf(recognizer->recognizeLines(pictureOf(image), token), {});
                }
            } catch (const std::exception&) {
                // A failure counts as a finished reading with no text, so partial results are
                // dropped and reading_ is still cleared.
                items.clear();
            }
            return items;
        },
        [this, generation](std::vector<ostrakel::VizuPhotoPlan::TextItem> items) {
            // Text read from an earlier picture says nothing about this one.
            if (generation != sheetGeneration_) {
                // reading_ is left as it is: reset has cleared it, and a reading of the new
                // picture may have set it again.
                return;
            }
            reading_ = false;
            ocr_ = std::move(items);
            emit changed();
        });
}

// Must run on the main thread. The pool finishing is not enough, because results arrive as queued
// calls, and processEvents has to deliver them before the flags drop. A delivered trace may start
// the next waiting tap, hence the loop in short waits.
void PhotoPlanModel::waitIdle() {
    while (tracing_ || reading_ || loading_ || !taps_.empty()) {
        workPool().waitForDone(50);
        QCoreApplication::processEvents();
    }
}

} // namespace trevanor

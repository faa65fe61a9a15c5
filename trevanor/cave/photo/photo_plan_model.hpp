// The photo-to-plan wizard's working state: the picture, the scale bar, the recognised text and
// the traced route, with the slow work (reading, decoding, tracing, recognition) off the main
// thread.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"
#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"
#include "ostrakel/text/units.hpp"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
class TextRecognizer;
}

namespace trevanor {

/// The picture being worked on and its gray copy, made once on first use.
class PhotoSheet {
public:
    PhotoSheet(QImage image, bool scanned) : image_(std::move(image)), scanned_(scanned) {}
    const QImage& image() const { return image_; }
    bool scanned() const { return scanned_; }
    const std::shared_ptr<const ostrakel::VizuPhotoPlan::Gray>& gray() const;

private:
    QImage image_;
    bool scanned_;
    mutable std::shared_ptr<const ostrakel::VizuPhotoPlan::Gray> gray_;
};

/// An atlas map sheet's page handed to the wizard to start on.
struct PhotoPlanPreset {
    QImage image;
    ostrakel::VizuAtlasMap::SourceRef source;
    /// The sheet's ruler lengths, offered on the scale step.
    std::vector<ostrakel::VizuAtlasMap::Offer> offers{};
};

/// The wizard's texts: a wizard wording ("MAC_PP_" + key) when the table has one, else the key.
template <class... A> std::string photoText(std::string_view key, const A&... args);
QString photoQText(std::string_view key);
/// The refusal of a route the plan cannot be built from, its least gap in the diver's units.
QString photoRouteNeed();
/// A whole number without decimals, anything else with one decimal and a point.
std::string photoFmt(double value);
/// "12,5 " as 12.5; nothing for text that is no number.
std::optional<double> photoNumber(const QString& text);

class PhotoPlanModel : public QObject {
    Q_OBJECT
public:
    /// Files above this are refused before they are read.
    static constexpr std::int64_t maxFileBytes = 40000000;

    explicit PhotoPlanModel(QObject* parent = nullptr);
    ~PhotoPlanModel() override;

    int step() const { return step_; }
    void setStep(int step);
    const std::shared_ptr<PhotoSheet>& sheet() const { return sheet_; }
    /// The route step, where the line is clicked and followed.
    static constexpr int routeStep = 2;

    /// A note about the work of one step, said on that step only.
    const std::optional<std::string>& note() const { return note_; }
    int noteStep() const { return noteStep_; }
    /// Raised on the step shown now.
    void setNote(std::optional<std::string> note);
    /// What the picture itself shows (a blank sheet, a shot at an angle): said on every step
    /// until another picture comes, beside any step's note.
    const std::optional<std::string>& pictureNote() const { return pictureNote_; }

    const std::optional<ostrakel::VizuPhotoPlan::Px>& rulerA() const { return rulerA_; }
    const std::optional<ostrakel::VizuPhotoPlan::Px>& rulerB() const { return rulerB_; }
    /// Alternates the ends: first, second, then a new first.
    void rulerTap(ostrakel::VizuPhotoPlan::Px p);
    /// Both ends at once, as on a scale bar found on the picture.
    void setRuler(ostrakel::VizuPhotoPlan::Px a, ostrakel::VizuPhotoPlan::Px b);
    /// The typed length, in the diver's length unit.
    const QString& rulerText() const { return rulerText_; }
    /// Cut to 8 characters.
    void setRulerText(const QString& text);
    /// A length read or offered in metres, put in the field as `rulerTextFor` shows it; the
    /// length itself is kept while the field shows that text in those units, so a bar labelled
    /// "150 ft" measures 150 ft on a metric screen too.
    void setRulerLength(double metres);
    /// The length in metres: the one put in by `setRulerLength` while its text stands, else the
    /// typed one; nothing for text that is no number.
    std::optional<double> rulerM() const;
    /// A length in metres as the field takes it: in feet to a hundredth on an imperial screen,
    /// with the language's decimal sign.
    static QString rulerTextFor(double metres);

    const std::optional<std::vector<ostrakel::VizuPhotoPlan::TextItem>>& ocr() const {
        return ocr_;
    }
    const std::vector<ostrakel::VizuPhotoPlan::RoutePoint>& route() const { return route_; }
    void setDepth(std::size_t index, std::optional<ostrakel::VizuPhotoPlan::Value> depth);
    void undoPoint();
    void clearRoute();
    bool autoTrace() const { return autoTrace_; }
    void setAutoTrace(bool on);
    const std::optional<ostrakel::VizuAtlasMap::SourceRef>& source() const { return source_; }
    /// The ruler lengths of the atlas map sheet the wizard started on; none for a chosen file.
    const std::vector<ostrakel::VizuAtlasMap::Offer>& offers() const { return offers_; }

    ostrakel::VizuPhotoPlan::Capture capture() const;
    std::optional<ostrakel::VizuPhotoPlan::Scale> scale() const;
    /// Whether any picture, ruler end or route point would be lost by closing.
    bool hasWork() const;

    /// Reads and decodes a file off the main thread; a failure keeps the earlier picture and
    /// says so in the note.
    void loadFile(const QString& path);
    /// Loads a decoded picture or bytes already read (bounded by `maxFileBytes`).
    void ingest(const std::optional<QByteArray>& data, bool scanned);
    void ingestImage(QImage image, bool scanned);
    void start(const PhotoPlanPreset& preset);

    /// A click on the route: snapped to the line, traced from the last point off the main
    /// thread when auto-trace is on; clicks made meanwhile wait their turn.
    void routeTap(ostrakel::VizuPhotoPlan::Px p);
    /// Recognises the picture's text off the main thread, once per picture; a result for an
    /// earlier picture is dropped.
    void readText(std::shared_ptr<ostrakel::TextRecognizer> recognizer);
    /// Bumped by every new picture: an answer about an older one is dropped.
    std::uint64_t sheetGeneration() const { return sheetGeneration_; }
    /// Takes a cloud reading of the picture of `generation`: ruler ends, length, a route of two
    /// points or more, and the note. False, changing nothing, for an older picture.
    bool applySuggestion(const ostrakel::VizuPhotoCloud::Suggestion& suggestion,
                         std::uint64_t generation);

    bool tracing() const { return tracing_; }
    bool reading() const { return reading_; }
    bool loading() const { return loading_; }

    /// Blocks until no work runs off the main thread (tests and closing).
    void waitIdle();

signals:
    void changed();

private:
    void reset();
    void holdRuler(double metres);
    void nextTap();
    void addPoint(ostrakel::VizuPhotoPlan::Px q);
    void applyTrace(ostrakel::VizuPhotoPlan::Px q,
                    const std::optional<std::vector<ostrakel::VizuPhotoPlan::Px>>& path);

    int step_ = 0;
    std::shared_ptr<PhotoSheet> sheet_;
    std::uint64_t sheetGeneration_ = 0;
    std::optional<std::string> note_;
    int noteStep_ = 0;
    std::optional<std::string> pictureNote_;
    std::optional<ostrakel::VizuPhotoPlan::Px> rulerA_;
    std::optional<ostrakel::VizuPhotoPlan::Px> rulerB_;
    QString rulerText_;
    /// The exact length behind a field text the wizard filled in, and the units it showed in.
    struct HeldRuler {
        QString text;
        ostrakel::UnitSystem units{};
        double metres = 0;
    };
    std::optional<HeldRuler> rulerHeld_;
    std::optional<std::vector<ostrakel::VizuPhotoPlan::TextItem>> ocr_;
    std::vector<ostrakel::VizuPhotoPlan::RoutePoint> route_;
    bool autoTrace_ = true;
    std::optional<ostrakel::VizuAtlasMap::SourceRef> source_;
    std::vector<ostrakel::VizuAtlasMap::Offer> offers_;
    std::deque<ostrakel::VizuPhotoPlan::Px> taps_;
    bool tracing_ = false;
    bool reading_ = false;
    bool loading_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace trevanor

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"

namespace trevanor {

template <class... A> std::string photoText(std::string_view key, const A&... args) {
    const std::string wizardKey = "MAC_PP_" + std::string(key);
    const auto& keys = ostrakel::VizuPhotoPlan::Text::keys();
    for (const auto& k : keys) {
        if (k == wizardKey) {
            return ostrakel::VizuPhotoPlan::Text::text(wizardKey, args...);
        }
    }
    return ostrakel::VizuPhotoPlan::Text::text(key, args...);
}

} // namespace trevanor

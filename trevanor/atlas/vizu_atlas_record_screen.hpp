// One place of the atlas as a card: its heading, the card parts always shown, the details the
// user unfolds, and the community block.
#pragma once

#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_record_details.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace trevanor {

/// Parts of the card drawn by other screens; an empty hook draws nothing.
struct VizuAtlasRecordParts {
    /// The plans section of the record, in full or as its summary; only asked for while the
    /// atlas has a plans layer.
    std::function<QWidget*(const ostrakel::VizuAtlasText& tx,
                           const ostrakel::VizuAtlasRecord& record, bool summary,
                           VizuAtlasModel& model, QWidget* parent)>
        plansSection;
    /// The link to the record's map sheets; only asked for while the host can open them.
    std::function<QWidget*(const ostrakel::VizuAtlasRecord& record, const VizuAtlasMapHost& host,
                           QWidget* parent)>
        mapLink;
    std::function<QWidget*(const std::string& vizuId, QWidget* parent)> communitySection;
    /// One numbered row of the source list.
    VizuAtlasSourceRowBuilder sourceRow;
};

/// Read-only towards the atlas: it writes only the favourite and trip toggles and pushes
/// destinations. Starts folded. The host action's screen is shown in place of the card until
/// it goes back. Object names: "atlas-record" on the screen, "atlas-title", "atlas-no-plans",
/// "atlas-route-create", "atlas-schemes", "atlas-scheme-" and a map id, "atlas-noscheme",
/// "atlas-reference", "atlas-nophysical", "atlas-lang", "atlas-fav", "atlas-trip",
/// "atlas-more", "atlas-details" and "atlas-community".
class VizuAtlasRecordScreen : public QWidget {
    Q_OBJECT
public:
    /// `model` must hold a catalogue that knows `record`, and outlive the screen.
    VizuAtlasRecordScreen(VizuAtlasModel& model, ostrakel::VizuAtlasRecord record,
                          VizuAtlasScreenValues values, VizuAtlasRecordParts parts = {},
                          QWidget* parent = nullptr);
    ~VizuAtlasRecordScreen() override;

    const ostrakel::VizuAtlasRecord& record() const { return record_; }
    bool more() const { return more_; }
    void setMore(bool more);
    /// The host action's screen while it is shown.
    QWidget* destination() const { return destination_; }

private:
    void build();
    void buildDetails();
    void refreshSaved();
    void openDestination();
    void closeDestination();

    VizuAtlasModel& model_;
    ostrakel::VizuAtlasRecord record_;
    VizuAtlasScreenValues values_;
    VizuAtlasRecordParts parts_;
    ostrakel::VizuAtlasText tx_;
    std::unique_ptr<VizuAtlasRecordDetails> details_;
    bool more_ = false;

    QStackedWidget* pages_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* detailsBox_ = nullptr;
    QPushButton* favorite_ = nullptr;
    QPushButton* trip_ = nullptr;
    QToolButton* fold_ = nullptr;
    QPointer<QWidget> destination_;
};

/// The record screen for a record destination; nothing for any other destination or a record
/// the catalogue does not know.
QWidget* vizuAtlasRecordDestination(const VizuAtlasRoute& route, VizuAtlasModel& model,
                                    const VizuAtlasScreenValues& values,
                                    const VizuAtlasRecordParts& parts, QWidget* parent);

} // namespace trevanor

// The editing sheets of a trip and of its flights, transfers, stays and planned dives, and the
// time-zone field they share.
#pragma once

#include "trevanor/trips/editor_sheet.hpp"
#include "trevanor/trips/zone_field.hpp"

#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/trips/trip.hpp"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace trevanor {

class LocalDateField;
class ProposalLine;
class TripUI;

/// Base of the item editors: the typed copy is applied to the trip re-read at Save, so edits
/// made elsewhere meanwhile survive.
class TripItemSheet : public EditorSheet {
    Q_OBJECT
public:
    TripItemSheet(TripUI& ui, std::string tripId, const QString& title, QWidget* parent);

protected:
    /// Applies `change` to the stored trip and saves; false keeps the sheet open.
    bool apply(const std::function<void(ostrakel::Trip&)>& change);
    QLineEdit* line(const QString& label, const std::string& value, const char* id,
                    std::function<void(const std::string&)> set);
    /// A line with `action` after it, shown only while `shows` holds for the typed text; its
    /// room is kept while hidden, so the field never changes width under the pointer.
    QLineEdit* lineWith(const QString& label, const std::string& value, const char* id,
                        std::function<void(const std::string&)> set, QToolButton* action,
                        std::function<bool(const std::string&)> shows);
    QPlainTextEdit* notes(const std::string& value, std::function<void(const std::string&)> set);
    /// The item's own photos, for an item already stored.
    void gallery(ostrakel::PhotoOwnerKind kind, const std::string& ownerId);
    TripUI& ui_;
    std::string tripId_;
};

class TripEditor : public EditorSheet {
    Q_OBJECT
public:
    /// A trip the book does not hold yet is saved as a new one, then `onCreated` hears its id.
    TripEditor(TripUI& ui, ostrakel::Trip trip, std::function<void(const std::string&)> onCreated,
               QWidget* parent = nullptr);
    ~TripEditor() override;
    const ostrakel::Trip& draft() const { return draft_; }
    bool save();
    /// The name problem a refused save leaves under the name.
    QLabel* problem() const { return problem_; }
    QLabel* zoneProblem() const { return zoneProblem_; }
    QLabel* endBeforeStart() const { return endBefore_; }
    QLabel* badLine() const { return bad_; }
    ProposalLine* zoneProposal() const { return proposal_; }
    ZoneField* zoneField() const { return zone_; }

private:
    void check();
    void holdProposalRoom();
    TripUI& ui_;
    ostrakel::Trip draft_;
    std::function<void(const std::string&)> onCreated_;
    QLabel* problem_;
    QLabel* endBefore_;
    LocalDateField* end_ = nullptr;
    ZoneField* zone_;
    QLabel* zoneProblem_;
    ProposalLine* proposal_;
    QWidget* proposalRoom_;
    QLabel* bad_;
};

class FlightEditor : public TripItemSheet {
    Q_OBJECT
public:
    FlightEditor(TripUI& ui, std::string tripId, ostrakel::Flight flight, bool isNew,
                 QWidget* parent = nullptr);
    const ostrakel::Flight& draft() const { return draft_; }
    bool save();
    /// The refusal of the code in From (`departure`) or in To, under its field.
    QLabel* badCode(bool departure) const { return badCodes_[departure ? 0 : 1]; }
    QLabel* badTime() const { return badTime_; }
    /// What an airport code filled in: a plain line, or a proposal while the trip switch is on.
    QLabel* zoneHint() const { return hint_; }
    ProposalLine* airportProposal() const { return proposal_; }
    /// Copies the booking reference; shown while there is one.
    QToolButton* copyBooking() const { return copy_; }

private:
    /// Reads the typed text as an airport code, leaving the text as typed, and fills the zone of
    /// a known airport.
    void enterCode(QLineEdit* edit, bool departure);
    void check();
    /// Noon of the trip's day the flight most likely leaves on; empty for a trip without dates.
    std::string tripDayNoon() const;
    ostrakel::Flight draft_;
    QLabel* badCodes_[2] = {};
    QLabel* badTime_;
    QLabel* hint_;
    ProposalLine* proposal_;
    LocalDateField* depart_;
    LocalDateField* arrive_;
    ZoneField* departZone_;
    ZoneField* arriveZone_;
    /// The zone the airport proposal filled is the departure's.
    bool proposedDeparture_ = false;
    /// A zone the typing in From (0) or To (1) set, and the zone the field held before it;
    /// forgotten once the diver sets the zone another way.
    struct TypedZone {
        std::string before;
        std::string set;
    };
    std::optional<TypedZone> typedZones_[2];
    /// The typing is setting a zone field, not the diver.
    bool typingSetsZone_ = false;
    void fillZone(ZoneField* field, const std::string& zone);
    QToolButton* copy_ = nullptr;
};

class TransferEditor : public TripItemSheet {
    Q_OBJECT
public:
    TransferEditor(TripUI& ui, std::string tripId, ostrakel::Transfer transfer, bool isNew,
                   QWidget* parent = nullptr);
    const ostrakel::Transfer& draft() const { return draft_; }
    bool save();
    /// The price a typed text stands for in every language: a comma reads as the decimal
    /// point; a text that is not one number gives no price.
    static std::optional<double> readPrice(const std::string& text);
    /// The text a stored price starts the field with: "12", "12.5", empty for none.
    static std::string priceText(std::optional<double> price);
    /// Calls the contact; shown while the contact reads as a phone number.
    QToolButton* callContact() const { return call_; }

private:
    void check();
    ostrakel::Transfer draft_;
    QToolButton* call_ = nullptr;
};

class StayEditor : public TripItemSheet {
    Q_OBJECT
public:
    StayEditor(TripUI& ui, std::string tripId, ostrakel::Stay stay, bool isNew,
               QWidget* parent = nullptr);
    const ostrakel::Stay& draft() const { return draft_; }
    bool save();
    /// The trip's dates offered to a new stay without dates, while the trip switch is on.
    ProposalLine* datesProposal() const { return proposal_; }

private:
    ostrakel::Stay draft_;
    ProposalLine* proposal_ = nullptr;
};

class PlannedDiveEditor : public TripItemSheet {
    Q_OBJECT
public:
    PlannedDiveEditor(TripUI& ui, std::string tripId, ostrakel::PlannedDive dive, bool isNew,
                      QWidget* parent = nullptr);
    const ostrakel::PlannedDive& draft() const { return draft_; }
    bool save();
    QComboBox* planPicker() const { return plan_; }
    QComboBox* sitePicker() const { return site_; }
    LocalDateField* timeField() const { return at_; }
    QLabel* problem() const { return problem_; }
    ProposalLine* timeProposal() const { return proposal_; }

private:
    void check();
    /// Works out the time offered for the trip and the chosen plan, and names it on the line.
    void offerTime();
    /// The offered plan the dive refers to, looked up now.
    std::optional<ostrakel::PlanInput> plan() const;
    ostrakel::PlannedDive draft_;
    bool isNew_;
    bool fixOn_;
    QComboBox* plan_;
    QComboBox* site_;
    LocalDateField* at_;
    QLabel* problem_ = nullptr;
    ProposalLine* proposal_ = nullptr;
    std::optional<std::string> offer_;
};

} // namespace trevanor

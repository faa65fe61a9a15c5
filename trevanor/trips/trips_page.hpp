// The Trips section: the list of trips by phase beside the chosen trip's page, or, with no
// trip at all, the page that starts the first one.
#pragma once

#include "trevanor/controls/soon_call.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QScrollArea;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace trevanor {

class TripDetailView;
class TripUI;

/// The list's content: one section per phase that has trips, one row per trip.
class TripsListSections : public QWidget {
    Q_OBJECT
public:
    TripsListSections(TripUI& ui, QWidget* parent = nullptr);
    void setSelected(const std::string& id);
    /// Draws the rows again only when what they show changed.
    void refresh();

signals:
    void open(const QString& id);

private:
    /// A phase heading or a trip's row, as shown.
    struct Line {
        bool heading = false;
        std::string id; ///< the trip's, or the phase's raw value for a heading
        std::string title;
        std::string second;
        std::string counts;
        bool warning = false;
        bool held = false;
        bool selected = false;
        friend bool operator==(const Line&, const Line&) = default;
    };
    void draw();

    TripUI& ui_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    std::string selected_;
    std::vector<Line> shown_;
};

class TripsPage : public QWidget {
    Q_OBJECT
public:
    explicit TripsPage(TripUI& ui, QWidget* parent = nullptr);
    const std::string& selected() const { return selected_; }
    void select(const std::string& id);
    /// The editor of a new trip; on save the new trip is selected.
    void newTrip();
    TripDetailView* detail() const { return detail_; }
    TripsListSections* list() const { return list_; }
    TripEditor* editor() const { return editor_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshSoon();
    TripUI& ui_;
    std::string selected_;
    QStackedWidget* looks_;
    QSplitter* split_;
    TripsListSections* list_;
    QWidget* detailHolder_;
    TripDetailView* detail_ = nullptr;
    QPointer<TripEditor> editor_;
    SoonCall soon_{this, [this] { refresh(); }};
};

} // namespace trevanor

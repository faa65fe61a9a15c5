// The Trips section: the list of trips by phase beside the chosen trip's page, or, with no
// trip at all, the page that starts the first one.
#pragma once

#include "trevanor/trips/trip_editors.hpp"

#include <QPointer>
#include <QWidget>

#include <string>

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
    void refresh();

signals:
    void open(const QString& id);

private:
    TripUI& ui_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    std::string selected_;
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
    bool pending_ = false;
};

} // namespace trevanor

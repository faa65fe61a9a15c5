// A one-time line on the planner form: older versions of the application cannot show cave
// plans.
#pragma once

#include <QWidget>

class QToolButton;

namespace trevanor {

class SeverityLine;
class Store;

/// Shown the first time the plan being edited is a cave plan, and with every cave plan edited
/// after that until closed; the user-defaults flag is set the moment it first shows, so it never
/// shows again in a later session, closed or not.
class VizuOldAppsNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* shownKey = "vizuOldAppsNoticeShown";

    explicit VizuOldAppsNotice(Store& store, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool hasVizuPlans() const;
    void showStep();
    void follow();

    Store& store_;
    SeverityLine* line_;
    QToolButton* close_;
    bool hadVizuPlans_ = false;
    bool shownHere_ = false; ///< this view set the flag
    bool closed_ = false;
};

} // namespace trevanor

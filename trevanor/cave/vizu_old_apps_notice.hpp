// A one-time line on the planner form: older versions of the application cannot show cave
// plans.
#pragma once

#include <QWidget>

class QToolButton;

namespace trevanor {

class SeverityLine;
class Store;

/// Shown the first time any plan, current or saved, is a cave plan; the user-defaults flag is
/// set the moment it shows, so it never shows again, closed or not.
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

    Store& store_;
    SeverityLine* line_;
    QToolButton* close_;
    bool hadVizuPlans_ = false;
};

} // namespace trevanor

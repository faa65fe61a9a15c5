// The four-section plan pages: the landing page, the creation page and the cave page.
#pragma once

#include "trevanor/controls/soon_call.hpp"

#include <QWidget>

class QScrollArea;
class QStackedLayout;

namespace trevanor {

class FourCreate;
class FourLanding;
class PlanTabContext;

/// Shows the page the pane's `fourPage` names, and keeps each page up to date in place.
class FourPlanPages : public QWidget {
    Q_OBJECT
public:
    explicit FourPlanPages(PlanTabContext& ctx, QWidget* parent = nullptr);

    /// The page shown now.
    QWidget* currentPage() const;

private:
    void refresh();
    void refreshLater();
    QWidget* vizuPage();

    PlanTabContext& ctx_;
    QStackedLayout* stack_;
    FourLanding* landing_;
    QScrollArea* landingPage_;
    FourCreate* create_;
    QScrollArea* createPage_;
    /// Made when first shown: it is the cave mode's start page.
    QWidget* vizuPage_ = nullptr;
    SoonCall soon_{this, [this] { refresh(); }};
};

} // namespace trevanor

// The Plan pane: the guided planner's home, choosing which of its pages is on screen, with its
// title and toolbar.
#pragma once

#include "trevanor/controls/soon_call.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"

#include "ostrakel/guided/prov_enums.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace trevanor {

class MainMenu;
class PlanTabSession;

class PlanTabView : public QWidget {
    Q_OBJECT
public:
    enum class Page { onboarding, fourSection, menuThree, modeCards, start, tree };

    /// The page and, for the start page and the step tree, the mode it shows.
    struct Choice {
        Page page = Page::modeCards;
        std::optional<ostrakel::ProvMode> mode{};
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    /// Everything the choice reads, taken afresh on every redraw.
    struct Inputs {
        bool onboarding = false;      ///< the model still asks for the first-run interview
        bool fourSection = false;     ///< the four-section navigation is on
        bool threeActionMenu = false; ///< the launch switched the three-action menu on
        QString screen{};             ///< the screenshot name, empty outside screenshot mode
        PlanTabState state{};
        std::optional<ostrakel::ProvMode> activeMode{};
    };

    /// The first page whose condition holds: onboarding, four-section pages, three-action menu,
    /// mode cards, start page, step tree.
    static Choice choose(const Inputs& in);

    /// `openManual` opens the manual window (the main menu's last entry).
    PlanTabView(PlanTabSession& session, std::function<void()> openManual,
                QWidget* parent = nullptr);

    Choice shown() const { return shown_; }
    /// The page now shown (inside its scroll area where it has one).
    QWidget* page() const { return page_; }
    /// Chooses the page again now; a page whose choice is unchanged stays and updates itself.
    void redraw();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Inputs inputs() const;
    void scheduleRedraw();
    void showChoice(const Choice& choice);
    QWidget* build(const Choice& choice);
    /// The start page of a mode picked on the four-section creation page leads back to it.
    bool backToLanding() const;
    QWidget* withBackToLanding(QWidget* content);
    void updateBar();
    /// Acts once in the life of the process on the name the application was started with.
    void screenshotSwitch();

    PlanTabSession& session_;
    PlanTabContext& ctx_;
    std::function<void()> openManual_;
    QWidget* bar_;
    QLabel* title_;
    QToolButton* myPlans_;
    MainMenu* menu_;
    QLabel* announcement_;
    QVBoxLayout* body_;
    QPointer<QWidget> holder_; ///< the page or the scroll area around it
    QPointer<QWidget> page_;
    Choice shown_;
    bool built_ = false;
    SoonCall soon_{this, [this] { redraw(); }};
};

} // namespace trevanor

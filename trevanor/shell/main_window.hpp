// The application's main window: the sidebar of panes, the detail area and the window's dialogs.
#pragma once

#include "trevanor/shell/navigation.hpp"
#include "trevanor/widgets/page_mark.hpp"

#include "ostrakel/util/uuid.hpp"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QMessageBox;

namespace ostrakel {
class LaunchEnvironment;
class Settings;
enum class ProvMode;
} // namespace ostrakel

namespace trevanor {

class DiscardGuard;
class NoticeBar;
class PlanTabSession;
class Store;
class SyncConflictView;

/// The window holds the navigation state and shows it: the sidebar highlights the pane, the
/// detail area shows the pane's content or the open section's page with its back item. The
/// detail is built anew when the language or the unit system changes, the sidebar when the
/// language changes. Alerts open window-modal and never block.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Setup {
        Store& store;
        const ostrakel::LaunchEnvironment& env;
        bool isolated = false;
    };

    explicit MainWindow(Setup setup, QWidget* parent = nullptr);
    /// Opens the Garmin Connect sheet, or raises the one already open.
    void showGarminSheet();
    ~MainWindow() override;

    const Navigation& navigation() const { return nav_; }
    /// Applies a navigation change and shows its outcome.
    void navigate(const std::function<void(Navigation&)>& change);
    /// The detail page now shown (rebuilt on language and unit changes).
    QWidget* currentPage() const { return page_; }
    /// Opens the settings window (one at most).
    void openSettings();
    /// Opens the manual window, or brings it to the front.
    void openManual();
    /// Opens the glossary window, or brings it to the front.
    void openGlossary();
    /// The glossary sheet asked for at launch, while it is open.
    QDialog* glossarySheet() const { return glossarySheet_; }
    /// The atlas route builder sheet asked for at launch, while it is open.
    QDialog* atlasBuilderSheet() const { return atlasBuilderSheet_; }
    /// Handles an application link (a "trevanor:" address or a share address).
    void openLink(const QString& link);
    /// Asks for a shared plan's text or link (what its QR code holds too) and opens it.
    void openSharedPlan();
    /// The sheet of the first sync conflict, while one is shown.
    QDialog* conflictSheet() const;
    /// The log editor of the state's log draft, while one is shown.
    QDialog* logEditor() const;

protected:
    /// A page's own Save changed: the File menu's Save follows it.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// Typed work not yet stored (a sign-in being typed, the first-run answers) asks first.
    void closeEvent(QCloseEvent* event) override;
    /// Tab and Backtab reach the notice bar last; a control that goes (hidden, disabled) hands
    /// the keys back into the page, not on to the bar.
    bool focusNextPrevChild(bool next) override;

private:
    /// The plan pane's session, made on first use.
    PlanTabSession& planSession();
    /// Work the diver typed that closing the window would lose.
    bool typedWork() const;
    /// Leaving a page that holds typed work (`nav_` changed from `before`) asks first; true when
    /// it does, the page staying shown until the diver discards that work.
    bool leaveAsked(const Navigation& before);
    /// The Plan pane on the mode's interview, at its result when the plan step is built.
    void openGuidedResult(ostrakel::ProvMode mode);

    void buildMenus();
    /// The File menu's New, Save and Copy wet notes on the planner's plan only while its planner
    /// is the page shown; elsewhere they are off and say why. Save also acts on a plan a page
    /// shows with a Save of its own, while that Save is on.
    void offerPlanActions();
    /// The technical or rebreather planner is the page shown.
    bool plannerShown() const;
    /// The File menu's Save: the planner's plan, or the page's own Save.
    void savePlanShown();
    void buildSidebar();
    void rebuildDetail();
    /// The header's title for the page shown and the current plan.
    void retitle();
    /// The keys on the first control of `page`, the page shown.
    void focusFirst(QWidget* page);
    void showNavigation();
    QWidget* buildPane(const MacPane& pane);
    QWidget* buildSectionPage(AppSection section);
    QWidget* buildGasSetPage();
    void buildMessageBar();
    /// Shows the first sync conflict, keeps an open sheet on it, or closes it.
    void showConflict();
    /// Opens the account-switch question while one is asked; closes it once answered.
    void showAccountSwitch();
    /// Opens the account plan defaults' question or offer while one is pending.
    void showAccountDefaults();
    /// True when another modal is open: the sync's sheets are asked for again once it closes.
    bool waitForOpenModal();
    /// Opens the log editor for a new log draft, or closes it once the draft is gone.
    void showLogDraft();
    /// Opens the route builder on the current plan's atlas route, as the launch asked.
    void showAtlasBuilder();

    Store& store_;
    QPointer<QDialog> garminSheet_;
    bool isolated_;
    Navigation nav_;
    bool fourSection_;

    QAction* newPlan_ = nullptr;
    QAction* savePlan_ = nullptr;
    QAction* copyWetNotes_ = nullptr;
    QWidget* sidebar_ = nullptr;
    QVBoxLayout* sidebarLayout_ = nullptr;
    QButtonGroup* sideButtons_ = nullptr;
    QWidget* detail_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QToolButton* back_ = nullptr;
    QLabel* pageTitle_ = nullptr;
    QWidget* page_ = nullptr;
    /// Pages replaced and waiting for their deferred deletion.
    std::vector<QPointer<QWidget>> retired_;
    /// The control of the shown page that last had the keys: the sidebar takes them on leaving.
    QPointer<QWidget> pageFocus_;
    QMetaObject::Connection focusWatch_;
    /// Where the diver left each page, by its pane's id: the page built again comes back there.
    std::map<std::string, PageMark> marks_;
    MacPane pageShown_;
    bool pageBuilt_ = false;
    /// The one in-window message bar: a notice, or a notice with Undo for an undoable change.
    NoticeBar* bar_ = nullptr;
    QPointer<QDialog> accountSwitch_;
    QPointer<QMessageBox> accountDefaults_;
    QPointer<QWidget> syncWaitingOn_;
    QPointer<QWidget> manual_;
    QPointer<QWidget> glossary_;
    QPointer<QDialog> glossarySheet_;
    bool glossaryShot_ = false;
    bool garminShot_ = false;
    QPointer<QDialog> atlasBuilderSheet_;
    bool atlasBuilderShot_ = false;
    bool atlasBuilderUnfold_ = false;
    QPointer<SyncConflictView> conflictSheet_;
    QPointer<QDialog> logEditor_;
    /// The Plan pane's pages and their state, kept while the window lives.
    PlanTabSession* planSession_ = nullptr;
    ostrakel::Uuid logEditorDraft_;
    DiscardGuard* quitGuard_ = nullptr;
    QPointer<DiscardGuard> leaveGuard_;
    /// Where the diver asked to go while the leave question is open.
    std::optional<Navigation> leaveTo_;
};

} // namespace trevanor

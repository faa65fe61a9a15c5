// The cave wizard's shell: step bar, line strip, beta notice, error line, missing-input banner
// and the current step's page, with the wizard's sheets around them.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

class QLabel;
class QScrollArea;
class QThreadPool;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class HelpRequiredBanner;
class HelpTour;
class SeverityLine;
class VizuBoardSettingsSheet;
class VizuDepthSheet;
class VizuLineEssentials;
class VizuLineStrip;
class VizuSheetFrame;
class VizuStepBar;

/// Never computes a plan: it shows the context's input and result and writes only through the
/// context's actions, its step, the board state and its own sheet flags. The host hands it a
/// fresh context on every redraw; the page of the current step is kept while the step stays.
class VizuWizardView : public QWidget {
    Q_OBJECT
public:
    using Step = ostrakel::VizuSteps::Step;

    /// The pieces the host supplies.
    struct Builders {
        /// The cave step's page.
        std::function<VizuWizardPage*(VizuBoardUI&, VizuPageCallbacks, QWidget* parent)> vizuStep{};
        /// Present only in the guided line flow; its presence switches that flow on.
        std::function<void()> onStart{};
        std::function<QWidget*(QWidget* parent)> editor{};
        /// Wraps the gas details (an empty group without board data) into the details sheet.
        std::function<QWidget*(QWidget* gasDetails, QWidget* parent)> details{};
        std::function<QWidget*(QWidget* parent)> slate{};
    };

    struct Setup {
        VizuBoardUI& ui;
        ostrakel::Settings& defaults;
        /// Where the missing-input banner computes.
        QThreadPool& pool;
        bool aimDefault = false;
    };

    VizuWizardView(VizuWizardContext ctx, Step step, Setup setup, Builders builders,
                   QWidget* parent = nullptr);
    ~VizuWizardView() override;

    /// The gas details shown in the details sheet, built from the board data; none leaves the
    /// sheet's top empty.
    std::function<QWidget*(const VizuBoardData&, VizuBoardUI&)> gasDetails{};
    /// Brings gas details built by `gasDetails` to new board data; without it they are built
    /// anew.
    std::function<void(QWidget*, const VizuBoardData&)> gasDetailsUpdate{};

    /// A fresh context from the host.
    void setContext(VizuWizardContext ctx);
    const VizuWizardContext& context() const { return ctx_; }

    Step step() const { return step_; }
    /// Moves the wizard; announces `stepChanged` on a change.
    void setStep(Step step);

    /// The calculation on the board.
    const std::shared_ptr<VizuShown>& shown() const { return shown_; }
    /// Rebuilt on every call from the shown calculation, the board time and the step.
    std::optional<VizuBoardData> boardData() const;
    /// The step bar's verdict: only while the shown calculation is of the current input.
    std::optional<ostrakel::VizuVerdict::Level> level() const;
    const std::optional<ostrakel::Uuid>& betaNotice() const { return betaNotice_; }
    bool line() const { return static_cast<bool>(builders_.onStart); }

    VizuWizardPage* page() const { return page_; }
    QWidget* pageHost() const { return pageHost_; }

    bool editorOpen() const { return editorOpen_; }
    bool detailsOpen() const { return detailsOpen_; }
    bool slateOpen() const { return slateOpen_; }
    bool whatIfOpen() const { return whatIfOpen_; }
    void setEditorOpen(bool open);
    void setDetailsOpen(bool open);
    void setSlateOpen(bool open);
    void setWhatIfOpen(bool open);

    VizuSheetFrame* editorSheet() const;
    VizuSheetFrame* detailsSheet() const;
    VizuSheetFrame* slateSheet() const;
    VizuSheetFrame* whatIfSheet() const;
    VizuDepthSheet* depthSheet() const;
    VizuBoardSettingsSheet* settingsSheet() const;

    /// The step whose help screen lists a parameter: "penetration" and "route_kind" belong to
    /// the path step.
    static std::optional<Step> targetStep(const std::string& paramId);
    /// The section of the full editor that holds a parameter no step shows (scooter, team).
    static std::optional<QString> editorSection(const std::string& paramId);
    /// Opens the full editor with `section` in view.
    void showEditorSection(const QString& section);
    /// A missing input of another step moves the wizard there instead of opening its card.
    static bool opensCard(const std::optional<std::string>& paramId, Step current);

signals:
    void stepChanged(ostrakel::VizuSteps::Step step);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ShownKey {
        ostrakel::PlanInput input;
        bool has = false;
        bool checked = false;
        std::optional<std::string> error{};
        bool operator==(const ShownKey&) const = default;
    };
    struct SiteKey {
        ostrakel::Uuid id;
        std::optional<std::string> site{};
        bool operator==(const SiteKey&) const = default;
    };
    static ShownKey shownKey(const VizuWizardContext& ctx);
    static SiteKey siteKey(const VizuWizardContext& ctx);

    void appear();
    void refresh();
    void vizuChosen(const SiteKey& before, const SiteKey& after);
    void stepMoved();
    void uiChanged();

    VizuPageCallbacks callbacks();
    VizuBoardActions actions() const;
    std::function<void(const VizuWizardContext::Transform&)> edit() const;
    void buildPage();
    void buildBanner();
    /// Everything drawn from the context, the shown calculation and the board time.
    void redraw();
    void feedPage(const std::optional<VizuBoardData>& board);

    /// `known`: the board data when the caller has it, else derived on demand.
    void syncSheets(const std::optional<VizuBoardData>* known);
    /// Whether another modal is open; the sheets asked meanwhile open once it has closed.
    bool waitsForTurn();
    VizuSheetFrame* openFrame(std::optional<QString> title, std::optional<QString> closeTitle,
                              std::function<void()> close);
    void fillWhatIf();
    void fillDetails(const std::optional<VizuBoardData>& board);
    void declareSheetHelp();

    VizuWizardContext ctx_;
    Step step_;
    QPointer<VizuBoardUI> ui_;
    ostrakel::Settings& defaults_;
    QThreadPool& pool_;
    bool aimDefault_;
    Builders builders_;

    std::shared_ptr<VizuShown> shown_{};
    bool editorOpen_ = false;
    bool detailsOpen_ = false;
    bool slateOpen_ = false;
    bool whatIfOpen_ = false;
    std::optional<ostrakel::Uuid> betaNotice_{};

    /// Board state changes the view makes itself are not redrawn one by one.
    int quiet_ = 0;
    bool hadBoardData_ = false;
    std::optional<ostrakel::Uuid> backdropPlan_{};
    double lastT_ = 0;
    std::int64_t lastSlateRequest_ = 0;
    QPointer<QWidget> waitingOn_;

    QVBoxLayout* column_;
    VizuStepBar* stepBar_;
    VizuLineStrip* strip_ = nullptr;
    QLabel* betaLine_;
    SeverityLine* errorLine_;
    QWidget* bannerBox_;
    HelpRequiredBanner* banner_ = nullptr;
    QScrollArea* pageScroll_;
    HelpTour* tour_;
    QWidget* pageHost_ = nullptr;
    VizuWizardPage* page_ = nullptr;
    VizuLineEssentials* essentials_ = nullptr;

    QPointer<VizuSheetFrame> whatIf_;
    QPointer<VizuSheetFrame> editor_;
    QPointer<VizuSheetFrame> details_;
    QPointer<VizuSheetFrame> slate_;
    QPointer<VizuDepthSheet> depth_;
    std::optional<int> depthShownFor_{};
    QPointer<VizuBoardSettingsSheet> settings_;
    QPointer<QWidget> detailsGroup_;
    QPointer<QWidget> detailsGas_;
    /// What the gas details were last built from: the calculation, the time, the diver shown.
    using DetailsKey = std::tuple<const VizuShown*, double, bool>;
    std::optional<DetailsKey> detailsKey_{};
};

} // namespace trevanor

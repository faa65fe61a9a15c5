// The wizard's check step: the dive replayed over the board, its verdict and fixes.
#pragma once

#include "trevanor/cave/wizard/vizu_check_print.hpp"
#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include "ostrakel/cave/timeline/vizu_verdict.hpp"

#include <QSizeF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class HelpWhyBlock;
class OffMainRun;
class SeverityLine;
class VizuBoardMaps;
class VizuLineDecoCard;
class VizuPlaybackDriver;
class VizuPlaybackTransport;
class VizuTimeSlider;
class VizuVerdictCard;
class WeightsCard;

/// One fix of the plan as offered: `id` is its place in the search's list; `after` is the
/// full-checked level, absent for gear fixes, which are not verified.
struct VizuFixOffer {
    int id = 0;
    ostrakel::VizuVerdict::Fix fix;
    std::optional<ostrakel::VizuVerdict::Level> after{};
};

class VizuCheckStep : public VizuWizardPage {
    Q_OBJECT
public:
    using FixSearch = std::function<std::vector<ostrakel::VizuVerdict::Fix>(
        const ostrakel::PlanInput& input, std::int64_t maxPlans)>;

    /// The fix search's budget of trial plans.
    static constexpr std::int64_t fixBudget = ostrakel::VizuVerdict::searchBudget;

    VizuCheckStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);
    ~VizuCheckStep() override;

    void setState(const VizuPageState& state) override;

    /// Replaces the verdict engine's fix search (run off the main thread).
    void setFixSearch(FixSearch search);
    /// The user defaults the weights card reads and writes; without them it is not shown.
    void setDefaults(ostrakel::Settings* defaults);
    /// Replaces the printing of the plan; it throws to report a failure.
    using Printer = std::function<void(const VizuCheckPrint::Job& job, QWidget* parent)>;
    void setPrinter(Printer printer);

    /// Side by side for a content of `size`, else map above panel.
    static bool isWide(QSizeF size);
    static double panelWidth(QSizeF size);
    static double panelHeight(QSizeF size, double measured);
    /// Rank used to compare levels: green 0, yellow and unknown 1, red 2.
    static int rank(ostrakel::VizuVerdict::Level level);

    const std::optional<std::vector<VizuFixOffer>>& fixes() const { return fixes_; }
    bool verifying() const { return verifying_; }
    const std::optional<std::string>& fixNote() const { return fixNote_; }
    VizuPlaybackDriver& playback() const { return *playback_; }
    /// Why the last print failed; the print alert is up while it is present.
    const std::optional<std::string>& printNote() const { return printNote_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Content { none, error, working, noData, board };
    struct FixKey {
        ostrakel::PlanInput input;
        bool checked = false;
        std::string lang;
        bool ok = false;

        bool operator==(const FixKey&) const = default;
    };

    void build();
    QWidget* buildPanel();
    void showBoard(const VizuBoardData& board, const ostrakel::VizuVerdict::Verdict& verdict);
    void arrange();
    void stopFixes();
    void startFixes(const VizuBoardData& board, const ostrakel::VizuVerdict::Verdict& verdict);
    void gotCandidates(std::uint64_t run, const ostrakel::PlanInput& input,
                       ostrakel::VizuVerdict::Level level,
                       std::vector<ostrakel::VizuVerdict::Fix> list);
    void verifyFrom(std::uint64_t run, std::size_t index);
    void refreshFixes();
    void refreshNote();
    void choose(const VizuFixOffer& offer);
    void updateVerdictCard(const VizuBoardData& board,
                           const ostrakel::VizuVerdict::Verdict& verdict);
    void updateCylinders(const VizuBoardData& board);
    void updateWeights();
    void printPlan();

    /// Until the first state: an input without a cave plan, for which the page shows nothing.
    VizuWizardContext ctx_;
    std::optional<VizuBoardData> data_{};
    bool line_ = false;
    Content content_ = Content::none;
    FixSearch search_;
    ostrakel::Settings* defaults_ = nullptr;
    Printer printer_;
    VizuBoardActions actions_{};
    std::optional<std::string> printNote_{};
    QMessageBox* printAlert_ = nullptr;

    // Fix state.
    std::optional<FixKey> fixKey_{};
    std::uint64_t fixRun_ = 0;
    OffMainRun* fixRunner_ = nullptr;
    ostrakel::VizuVerdict::Level fixLevel_ = ostrakel::VizuVerdict::Level::unknown;
    std::optional<ostrakel::PlanInput> fixInput_{};
    std::vector<ostrakel::VizuVerdict::Fix> candidates_{};
    std::vector<VizuFixOffer> verified_{};
    std::vector<VizuFixOffer> gear_{};
    std::optional<std::vector<VizuFixOffer>> fixes_{};
    bool verifying_ = false;
    std::optional<std::string> fixNote_{};
    bool fixesShown_ = false;

    double panelHeight_ = 260;
    VizuPlaybackDriver* playback_;
    std::optional<std::string> headline_{};
    std::optional<ostrakel::PlanInput> playedInput_{};
    std::optional<bool> playedChecked_{};

    SeverityLine* banner_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* errorPage_ = nullptr;
    SeverityLine* error_ = nullptr;
    QWidget* workingPage_ = nullptr;
    QWidget* noDataPage_ = nullptr;
    QWidget* split_ = nullptr;
    QBoxLayout* splitLayout_ = nullptr;
    QWidget* mapBox_ = nullptr;
    VizuBoardMaps* maps_ = nullptr;
    QScrollArea* panel_ = nullptr;
    QWidget* panelBody_ = nullptr;
    QHBoxLayout* verdictRow_ = nullptr;
    VizuVerdictCard* verdictCard_ = nullptr;
    QToolButton* undo_ = nullptr;
    QVBoxLayout* noLineBox_ = nullptr;
    QWidget* noLine_ = nullptr;
    std::optional<ostrakel::PlanInput> noLineInput_{};
    QPushButton* print_ = nullptr;
    QVBoxLayout* decoBox_ = nullptr;
    VizuLineDecoCard* deco_ = nullptr;
    HelpWhyBlock* why_ = nullptr;
    QLabel* turnLimit_ = nullptr;
    QWidget* checking_ = nullptr;
    VizuPlaybackTransport* transport_ = nullptr;
    QVBoxLayout* sliderBox_ = nullptr;
    VizuTimeSlider* slider_ = nullptr;
    QScrollArea* cylinders_ = nullptr;
    QWidget* fixBox_ = nullptr;
    QVBoxLayout* fixColumn_ = nullptr;
    QWidget* fixContent_ = nullptr;
    QVBoxLayout* weightsBox_ = nullptr;
    WeightsCard* weights_ = nullptr;
    /// What the card last advised on: the board time moves often, the plan and log seldom.
    std::optional<ostrakel::PlanInput> weightsInput_{};
    std::vector<ostrakel::RecordSnapshot::LogEntry> weightsLog_{};
    QWidget* noteRow_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* noteUndo_ = nullptr;
};

} // namespace trevanor

// Cards of the guided line flow: bailout cylinders, the deco schedule after the exit, printing.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "trevanor/cave/board/vizu_shown.hpp"
#include "trevanor/output/vizu_print_document.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QMessageBox;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

/// The enabled bailout cylinders of a rebreather plan; hidden for an open-circuit plan.
class VizuLineBailoutCard : public QWidget {
    Q_OBJECT
public:
    VizuLineBailoutCard(ostrakel::PlanInput input, std::function<void()> openEditor,
                        QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);

private:
    void rebuild();

    ostrakel::PlanInput input_;
    std::function<void()> openEditor_;
    std::optional<std::vector<std::string>> lines_;
    QVBoxLayout* list_;
};

/// The run times and the schedule from the cave exit to the surface; hidden for a failed result.
class VizuLineDecoCard : public QWidget {
    Q_OBJECT
public:
    VizuLineDecoCard(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
                     QWidget* parent = nullptr);

    void setState(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result);

    /// The displayed steps from the exit on: stops inside the cave, every later step but the
    /// descent and levels, and a gas switch at the exit itself.
    static std::vector<ostrakel::PlanStep> afterExit(const ostrakel::PlanInput& input,
                                                     const ostrakel::Vizu::VizuResult& result);
    /// The schedule lines of those steps, with the totals and gas left, joined by line feeds.
    static std::string schedule(const ostrakel::PlanInput& input,
                                const ostrakel::Vizu::VizuResult& result);
    /// The result's warnings, each after its severity mark, joined by line feeds.
    static std::string warnings(const ostrakel::Vizu::VizuResult& result);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitSchedule();

    QLabel* times_;
    QLabel* schedule_;
    QLabel* warnings_;
    QScrollArea* scroll_ = nullptr;
};

/// Prints the shown plan once its result was checked; a failure is shown in an alert.
class VizuLinePrintButton : public QWidget {
    Q_OBJECT
public:
    /// Prints a built document under a job title; the default asks for a printer.
    /// Prints a document under a job title, proposing the file of the plan name it is given.
    using Printer = std::function<void(const PlanPrint::VizuPrintDocument&, const std::string&,
                                       const std::string&)>;

    VizuLinePrintButton(VizuWizardContext ctx, std::shared_ptr<VizuShown> shown,
                        QWidget* parent = nullptr);

    void setState(VizuWizardContext ctx, std::shared_ptr<VizuShown> shown);
    void setPrinter(Printer printer) { printer_ = std::move(printer); }
    /// The message of the last failure, until its alert is closed.
    const std::optional<std::string>& note() const { return note_; }

private:
    void apply();
    void run();
    void showNote();

    VizuWizardContext ctx_;
    std::shared_ptr<VizuShown> shown_;
    Printer printer_;
    std::optional<std::string> note_;
    QPushButton* button_;
};

} // namespace trevanor

// The start page of a guided mode, before its interview opens.
#pragma once

#include "trevanor/controls/soon_call.hpp"

#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/vizu_line.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

class QMessageBox;
class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
}

namespace trevanor {

class DiscardGuard;
class PlanTabContext;

/// The cave mode shows the line flow's start while that flow is on, its start buttons otherwise.
/// The page redraws itself from the state and the guided model, and only when what it shows
/// changes, so that a button keeps the keyboard focus across unrelated changes.
class PlanStartPage : public QWidget {
    Q_OBJECT
public:
    PlanStartPage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ostrakel::ProvMode mode() const { return mode_; }

    /// The question asked before typed interview answers are replaced, while it is open.
    QPointer<DiscardGuard> newGuard() const { return newGuard_; }
    /// The question about an unsaved cave plan while it is open.
    QMessageBox* question() const { return question_; }

    /// A draft's name with its save time, as the cave start buttons list it.
    static QString draftName(const ostrakel::PlanInput& draft);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QString signature() const;
    QWidget* guidedContent();
    QWidget* caveContent();

    /// Starts the mode's interview afresh, asking first when answers the diver typed would go.
    void newInterview(ostrakel::ProvMode mode);
    /// Starts a new cave plan, asking first when the open one would be lost.
    void newCave(bool ccr);
    void openPlanSection();
    void continueLine(const ostrakel::VizuLine::Continue& target);
    void resumeDraft(const ostrakel::Uuid& id, const std::string& name);
    void syncQuestion();
    enum class Answer { save, draft, cancel };
    void answer(Answer choice);

    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QString shown_;
    SoonCall soon_{this, [this] { rebuild(); }};
    QPointer<QMessageBox> question_;
    QPointer<DiscardGuard> newGuard_;
};

} // namespace trevanor

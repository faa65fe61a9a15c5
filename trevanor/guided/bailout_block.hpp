// The bailout part of a computed rebreather plan: where the failure is assumed, the scenario,
// ascent and run time on bailout, how the failure is calculated, the decision time and the gas
// left. A change of way or decision time marks every number stale until the run for the new
// choice is back, so the block never mixes numbers of two runs.
#pragma once

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace trevanor {

class GasLeftBlock;
class StoreGuided;

class BailoutBlock : public QWidget {
    Q_OBJECT
public:
    BailoutBlock(StoreGuided& guided, ostrakel::ProvMode mode,
                 ostrakel::GasRemaining::RowName name = {}, QWidget* parent = nullptr);
    ~BailoutBlock() override;
    /// The run whose summary has a bailout part, and the tree it came from.
    void show(const ostrakel::DuzeduridRun& run, const ostrakel::ModeTree& tree);
    /// The shown numbers belong to an earlier way or decision time.
    bool stale() const { return stale_; }
    bool delayBad() const { return delayBad_; }

signals:
    /// A run for the current choice came back and is shown.
    void recomputed();

private:
    double storedDelay() const;
    void delayEdited(const QString& text);
    void commitDelay();
    void choicesChanged();
    void showWays();
    void setStale(bool stale);

    StoreGuided& guided_;
    ostrakel::ProvMode mode_;
    ostrakel::GasRemaining::RowName name_;
    std::optional<ostrakel::DuzeduridRun> run_;
    ostrakel::ModeTree tree_;
    std::optional<ostrakel::BailoutChoice> shownChoice_;
    std::optional<QString> delayText_;
    bool delayBad_ = false;
    bool stale_ = false;
    /// Tells a run that comes back after the block is gone or a newer one was asked.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
    QWidget* numbers_;
    QLabel* head_;
    QLabel* scenario_;
    QLabel* ascent_;
    QLabel* staleNote_;
    std::map<ostrakel::BailoutWay, QPushButton*> ways_;
    QLineEdit* delay_;
    QLabel* hint_;
    GasLeftBlock* gasLeft_;
    QLabel* error_;
};

} // namespace trevanor

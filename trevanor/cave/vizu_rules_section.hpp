// The gas rules of the cave plan in the plan form: for open circuit the turn rule with its share
// and reserve, the stage drop rule, the twinset, the sidemount balance and the out-of-gas
// scenario; for a rebreather the bailout of the diver. Every change goes through `updateVizu`.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class VizuRulesSection : public QWidget {
    Q_OBJECT
public:
    explicit VizuRulesSection(Store& store, QWidget* parent = nullptr);

private:
    void rebuild();
    void buildOpenCircuit(QVBoxLayout* column);
    void buildRebreather(QVBoxLayout* column);
    /// A group under a toggle that starts folded and keeps its state while the section lives.
    QWidget* group(const QString& title, const QString& id, bool& open, QWidget* body);

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    bool outOfGasOpen_ = false;
    bool stressOpen_ = false;
};

} // namespace trevanor

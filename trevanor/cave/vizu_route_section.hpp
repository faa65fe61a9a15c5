// The route of the cave plan in the plan form: the point table, swim speed, hold and jump
// times, the section chart, the quick line, line marks and stage zones. Every edit replaces the
// state's plan, whose change hook recompiles and recalculates it.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class Store;

class VizuRouteSection : public QWidget {
    Q_OBJECT
public:
    /// `withSource`: the form offers the route's source itself (the wizard shows its own).
    VizuRouteSection(Store& store, bool withSource, QWidget* parent = nullptr);

    bool withSource() const { return withSource_; }

private:
    void rebuild();
    void rebuildContent();
    void refreshChart();
    void buildLine(QVBoxLayout* column);
    void buildCommon(QVBoxLayout* column);
    QWidget* pointTable();
    QWidget* quickLine();
    QWidget* marks();
    QWidget* zones();
    /// A group under a toggle that starts folded and keeps its state while the section lives.
    QWidget* group(const QString& title, const char* id, bool& open, QWidget* body);

    Store& store_;
    bool withSource_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    QVBoxLayout* chartBox_ = nullptr;
    double simpleEntry_ = 9;
    double simpleMax_ = 30;
    double simplePen_ = 300;
    bool quickOpen_ = false;
    bool marksOpen_ = false;
    bool zonesOpen_ = false;
};

} // namespace trevanor

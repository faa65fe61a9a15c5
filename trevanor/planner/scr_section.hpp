// The semi-closed rebreather settings of a plan that is not closed-circuit.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
struct PlanSettings;
} // namespace ostrakel

namespace trevanor {

class Store;

class ScrSection : public QWidget {
    Q_OBJECT
public:
    explicit ScrSection(Store& store, QWidget* parent = nullptr);

    /// The bailout breathing rate the toggle starts from.
    static double bailoutDefault(const ostrakel::PlanSettings& settings);
    /// The whole number the ratio field shows for a stored ratio; 20 when the ratio has no
    /// finite reciprocal.
    static double ratioShown(double ratio);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor

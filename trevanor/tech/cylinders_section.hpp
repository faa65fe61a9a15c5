// The plan's cylinders and gases: one row per cylinder, laid out by breathing mode.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
} // namespace ostrakel

namespace trevanor {

class Store;

class CylindersSection : public QWidget {
    Q_OBJECT
public:
    explicit CylindersSection(Store& store, QWidget* parent = nullptr);

    /// Removes the cylinder from the current plan, or says through the state's message why it
    /// cannot (the last one, one a level breathes from, an index outside the list).
    static void removeCylinder(Store& store, std::int64_t index);

private:
    /// What decides the rows: a plan change that keeps it updates the rows in place, so a
    /// field being typed in keeps its focus and text.
    struct Shape {
        ostrakel::Uuid planId;
        ostrakel::BreathingMode mode = ostrakel::BreathingMode::oc;
        bool vizu = false;
        std::vector<std::pair<ostrakel::Uuid, ostrakel::GasRole>> cylinders;
        bool operator==(const Shape&) const = default;
    };
    static Shape shapeOf(const ostrakel::PlanInput& plan);

    void planChanged();
    void rebuild();
    void showFacts();
    void addRow(QVBoxLayout* column, std::size_t index, const std::optional<QString>& fixedRole,
                bool firstRow);

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    std::vector<std::pair<QPointer<QLabel>, std::size_t>> facts_;
    std::optional<Shape> shape_;
    std::vector<std::function<void(const ostrakel::PlanInput&)>> updaters_;
};

} // namespace trevanor

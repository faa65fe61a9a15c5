// The plan's cylinders and gases: one row per cylinder, laid out by breathing mode.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
class Uuid;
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
    void rebuild();
    void showFacts();
    void addRow(QVBoxLayout* column, std::size_t index, const std::optional<QString>& fixedRole,
                bool firstRow);

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    std::vector<std::pair<QPointer<QLabel>, std::size_t>> facts_;
};

} // namespace trevanor

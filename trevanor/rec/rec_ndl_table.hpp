// The table of no-stop limits by depth and nitrox mix, for a first dive or for the next dive
// after the series.
#pragma once

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_rec.hpp"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QGridLayout;
class QLabel;

namespace trevanor {

class NumField;

class RecNdlTable : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<int, 5> gases = {21, 28, 32, 36, 40};

    /// One cell: its text, whether it is a dash, and whether it is the column of the mix in use.
    struct Cell {
        QString text;
        bool dash = false;
        bool current = false;
    };
    /// The limit at `depthM` on `o2` percent from `table`; a dash while a run is pending or
    /// failed and beyond the mix's depth at 1.4 bar, "∞" for 999 and above, a dash when the table
    /// has no figure.
    static Cell cell(const RecState& state, const StoreRec::NdlTable& table, bool busy, bool failed,
                     double depthM, int o2);
    /// The table's key of a depth and a mix ("18-32").
    static std::string key(double depthM, int o2);
    /// The rows shown: those the published tables were worked out for, else (while a run is
    /// pending) the rows of the current units.
    static std::vector<double> rows(const StoreRec& rec);

    /// `next`: the table of a dive after the last one of the series.
    RecNdlTable(Store& store, bool next, QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    bool next_;
    QLabel* progress_;
    QLabel* error_;
    QLabel* heading_;
    NumField* interval_ = nullptr;
    QLabel* subheading_ = nullptr;
    QWidget* grid_ = nullptr;
    QLabel* caption_;
};

} // namespace trevanor

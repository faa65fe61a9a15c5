// A small table of text cells in a cave result card: an optional header, trailing-aligned
// number columns, and rows marked strong or danger.
#pragma once

#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace trevanor {

class VizuCellsGrid : public QWidget {
    Q_OBJECT
public:
    struct Mark {
        bool strong = false;
        bool danger = false;
    };

    /// `marks` may be shorter than `rows`: the rows beyond it are plain. A `wrapping` grid
    /// breaks its headers and cells at their blanks, so that it fits the width it is given and
    /// needs no scroll bar that could hide a column or a row.
    VizuCellsGrid(std::vector<std::string> header, std::vector<std::vector<std::string>> cells,
                  std::set<int> trailing, std::vector<Mark> rowMarks, QWidget* parent = nullptr,
                  bool wrapping = false);

    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    const std::vector<Mark>& marks() const { return marks_; }

private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<Mark> marks_;
};

} // namespace trevanor

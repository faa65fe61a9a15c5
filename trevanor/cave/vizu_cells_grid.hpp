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

    /// `marks` may be shorter than `rows`: the rows beyond it are plain. The `wrapped` columns
    /// break their text into lines and take the width left, so the grid needs no side scroll.
    VizuCellsGrid(std::vector<std::string> header, std::vector<std::vector<std::string>> cells,
                  std::set<int> trailing, std::vector<Mark> rowMarks, QWidget* parent = nullptr,
                  std::set<int> wrapped = {});

    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    const std::vector<Mark>& marks() const { return marks_; }

private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<Mark> marks_;
};

} // namespace trevanor

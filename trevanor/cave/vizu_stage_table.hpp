// The stages of a cave result: seven columns where they fit whole, else one block per stage.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace trevanor {

class VizuStageTable : public QWidget {
    Q_OBJECT
public:
    /// `header` names the columns of `rows` and `units` the unit of each column's bare figures
    /// ("" for none): under the headings in columns, beside the name in a block. A row's
    /// trailing empty cells belong to the last filled one, which stands across them, and an
    /// empty cell between is left out (in a block, every figure is named by its column).
    VizuStageTable(std::vector<std::string> header, std::vector<std::string> units,
                   std::vector<std::vector<std::string>> rows, QWidget* parent = nullptr);

    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    /// Whether the stages stand in columns at the present width (else in blocks).
    bool inColumns() const { return inColumns_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fitsInColumns(int width) const;

    std::vector<std::vector<std::string>> rows_;
    QWidget* columns_;
    QWidget* blocks_;
    bool inColumns_ = true;
};

} // namespace trevanor

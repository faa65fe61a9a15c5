// Cards in as many equal columns of a minimum width as the available width holds.
#pragma once

#include <QWidget>

#include <cstddef>
#include <vector>

class QGridLayout;

namespace trevanor {

class VizuCardGrid : public QWidget {
    Q_OBJECT
public:
    /// Columns are at least `minColumn` wide with 10 between columns and rows.
    explicit VizuCardGrid(int minColumn, QWidget* parent = nullptr);

    void add(QWidget* card);
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int minColumn_;
    QGridLayout* grid_;
    std::vector<QWidget*> cards_;
    int columns_ = 0;
    std::size_t placed_ = 0;
};

} // namespace trevanor

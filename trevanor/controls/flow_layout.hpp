// A layout that places its items left to right and wraps them onto further lines.
#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <vector>

namespace trevanor {

class FlowLayout : public QLayout {
    Q_OBJECT
public:
    struct Row {
        std::vector<int> items;
        int width = 0;
        int height = 0;
    };

    FlowLayout(int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    /// Items of the given ideal sizes in rows no wider than `width` (a wider item gets a row of
    /// its own); never empty.
    static std::vector<Row> arrange(const QList<QSize>& sizes, int width, int spacing);
    /// The size of the arranged rows: the widest row, the rows' heights and the gaps.
    static QSize measure(const std::vector<Row>& rows, int lineSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSize> itemSizes() const;

    QList<QLayoutItem*> items_;
    int spacing_;
    int lineSpacing_;
};

} // namespace trevanor

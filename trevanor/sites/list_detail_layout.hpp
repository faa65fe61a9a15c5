// The sidebar's list with the selected record's detail under it.
#pragma once

#include <QLayout>
#include <QPointer>

class QScrollArea;

namespace trevanor {

/// The detail gets the height its content asks for, the list keeps at least `listMinimum`, and
/// the list takes whatever is left; a detail taller than its share scrolls. Without a detail
/// shown the list fills the whole height.
class ListDetailLayout : public QLayout {
public:
    ListDetailLayout(QWidget* list, QScrollArea* detail, int listMinimum, int spacing,
                     QWidget* parent = nullptr);
    ~ListDetailLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Vertical; }

    /// The detail's height in a column of `height`, for a content of `content`.
    static int detailHeight(int height, int content, int listMinimum, int spacing);

private:
    int detailContentHeight() const;

    QList<QLayoutItem*> items_;
    QPointer<QScrollArea> detail_;
    int listMinimum_;
    int gap_;
};

} // namespace trevanor

// The rows of the dive sites screen's list: section headers, own, found and dived places, own
// and found centres, drawn by one delegate so that long lists stay fast.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

namespace trevanor {

struct SiteListRow {
    enum class Kind { header, own, found, spot, ownCenter, foundCenter };
    Kind kind = Kind::own;
    QString id; ///< the record's or cluster's id, lower case; the header's section name
    QString title;
    QString subtitle;
    QString trailing; ///< distance or count text
    bool favorite = false;
    int dives = 0;
    QString button; ///< the text of the row's small button (add, add all); empty for none
};

class SiteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { idRole = Qt::UserRole + 1, kindRole, buttonRole };
    using QAbstractListModel::QAbstractListModel;

    /// Replaces every row at once.
    void setRows(std::vector<SiteListRow> rows);
    const std::vector<SiteListRow>& rows() const { return rows_; }
    /// The row of an id, or -1.
    int rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<SiteListRow> rows_;
};

/// Two lines per record, a bold header line per section, and the small button at the right
/// end; a click on the button runs `onButton` with the row.
class SiteListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    std::function<void(int row)> onButton;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    /// Where the row's button is drawn.
    static QRect buttonRect(const QStyleOptionViewItem& option, const QString& text);
};

} // namespace trevanor

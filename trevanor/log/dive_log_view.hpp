// The page of the dive log: the logged dives as a searchable table, the total dive hours, and
// the way into importing, new entries, the entry editor, the profile sheet and deletion.
#pragma once

#include "trevanor/log/dive_log_rows.hpp"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace trevanor {

class DiveLogEditor;
class DiveProfileSheet;
class Store;

/// The log's entries as the table shows them: all rows, and the positions the search keeps.
class DiveLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { date, site, depth, time, temperature, gases, source, actions, columns };
    /// The badges of the source cell (a QStringList).
    static constexpr int badgesRole = Qt::UserRole + 1;
    static constexpr int profileRole = Qt::UserRole + 2;

    explicit DiveLogModel(QObject* parent = nullptr);

    void setRows(std::vector<DiveLogRows::Row> rows);
    void setQuery(const QString& query);
    const std::vector<DiveLogRows::Row>& allRows() const { return rows_; }
    const DiveLogRows::Row& shownRow(int row) const { return rows_[shown_[row]]; }
    int shownCount() const { return static_cast<int>(shown_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<DiveLogRows::Row> rows_;
    std::vector<std::size_t> shown_;
    QString query_;
};

/// Draws the source badges and the three action buttons of a row, and reports clicks on them.
class DiveLogDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Action { profile, edit, remove };
    using QStyledItemDelegate::QStyledItemDelegate;

    /// Where the action's button lies in a cell of the action column.
    static QRect buttonRect(const QRect& cell, Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void triggered(int row, trevanor::DiveLogDelegate::Action action);
};

class DiveLogView : public QWidget {
    Q_OBJECT
public:
    DiveLogView(Store& store, std::function<void()> openImport, QWidget* parent = nullptr);

    DiveLogModel& model() const { return *model_; }
    QTableView* table() const { return table_; }
    /// The editor or the profile sheet while it is open.
    DiveLogEditor* editor() const;
    DiveProfileSheet* profileSheet() const;
    /// The row of import, new-entry and search above the table; a sheet opened here keeps it
    /// in sight.
    QWidget* toolbar() const { return header_; }

    void edit(const ostrakel::DiveLogEntry& entry);
    void showProfile(const ostrakel::DiveLogEntry& entry);

protected:
    void showEvent(QShowEvent* event) override;
    /// The table's keys: Return opens the current dive, Delete asks to delete it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    /// Widens the source column to the widest row of badges.
    void fitSourceColumn();
    void fitGasesColumn();
    void refreshHeader();
    void consumeLink();
    void newEntry();
    void act(int row, DiveLogDelegate::Action action);
    /// Deleting a dive takes its profile with it: asked first, Return keeps it.
    void askDelete(const ostrakel::DiveLogEntry& entry);
    QWidget* buildEmptyState();
    /// The import, new-entry and log-from-plan buttons, named after `stem`; gives the second.
    QPushButton* addActions(QBoxLayout* row, QWidget* parent, const QString& stem);

    Store& store_;
    std::function<void()> openImport_;
    DiveLogModel* model_;
    QWidget* header_ = nullptr;
    QStackedWidget* stack_;
    QTableView* table_;
    QLineEdit* search_;
    QLabel* summary_;
    QProgressBar* busy_;
    QPushButton* newButton_;
    QPushButton* emptyNewButton_ = nullptr;
    QPointer<DiveLogEditor> editor_;
    QPointer<DiveProfileSheet> profileSheet_;
    QPointer<QMessageBox> deleteAsk_;
};

} // namespace trevanor

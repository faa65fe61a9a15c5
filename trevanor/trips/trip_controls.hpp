// Small controls the trip pages share: the amber fly-after-dive box, a logged dive's summary,
// the notes field, a section header, a clickable row, and the choosing sheets.
#pragma once

#include "trevanor/trips/editor_sheet.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/trips/trip.hpp"

#include <QFrame>
#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class TripUI;

namespace TripControls {

/// A label that shows record text as it stands, never as markup.
QLabel* plain(const QString& words, QWidget* parent, double scale = 1.0, bool bold = false);
QLabel* secondary(const QString& words, QWidget* parent, double scale = 0.9);
/// Amber, for warnings.
QLabel* amberLine(const QString& words, QWidget* parent);
/// The warning box of a flight that leaves too early after diving.
QFrame* amberBanner(const QString& title, const QString& words, const QString& hint,
                    QWidget* parent);
/// What a fly-after-dive line says while its check is worked out again.
QString flyPending();
/// A fly-after-dive line whose check is worked out again: greyed, saying so, in the room of
/// the `held` line it stands for, so that nothing below it moves when the answer comes.
QLabel* pendingLine(const QString& words, const QString& held, QWidget* parent, double scale = 0.9);
/// The warning box of a flight whose check is worked out again, greyed, in the held box's room.
QFrame* pendingBanner(const QString& title, const QString& held, const QString& hint,
                      QWidget* parent);
/// Site (else where it came from), then date · depth · minutes.
QWidget* diveLine(const ostrakel::DiveLogEntry& entry, QWidget* parent);
/// A section's heading with its add button ("trip-" + `id`).
QWidget* header(const QString& title, const QString& add, const QString& id,
                std::function<void()> action, QWidget* parent);

} // namespace TripControls

/// A row of lines that opens something when clicked anywhere on it.
class TripRowButton : public QFrame {
    Q_OBJECT
public:
    explicit TripRowButton(QWidget* parent = nullptr);
    QVBoxLayout* lines() const { return lines_; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* lines_;
};

/// Notes that save when the user leaves the field or presses Ctrl+Return after editing, and
/// that follow stored changes while the field is not being edited.
class NotesField : public QPlainTextEdit {
    Q_OBJECT
public:
    NotesField(std::function<void(const std::string&)> save, QWidget* parent = nullptr);
    /// The stored text; shown unless the user is editing.
    void setStored(const std::string& stored);
    /// Saves the typed text when the user changed it.
    void commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    /// Leaving the page or closing the window keeps what was typed.
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(const std::string&)> save_;
    std::string stored_;
    bool edited_ = false;
    bool filling_ = false;
};

/// The log with a tick per dive, newest first; saving links the ticked dives and unlinks the
/// others. A failed write shows why and keeps the sheet open.
class DivePickerSheet : public EditorSheet {
    Q_OBJECT
public:
    DivePickerSheet(TripUI& ui, ostrakel::Trip trip, QWidget* parent = nullptr);
    QLineEdit* search() const { return search_; }
    std::vector<QCheckBox*> boxes() const;
    const std::set<std::string>& picked() const { return picked_; }
    bool save();

private:
    void fill();
    TripUI& ui_;
    ostrakel::Trip trip_;
    std::set<std::string> picked_;
    QLineEdit* search_;
    QVBoxLayout* rows_;
    QWidget* rowBox_;
};

/// Several of a list of (id, title) pairs, searchable; `done` hears the ids in list order.
class PickerSheet : public EditorSheet {
    Q_OBJECT
public:
    PickerSheet(const QString& title, std::vector<std::pair<std::string, std::string>> items,
                bool switchOn, std::function<bool(const std::vector<std::string>&)> done,
                QWidget* parent = nullptr);
    QLineEdit* search() const { return search_; }
    std::vector<QCheckBox*> boxes() const;
    bool save();

private:
    void fill();
    std::vector<std::pair<std::string, std::string>> items_;
    bool switchOn_;
    std::function<bool(const std::vector<std::string>&)> done_;
    std::set<std::string> picked_;
    QLabel* problem_;
    QLineEdit* search_;
    QVBoxLayout* rows_;
    QWidget* rowBox_;
};

} // namespace trevanor

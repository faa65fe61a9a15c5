// Small controls the trip pages share: the amber fly-after-dive box, a logged dive's summary,
// the notes field, a section header, a clickable row, and the choosing sheets.
#pragma once

#include "trevanor/trips/editor_sheet.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_safety.hpp"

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
/// What a fly-after-dive line says while its check is worked out again.
QString flyPending();
/// A fly-after-dive line whose check is worked out again: greyed, saying so, in the room of
/// the `held` line it stands for, so that nothing below it moves when the answer comes.
QLabel* pendingLine(const QString& words, const QString& held, QWidget* parent, double scale = 0.9);
/// A fly-after-dive line of the catalogue (too soon, clear to fly) for `check`: its times in
/// the clock of the flight's zone, named once ahead of them, and in the form every trip time
/// takes on screen.
QString flyText(ostrakel::TextId id, const ostrakel::TripSafety::FlightCheck& check);
/// The rule a fly-after-dive time comes from, by its name and hours; `byModel`, the tissue
/// calculation of the dive made the wait longer than the rule's.
QString ruleLine(ostrakel::NoFly::Rule rule, bool byModel);

/// What the fly-after-dive line of a flight that has a departure says of it.
struct FlyState {
    enum class Kind { tooSoon, clear, noDive, pending };
    Kind kind = Kind::noDive;
    QString words;
    /// The line's too-soon form: every state keeps its room, so that a dive logged, moved or
    /// worked out again moves nothing below the line.
    QString room;
    /// The rule the verdict comes from; empty while there is none.
    QString rule;
    /// The check last worked out found the flight too soon.
    bool tooSoon = false;
};
/// The state of `flight` by `checks`; `held`, the checks are being worked out again.
FlyState flyState(const ostrakel::Flight& flight,
                  const std::vector<ostrakel::TripSafety::FlightCheck>& checks, bool held);
/// The flight's fly-after-dive box: amber when too soon, grey otherwise; an empty `title`
/// names no flight (the box stands in the flight's row).
QFrame* flyBanner(const QString& title, const FlyState& state, QWidget* parent);
/// A logged dive's name: its site, else Garmin's name for it, else "No site"; the program that
/// wrote its file never stands for it.
QString diveName(const ostrakel::DiveLogEntry& entry);
/// `diveName`, then date · depth · minutes.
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

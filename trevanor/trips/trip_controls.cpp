// The trip pages' shared controls and choosing sheets.
#include "trevanor/trips/trip_controls.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;

namespace {

// Builds the labels, fly-after-dive boxes, dive lines and clickable rows the trip pages share,
// with a notes field and two sheets of searchable check boxes. A flight's box takes two steps:
// flyState turns the flight and its checks into words, a rule and the longest text to leave room
// for, and flyBanner chooses the frame for that state. Both sheets keep the ticked ids in picked_,
// apart from the rows, so refilling the list on a search loses no tick, and save works from that
// set. This limit caps the matching rows a sheet builds at once.
constexpr int maxRows = 300;
/// A flight's fly-after-dive line while its check is worked out again.
constexpr ostrakel::TextId flyPendingText{27980};
/// A flight's fly-after-dive line while no dive before it is known.
constexpr ostrakel::TextId noDiveBeforeText{28480};
/// The rule a fly-after-dive time comes from, and the same rule lengthened by the tissues.
constexpr ostrakel::TextId ruleText{29261};
constexpr ostrakel::TextId ruleByModelText{29262};
/// A time with the zone its wall clock is in.
constexpr ostrakel::TextId zonedTimeText{28650};
/// A line whose every time is on one zone's wall clock, the zone named first.
constexpr ostrakel::TextId zoneLeadText{28781};
constexpr ostrakel::TextId noSiteText{1379};

/// Takes the height the tallest of its held texts would take at the same width: a shorter
/// line in its place would let what lies below move up, and back down once the answer comes.
class HeldRoomLabel final : public QLabel {
public:
    // The measuring labels have no parent, so held_ alone owns them. They wrap as the callers make
    // the visible label wrap; otherwise their heights would not compare.
    HeldRoomLabel(const QString& words, const QStringList& held, QWidget* parent)
        : QLabel(words, parent) {
        for (const QString& one : held) {
            auto& measure = held_.emplace_back(std::make_unique<QLabel>(one));
            measure->setTextFormat(Qt::PlainText);
            measure->setWordWrap(true);
        }
    }
    // Layouts ask for heightForWidth only when this is true, and the held room depends on that
    // call.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        int height = QLabel::heightForWidth(width);
        for (const auto& measure : held_) {
            // The font is copied at each measurement because callers scale this label's font after
            // construction. If the shown words need one line of 18 and a held text needs two, the
            // label asks for 36.
            measure->setFont(font());
            height = std::max(height, measure->heightForWidth(width));
        }
        return height;
    }
    QSize sizeHint() const override {
        QSize size = QLabel::sizeHint();
        for (const auto& measure : held_) {
            measure->setFont(font());
            // Width and height grow separately, so the result can take its width from one text and
            // its height from another.
            size = size.expandedTo(measure->sizeHint());
        }
        return size;
    }
    QSize minimumSizeHint() const override {
        QSize size = QLabel::minimumSizeHint();
        for (const auto& measure : held_) {
            measure->setFont(font());
            size = size.expandedTo(measure->minimumSizeHint());
        }
        return size;
    }

private:
    /// Never shown: they only measure.
    std::vector<std::unique_ptr<QLabel>> held_;
};
// The limit counts a surrogate pair as one character, as firstCharacters does, so the stored
// string may hold more than 4000 UTF-16 units.
constexpr int maxNoteCharacters = 4000;

// An empty query lets everything through, so a sheet opens with its full list up to maxRows.
bool passes(const QString& searched, const QString& query) {
    return query.isEmpty() || searched.contains(query, Qt::CaseInsensitive);
}

/// The first `count` characters as the user sees them.
QString firstCharacters(const QString& words, int count) {
    QString out;
    int seen = 0;
    for (qsizetype i = 0; i < words.size() && seen < count; ++seen) {
        // A surrogate pair is two units but is taken whole and counted once, so the cut can't
        // leave half a character. With a count of 2, a letter followed by an emoji gives three
        // units. A high surrogate at the very end is taken as one unit.
        const qsizetype step = words.at(i).isHighSurrogate() && i + 1 < words.size() ? 2 : 1;
        out.append(words.mid(i, step));
        i += step;
    }
    return out;
}

// Hands back the inner widget and its layout through box and rows, which the sheet's fill then
// empties and refills. The area takes ownership of the inner widget, and being resizable it
// stretches the rows to its own width.
QWidget* scrolled(QWidget* owner, QWidget*& box, QVBoxLayout*& rows) {
    auto* area = new QScrollArea(owner);
    area->setWidgetResizable(true);
    area->setMinimumHeight(260);
    box = new QWidget(area);
    rows = new QVBoxLayout(box);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(4);
    area->setWidget(box);
    return area;
}

/// The fly-after-dive box of `name`: amber for a flight that leaves too soon, grey otherwise.
QFrame* banner(const QString& name, const QString& sign, const QString& title,
               const QString& spoken, const std::function<QLabel*(QWidget*)>& makeWords,
               const std::function<QLabel*(QWidget*)>& makeRule, const QString& hint,
               bool amberTone, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    const QColor tone = amberTone ? TripUI::amber() : QColor(128, 128, 128);
    // The style is tied to the box's object name because QLabel is a QFrame too: a bare QFrame
    // rule would draw a fill and border round each line inside. The name fills %4 last, since each
    // arg() replaces the lowest placeholder left, and %1 to %3 occur twice.
    box->setStyleSheet(
        QStringLiteral("QFrame#%4 { background: rgba(%1,%2,%3,36);"
                       " border: 1px solid rgba(%1,%2,%3,128); border-radius: 10px; }")
            .arg(tone.red())
            .arg(tone.green())
            .arg(tone.blue())
            .arg(name));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    // Each line named: the box is drawn anew as dives come, and a line under a still pointer is
    // found again by its name, so the page holds it rather than what lies below the box.
    auto* mark = TripControls::plain(sign, box, 1.5);
    mark->setObjectName(QStringLiteral("trip-nofly-sign"));
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, TripUI::amber());
    mark->setPalette(palette);
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    // In a flight's own row the flight needs no naming again.
    QLabel* heading = nullptr;
    if (!title.isEmpty()) {
        heading = TripControls::plain(title, box, 0.95, true);
        heading->setObjectName(QStringLiteral("trip-nofly-title"));
        column->addWidget(heading);
    }
    QLabel* words = makeWords(box);
    words->setObjectName(QStringLiteral("trip-nofly-words"));
    column->addWidget(words);
    QLabel* rule = makeRule(box);
    rule->setObjectName(QStringLiteral("trip-nofly-rule"));
    column->addWidget(rule);
    QLabel* hinted = TripControls::secondary(hint, box, 0.85);
    hinted->setObjectName(QStringLiteral("trip-nofly-hint"));
    column->addWidget(hinted);
    row->addLayout(column, 1);
    if (!amberTone) {
        // The sign was painted amber above, so that palette is dropped before the grey role is
        // set. The heading is null when there is no title, and the hint is missing from the list
        // because secondary() has already greyed it.
        mark->setPalette(QPalette());
        for (QLabel* label : {mark, heading, words, rule}) {
            if (label != nullptr) {
                label->setForegroundRole(QPalette::PlaceholderText);
            }
        }
    }
    // A screen reader gets the box as one text. Title A, words B and rule C are read as "A. B C";
    // an empty rule adds no trailing space and an empty title no leading stop.
    const QString said = rule->text().isEmpty() ? spoken : spoken + QLatin1Char(' ') + rule->text();
    box->setAccessibleName(title.isEmpty() ? said : title + QStringLiteral(". ") + said);
    return box;
}

// Makes a line that reserves the height of its held texts. Wrapping is turned on here, after
// construction, to match the measuring labels.
QLabel* heldLine(const QString& words, const QStringList& held, QWidget* parent, double scale) {
    auto* label = new HeldRoomLabel(words, held, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

/// Every line the rule of a fly-after-dive box may come to.
QStringList ruleRoom() {
    QStringList lines;
    // Three rules, each with and without the tissue model, give six lines to measure. A rule added
    // to NoFly needs an entry here too, or its line could outgrow the reserved room and move what
    // is below the box.
    for (const auto rule : {ostrakel::NoFly::Rule::single, ostrakel::NoFly::Rule::repetitive,
                            ostrakel::NoFly::Rule::deco}) {
        for (const bool byModel : {false, true}) {
            lines << TripControls::ruleLine(rule, byModel);
        }
    }
    return lines;
}

/// The instant as the flight rows show their times: the wall clock of `zone`, with the date
/// unless `withDate` is false.
QString wallText(std::int64_t ms, const std::string& zone, bool withDate) {
    const auto wall = ostrakel::TripTime::parseLocal(
        ostrakel::TripTime::local(ms, zone, ostrakel::TripTime::deviceZone()));
    // A time that can't be read back as a wall clock is shown as a dash.
    if (!wall) {
        return QStringLiteral("\u2014");
    }
    // UTC only carries the wall-clock numbers here; nothing is converted. It has no daylight
    // saving gap, so an hour that the device's own zone skips still makes a valid time.
    const QDateTime at(QDate(int(wall->year), int(wall->month), int(wall->day)),
                       QTime(int(wall->hour), int(wall->minute)), QTimeZone::utc());
    return withDate ? DateForms::dateTime(at) : DateForms::time(at.time());
}

/// `line` led by the zone its times are in: the trip page sets dives logged in one zone beside
/// flights leaving in another, and an unnamed clock there reads as the wrong hour to fly. Named
/// after the last time only, the zone left the departure's clock to be guessed.
QString zoneLed(const std::string& zone, const std::string& line) {
    return q(text(zoneLeadText, zone, line));
}

} // namespace

namespace TripControls {

QLabel* plain(const QString& words, QWidget* parent, double scale, bool bold) {
    auto* label = new QLabel(words, parent);
    // Titles and site names can come from the user, and plain text shows any markup characters in
    // them as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel* secondary(const QString& words, QWidget* parent, double scale) {
    auto* label = plain(words, parent, scale);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* amberLine(const QString& words, QWidget* parent) {
    auto* label = plain(QStringLiteral("\u26a0 ") + words, parent, 0.9);
    QPalette palette = label->palette();
    // A factor of 115 divides the colour's brightness by 1.15, which makes the thin text stand out
    // more than the plain amber would on a light page.
    palette.setColor(QPalette::WindowText, TripUI::amber().darker(115));
    label->setPalette(palette);
    return label;
}

QString flyPending() {
    return q(text(flyPendingText));
}

// Shows waiting words in grey while keeping the room of the held text, so the lines below stay put
// when the answer replaces them.
QLabel* pendingLine(const QString& words, const QString& held, QWidget* parent, double scale) {
    auto* label = new HeldRoomLabel(words, QStringList{held}, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

namespace {

QString flyText(ostrakel::TextId id, const ostrakel::TripSafety::FlightCheck& check, bool dated) {
    const std::string device = ostrakel::TripTime::deviceZone();
    // The shown clock has no seconds, so the limit goes up to the next whole minute: 14:00:20
    // reads 14:01. Rounding down would name a minute at which the wait is not yet over.
    const std::int64_t clear = ostrakel::TripTime::ceilMinute(check.until);
    const std::string zone = ostrakel::TripTime::resolve(check.zone, device).id;
    // Both times carry the date or neither does. Departure at 10:00 and a limit of 15:00 on the
    // same day show as bare times; a limit of 02:00 the next day dates both. The day is judged in
    // the flight's zone, since that is the clock shown.
    const bool withDate =
        dated || !ostrakel::TripTime::sameLocalDay(check.departAt, clear, zone, device);
    return zoneLed(zone, text(id, wallText(check.departAt, zone, withDate).toStdString(),
                              wallText(clear, zone, withDate).toStdString()));
}

} // namespace

QString flyText(ostrakel::TextId id, const ostrakel::TripSafety::FlightCheck& check) {
    return flyText(id, check, false);
}

QString ruleLine(ostrakel::NoFly::Rule rule, bool byModel) {
    return q(text(byModel ? ruleByModelText : ruleText, ostrakel::NoFly::label(rule),
                  ostrakel::I18n::number(ostrakel::NoFly::hours(rule))));
}

// Finds the flight's check by id and turns it into words. No check means no dive before the flight
// is known, unless held is true. While held, the words are the pending ones whether a check exists
// or not, and the rule stays empty.
FlyState flyState(const ostrakel::Flight& flight,
                  const std::vector<ostrakel::TripSafety::FlightCheck>& checks, bool held) {
    FlyState state;
    const std::string device = ostrakel::TripTime::deviceZone();
    // The room of the longest line the flight may come to, whatever its checks say: a day's
    // wait, dated.
    ostrakel::TripSafety::FlightCheck longest;
    longest.departAt = flight.departAt(device).value_or(0);
    // A wait of 24 hours puts the limit on the following day, and passing true below forces dates
    // on both times, which gives the long form of the sentence.
    longest.until = longest.departAt + 24 * 3'600'000LL;
    longest.zone = ostrakel::TripSafety::displayZone(flight, device);
    state.room = flyText(ostrakel::TripText::noflyFlightWarn, longest, true);
    const auto check = std::find_if(checks.begin(), checks.end(),
                                    [&](const auto& c) { return c.flightId == flight.id; });
    if (check == checks.end()) {
        if (held) {
            state.kind = FlyState::Kind::pending;
            state.words = flyPending();
        } else {
            state.kind = FlyState::Kind::noDive;
            const std::string zone = ostrakel::TripTime::resolve(longest.zone, device).id;
            state.words = zoneLed(
                zone, text(noDiveBeforeText, wallText(longest.departAt, zone, true).toStdString()));
        }
        return state;
    }
    // Set ahead of the held return, so a pending state still remembers that the last check found
    // the flight too early; flyBanner chooses the box's name by it.
    state.tooSoon = check->tooEarly;
    if (held) {
        state.kind = FlyState::Kind::pending;
        state.words = flyPending();
        return state;
    }
    if (check->tooEarly) {
        state.kind = FlyState::Kind::tooSoon;
        state.words = flyText(ostrakel::TripText::noflyFlightWarn, *check);
    } else {
        state.kind = FlyState::Kind::clear;
        state.words = flyText(ostrakel::TripText::noflyFlightOk, *check);
    }
    // Only a settled check gets a rule. In the other states it stays empty, and banner then leaves
    // it out of the spoken text while its line keeps the room.
    state.rule = ruleLine(check->rule, check->fromModel);
    return state;
}

QFrame* flyBanner(const QString& title, const FlyState& state, QWidget* parent) {
    const QString hint = q(text(TripText::noflyFlightHint));
    // The lambdas hold state by reference, which is enough because banner calls them before it
    // returns.
    const auto words = [&state](QWidget* box) {
        return heldLine(state.words, QStringList{state.room}, box, 1.0);
    };
    // The rule's line keeps its room in every state, a dive before the flight or not: the box
    // is as tall as its longest state from the first drawing on.
    const auto rule = [&state](QWidget* box) { return heldLine(state.rule, ruleRoom(), box, 0.9); };
    switch (state.kind) {
    case FlyState::Kind::tooSoon:
        return banner(QStringLiteral("trip-nofly-warning"), QStringLiteral("\u26a0"), title,
                      state.words, words, rule, hint, true, parent);
    case FlyState::Kind::clear:
        return banner(QStringLiteral("trip-nofly-ok"), QStringLiteral("\u2713"), title, state.words,
                      words, rule, hint, false, parent);
    case FlyState::Kind::noDive:
        return banner(QStringLiteral("trip-nofly-none"), QStringLiteral("\u2713"), title,
                      state.words, words, rule, hint, false, parent);
    case FlyState::Kind::pending:
        // A box that was a warning keeps the warning's name while its check is worked out again,
        // so code that finds the box by name still does. It is drawn grey all the same.
        return banner(state.tooSoon ? QStringLiteral("trip-nofly-warning")
                                    : QStringLiteral("trip-nofly-pending"),
                      QStringLiteral("\u26a0"), title, state.words, words, rule, hint, false,
                      parent);
    }
    return nullptr;
}

// Takes the first name that is there: the site, then the source label for a dive with a Garmin
// number or activity id, then the text for a dive without a site.
QString diveName(const ostrakel::DiveLogEntry& entry) {
    if (!entry.site.empty()) {
        return q(entry.site);
    }
    // Garmin numbers its dives; a file's program name or "by hand" says where a dive came from,
    // not which dive it is.
    if (entry.garminDiveNumber || entry.garminActivityId) {
        return q(entry.sourceLabel());
    }
    return q(text(noSiteText));
}

QWidget* diveLine(const ostrakel::DiveLogEntry& entry, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(plain(diveName(entry), box));
    const QString date =
        q(text(zonedTimeText, DateForms::dateTime(entry.date).toStdString(),
               ostrakel::TripTime::resolve({}, ostrakel::TripTime::deviceZone()).id));
    // Metric depths keep one decimal, as in 18.3, while imperial ones are shown as whole numbers.
    const int digits = ostrakel::Units::isImperial() ? 0 : 1;
    const std::string depth = ostrakel::I18n::localizeDecimal(
        ostrakel::Units::number(entry.maxDepthM, ostrakel::UnitQuantity::depth, digits) + " " +
        ostrakel::Units::label(ostrakel::UnitQuantity::depth));
    // Rounds to the nearest minute, halves upward: 42.5 shows as 43.
    const auto minutes = static_cast<long long>(std::llround(entry.durationMin));
    auto* second = secondary(date + QStringLiteral(" · ") + q(depth) + QStringLiteral(" · ") +
                                 QString::number(minutes) + QStringLiteral("\u2032"),
                             box, 0.85);
    second->setFont([&] {
        QFont font = second->font();
        font.setStyleHint(QFont::Monospace);
        return font;
    }());
    column->addWidget(second);
    return box;
}

QWidget* header(const QString& title, const QString& add, const QString& id,
                std::function<void()> action, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 2);
    row->addWidget(plain(title, box, 1.05, true), 1);
    auto* button = new QPushButton(QStringLiteral("\u2295 ") + add, box);
    button->setObjectName(QStringLiteral("trip-") + id);
    button->setFlat(true);
    // In a dialog a push button is an auto-default by default, so Enter in a field could press it
    // and add something unasked.
    button->setAutoDefault(false);
    // With the box as context, the connection ends when the box is deleted, so the action can't
    // run for a header that is gone.
    QObject::connect(button, &QPushButton::clicked, box, std::move(action));
    row->addWidget(button);
    return box;
}

} // namespace TripControls

// --- Row button ----------------------------------------------------------------------------

TripRowButton::TripRowButton(QWidget* parent) : QFrame(parent) {
    // Creates an empty row; its content goes into lines_. Strong focus lets both Tab and a click
    // reach it, which the key handling and focus ring below rely on.
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    lines_ = new QVBoxLayout(this);
    lines_->setContentsMargins(8, 6, 8, 6);
    lines_->setSpacing(3);
}

void TripRowButton::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // Releasing outside the row cancels the press, as with a button. The pointer's position is not
    // considered for a row that is not visible; there a release counts as a click.
    if (rect().contains(mapFromGlobal(QCursor::pos())) || !isVisible()) {
        emit clicked();
    }
}

void TripRowButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit clicked();
        // Returning without the base class leaves the key event accepted, so Enter does not travel
        // on to the surrounding dialog and press its default button.
        return;
    }
    QFrame::keyPressEvent(event);
}

void TripRowButton::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // A row Tab stops on says so as a button does: a frame drew nothing of the focus.
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide reaches 1 to each side of its path, so moving the path in by 1 keeps the whole
    // ring inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

// --- Notes ---------------------------------------------------------------------------------

NotesField::NotesField(std::function<void(const std::string&)> save, QWidget* parent)
    : QPlainTextEdit(parent), save_(std::move(save)) {
    setObjectName("trip-notes");
    setPlaceholderText(q(text(TripText::tripNotes)));
    // Tab leaves the field instead of typing a tab, and losing the focus is what stores the text.
    setTabChangesFocus(true);
    // The field grows between two and eight lines of text. With a line spacing of 16 that is 44 to
    // 140 high.
    setMinimumHeight(fontMetrics().lineSpacing() * 2 + 12);
    setMaximumHeight(fontMetrics().lineSpacing() * 8 + 12);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setStored changes the text too; filling_ keeps that from counting as the user's edit.
        if (!filling_) {
            edited_ = true;
        }
    });
}

void NotesField::setStored(const std::string& stored) {
    // Updated even while the user is typing, so that commit compares with the latest stored text
    // and not the one the edit began from.
    stored_ = stored;
    // The user's typing wins while they edit; a stored change shows once they are done.
    if (edited_ && hasFocus()) {
        return;
    }
    // An equal text is left alone, because setPlainText resets the cursor and the undo history.
    if (toPlainText().toStdString() != stored) {
        filling_ = true;
        setPlainText(q(stored));
        filling_ = false;
    }
    edited_ = false;
}

void NotesField::commit() {
    if (!edited_) {
        return;
    }
    // The cut comes before the comparison. Otherwise text over the limit would differ from its own
    // stored form each time and be saved again.
    const std::string typed = firstCharacters(toPlainText(), maxNoteCharacters).toStdString();
    if (typed == stored_) {
        edited_ = false;
        return;
    }
    // edited_ stays set after saving. It is cleared when setStored gets past its focus check, or
    // when a later commit finds the typed text equal to the stored one; until then a further
    // commit tries the save again.
    save_(typed);
}

void NotesField::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    commit();
}

void NotesField::hideEvent(QHideEvent* event) {
    QPlainTextEdit::hideEvent(event);
    // Hiding the field is another way of leaving it, so typed text is stored here as well.
    commit();
}

void NotesField::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Enter stores the notes without leaving the field and is not passed on to the editor.
    // Enter alone still starts a new line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        commit();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// --- Dive picker ---------------------------------------------------------------------------

DivePickerSheet::DivePickerSheet(TripUI& ui, ostrakel::Trip trip, QWidget* parent)
    : EditorSheet(q(text(TripText::tripPickDives)), parent), ui_(ui), trip_(std::move(trip)) {
    setObjectName("divePicker");
    for (const auto& id : trip_.diveIds) {
        // Ids are kept in lower case throughout the sheet, as fill looks them up by
        // lowercaseText(). An id in another case would show its dive unticked.
        picked_.insert(ostrakel::detail::trips::lowerId(id));
    }
    search_ = new QLineEdit(this);
    search_->setObjectName("picker-search");
    search_->setPlaceholderText(q(text(ostrakel::TextId{1052})));
    form()->addRow(search_);
    form()->addRow(scrolled(this, rowBox_, rows_));
    connect(search_, &QLineEdit::textChanged, this, [this] { fill(); });
    setSaveAction([this] { return save(); });
    // The first fill needs search_, rowBox_ and rows_, so it comes after they are made.
    fill();
}

namespace {

/// The check boxes of the rows shown now; rows being replaced are left out.
std::vector<QCheckBox*> shownBoxes(QVBoxLayout* rows) {
    std::vector<QCheckBox*> out;
    for (int i = 0; i < rows->count(); ++i) {
        auto* widget = rows->itemAt(i)->widget();
        // The stretch that fill adds at the end is a layout item without a widget.
        if (widget == nullptr) {
            continue;
        }
        // Handles both row shapes: PickerSheet puts the check box straight into the layout, while
        // DivePickerSheet wraps it in a row with the dive's lines.
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            out.push_back(box);
        } else if (auto* inner = widget->findChild<QCheckBox*>()) {
            out.push_back(inner);
        }
    }
    return out;
}

} // namespace

std::vector<QCheckBox*> DivePickerSheet::boxes() const {
    return shownBoxes(rows_);
}

void DivePickerSheet::fill() {
    Rebuild::clear(rows_);
    auto log = ui_.log();
    // Newest dives come first, and the stable sort keeps dives of the same date in the log's
    // order, so rows don't swap places between searches.
    std::stable_sort(log.begin(), log.end(),
                     [](const auto& a, const auto& b) { return a.date > b.date; });
    const QString query = search_->text();
    int shown = 0;
    for (const auto& entry : log) {
        // Only matching rows count towards the limit, so an old dive beyond the first 300 can
        // still be reached by searching for its site.
        if (shown == maxRows) {
            break;
        }
        if (!passes(q(entry.site), query)) {
            continue;
        }
        ++shown;
        const std::string id = entry.id.lowercaseText();
        auto* row = new QWidget(rowBox_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* box = new QCheckBox(row);
        box->setObjectName(q("pick-" + id));
        box->setChecked(picked_.contains(id));
        // Connected after setChecked, so drawing an already picked row does not run the handler.
        // Ticks go to picked_ at once and outlive the row when the next search replaces it.
        connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on) {
                picked_.insert(id);
            } else {
                picked_.erase(id);
            }
        });
        line->addWidget(box);
        line->addWidget(TripControls::diveLine(entry, row), 1);
        // Names another trip that already holds the dive; dives of this trip get no such note.
        if (const auto other = ui_.book().tripOfDive(id); other && other->id != trip_.id) {
            line->addWidget(TripControls::secondary(
                q(text(TripText::diveTrip, TripUI::title(*other))), row, 0.85));
        }
        rows_->addWidget(row);
    }
    rows_->addStretch(1);
}

// Stores only the difference between the trip as it was when the sheet opened and the ticks. With
// dives a and b on the trip and b and c ticked, c is linked, a is unlinked and b is left
// untouched.
bool DivePickerSheet::save() {
    std::set<std::string> current;
    for (const auto& id : trip_.diveIds) {
        current.insert(ostrakel::detail::trips::lowerId(id));
    }
    std::vector<std::string> add;
    for (const auto& id : picked_) {
        if (!current.contains(id)) {
            add.push_back(id);
        }
    }
    std::optional<std::string> failure;
    try {
        ui_.book().link(add, trip_.id);
    } catch (const ostrakel::Error& error) {
        // A failed link does not stop the unlinking below. Changes that went through stay, the
        // last error is the one shown, and false reports that not all of it worked.
        failure = error.what();
    }
    for (const auto& id : current) {
        // Tests picked_ and not the visible rows, so a dive hidden by the search keeps its link.
        if (!picked_.contains(id)) {
            try {
                ui_.book().unlink(id, trip_.id);
            } catch (const ostrakel::Error& error) {
                failure = error.what();
            }
        }
    }
    if (failure) {
        ui_.show(Said::text(ostrakel::TextId{2}, *failure));
        return false;
    }
    return true;
}

// --- Generic picker ------------------------------------------------------------------------

PickerSheet::PickerSheet(const QString& title,
                         std::vector<std::pair<std::string, std::string>> items, bool switchOn,
                         std::function<bool(const std::vector<std::string>&)> done, QWidget* parent)
    : EditorSheet(title, parent), items_(std::move(items)), switchOn_(switchOn),
      done_(std::move(done)) {
    setObjectName("placePicker");
    problem_ = TripControls::plain({}, this, 0.9);
    problem_->setObjectName("field-problem");
    QPalette palette = problem_->palette();
    palette.setColor(QPalette::WindowText, QColor(200, 30, 30));
    problem_->setPalette(palette);
    problem_->hide();
    form()->addRow(problem_);
    search_ = new QLineEdit(this);
    search_->setObjectName("picker-search");
    search_->setPlaceholderText(q(text(ostrakel::TextId{1052})));
    form()->addRow(search_);
    form()->addRow(scrolled(this, rowBox_, rows_));
    connect(search_, &QLineEdit::textChanged, this, [this] { fill(); });
    setSaveAction([this] { return save(); });
    // With switchOn_ the save button works from the start, and save answers an empty choice with
    // the problem line. Without it the button stays off until something is ticked.
    setCanSave(switchOn_);
    fill();
}

std::vector<QCheckBox*> PickerSheet::boxes() const {
    return shownBoxes(rows_);
}

void PickerSheet::fill() {
    Rebuild::clear(rows_);
    const QString query = search_->text();
    int shown = 0;
    if (items_.empty()) {
        rows_->addWidget(TripControls::secondary(q(text(ostrakel::TextId{17411})), rowBox_));
    }
    for (const auto& [id, title] : items_) {
        if (shown == maxRows) {
            break;
        }
        if (!passes(q(title), query)) {
            continue;
        }
        ++shown;
        auto* box = new QCheckBox(q(title), rowBox_);
        box->setObjectName(q("pick-" + id));
        box->setChecked(picked_.contains(id));
        // The binding's id refers into items_; the init-capture copies it, so the handler owns its
        // string.
        connect(box, &QCheckBox::toggled, this, [this, id = id](bool on) {
            if (on) {
                picked_.insert(id);
            } else {
                picked_.erase(id);
            }
            // Follows the whole set, not this box: unticking one row leaves saving on while
            // another is still picked, even one the search hides.
            if (!switchOn_) {
                setCanSave(!picked_.empty());
            }
        });
        rows_->addWidget(box);
    }
    rows_->addStretch(1);
}

bool PickerSheet::save() {
    // Reached with nothing ticked when switchOn_ left the button on; the callback is not run.
    if (picked_.empty()) {
        problem_->setText(q(ostrakel::ProfileWebText::text("tc2PickNone")));
        problem_->show();
        return false;
    }
    std::vector<std::string> chosen;
    // Walks items_ and not the set, so the ids go out in the order the caller listed them. Items
    // c, a, b with a and c ticked give c, a.
    for (const auto& item : items_) {
        if (picked_.contains(item.first)) {
            chosen.push_back(item.first);
        }
    }
    // The callback's answer decides whether saving succeeded; without a callback it counts as
    // done.
    return done_ ? done_(chosen) : true;
}

} // namespace trevanor

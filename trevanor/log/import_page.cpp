// The import page: the sources dives come from (Garmin Connect, Shearwater, dive files) and the
// report of the last import.
#include "trevanor/log/import_page.hpp"

#include "trevanor/controls/fit_scroll_area.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/log/garmin_sheet.hpp"
#include "trevanor/log/source_badge.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QDateTime>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace trevanor {

namespace {

using ostrakel::I18n::text;
using Rebuild::q;

// In pixels. Below this width the form takes all the room; once it is capped, the two zero
// stretches around it share what is left over, which keeps it centred.
constexpr int formMaxWidth = 760;
/// Whether an imported dive repeats a logged one, asked before it is added.
constexpr int likelyQuestionText = 21330;

// A null `name` leaves the label without an object name. The parent owns the label, so callers may
// drop the returned pointer.
QLabel* wrapped(const QString& words, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

QLabel* note(const QString& words, QWidget* parent, const char* name = nullptr) {
    auto* label = wrapped(words, parent, name);
    TextStyles::note(label);
    return label;
}

// The label's own font is copied and made bold, which keeps its family and size. The colour is a
// palette role and not a fixed value, so it follows a light or dark palette.
QLabel* sectionHeader(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

/// The rounded box a grouped section draws its rows in.
QFrame* sectionBox(QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("import.box"));
    // The selector names the box by its object name because labels and dividers inside it are
    // QFrames too, and a bare `QFrame` rule would draw a border round them as well. The dot in the
    // name has to be escaped, or the style sheet would read `.box` as a class.
    box->setStyleSheet(
        QStringLiteral("QFrame#import\\.box { background: palette(base); border: 1px "
                       "solid palette(midlight); border-radius: 10px; }"));
    // Callers fetch this column with `layout()` and cast it to QVBoxLayout without a check, so the
    // box must keep a layout of that type.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 8, 14, 8);
    column->setSpacing(0);
    return box;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: palette(midlight);"));
    return line;
}

/// One source: a lettered tile, the title with its badge, the subtitle and the source's own
/// controls. `enabled` only tints the tile and dims the row; controls are switched by callers.
QWidget* sourceRow(const QString& mark, const QString& title, QLabel* subtitle,
                   const QString& badge, bool enabled, QWidget* content, const char* name,
                   QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->setAlignment(Qt::AlignTop);

    auto* tile = new QLabel(mark, row);
    tile->setObjectName(QStringLiteral("import.tile"));
    tile->setFixedSize(32, 32);
    tile->setAlignment(Qt::AlignCenter);
    TextStyles::headline(tile);
    tile->setStyleSheet(
        QStringLiteral("color: white; border-radius: 7px; background: %1;")
            .arg(enabled ? QStringLiteral("palette(highlight)") : QStringLiteral("palette(mid)")));
    line->addWidget(tile, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* titleLabel = new QLabel(title, row);
    TextStyles::headline(titleLabel);
    head->addWidget(titleLabel);
    // An empty badge adds no widget, so the title stands alone, as in the Shearwater row.
    if (!badge.isEmpty()) {
        auto* badgeLabel = new SourceBadge(badge, row);
        badgeLabel->setObjectName(QStringLiteral("import.badge"));
        head->addWidget(badgeLabel, 0, Qt::AlignVCenter);
    }
    head->addStretch(1);
    column->addLayout(head);
    // The caller may create the subtitle and the content without a parent; the row takes them over
    // here and deletes them with itself. `content` may be null for a source with no controls.
    subtitle->setParent(row);
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(subtitle);
    if (content) {
        content->setParent(row);
        column->addWidget(content);
    }
    line->addLayout(column, 1);

    if (!enabled) {
        // An effect set on the row paints the row and its children as one faded picture, so no
        // child needs its own colour change. The row owns the effect. Input is not blocked by it.
        auto* dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(0.55);
        row->setGraphicsEffect(dim);
    }
    return row;
}

QPushButton* button(const QString& title, const char* name, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

/// A moment in the user's language: short date and short time.
QString shortDateTime(double secondsSince1970) {
    // Seconds are scaled to the milliseconds Qt counts in, so 1.5 becomes 1500. The result goes
    // through `clampedInt64` and not a plain cast, because casting a NaN or an oversized double to
    // an integer is undefined in C++.
    const auto when = QDateTime::fromMSecsSinceEpoch(
        ostrakel::clampedInt64(secondsSince1970 * 1000.0, 0, INT64_MAX / 2, 0));
    return DateForms::dateTime(when);
}

} // namespace

// Builds the page's fixed widgets once; later `refresh()` and `refreshImport()` change just their
// text, visibility and enabled state, while the rows of possible duplicates are built by
// `refreshLikely()`. The store is used by the handlers for as long as the page lives, so it must
// outlive the page. `openLog` may be empty.
ImportPage::ImportPage(Store& store, std::function<void()> openLog, QWidget* parent)
    : QWidget(parent), store_(store), openLog_(std::move(openLog)) {
    setObjectName(QStringLiteral("page.importDives"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget;
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(16, 12, 16, 16);
    auto* form = new QWidget(content);
    form->setMaximumWidth(formMaxWidth);
    centre->addStretch(0);
    centre->addWidget(form, 1);
    centre->addStretch(0);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Sources.
    column->addWidget(sectionHeader(q(text(1006)), form));
    auto* sources = sectionBox(form);
    auto* sourceRows = static_cast<QVBoxLayout*>(sources->layout());

    // Created without a parent, since the row that will hold it does not exist yet; `sourceRow()`
    // adopts it below.
    auto* garminControls = new QWidget;
    auto* garminLine = new QHBoxLayout(garminControls);
    garminLine->setContentsMargins(0, 0, 0, 0);
    garminLine->setSpacing(8);
    // The title is left empty because `refresh()` chooses it by whether the client is signed in.
    garminOpen_ = button({}, "import.garmin.open", garminControls);
    connect(garminOpen_, &QPushButton::clicked, this, &ImportPage::openGarmin);
    garminLine->addWidget(garminOpen_);
    loadProfiles_ = button(q(text(900)), "import.garmin.loadProfiles", garminControls);
    // The log entries are read at the click, so dives added since the page was built are included.
    connect(loadProfiles_, &QPushButton::clicked, this,
            [this] { store_.garmin().loadProfiles(store_.diveLog().logEntries()); });
    garminLine->addWidget(loadProfiles_);
    signOut_ = button(q(text(564)), "import.garmin.signOut", garminControls);
    signOut_->setStyleSheet(QStringLiteral("color: #c0392b;"));
    connect(signOut_, &QPushButton::clicked, this, [this] {
        // `refresh()` also disables the button while the client is busy. The check here keeps the
        // rule even when the button's state has not caught up yet.
        if (store_.garmin().busy()) {
            return;
        }
        store_.garmin().client().signOut();
        // The name has to go together with the sign-in: `refresh()` picks the subtitle by whether
        // a name is set, not by `isSignedIn()`, so a name left behind would still be shown after
        // signing out.
        store_.garmin().setName(std::nullopt);
    });
    garminLine->addWidget(signOut_);
    busy_ = new QProgressBar(garminControls);
    busy_->setObjectName(QStringLiteral("import.garmin.busy"));
    // A range from 0 to 0 makes Qt show a moving busy indicator instead of a share done, as no
    // amount of progress is known here. `refresh()` shows the bar only while the client is busy.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(48, 12);
    garminLine->addWidget(busy_);
    garminLine->addStretch(1);
    garminSubtitle_ = new QLabel;
    garminSubtitle_->setObjectName(QStringLiteral("import.garmin.subtitle"));
    sourceRows->addWidget(sourceRow(QStringLiteral("G"), QStringLiteral("Garmin"), garminSubtitle_,
                                    q(text(1007)), true, garminControls, "import.garminRow",
                                    sources));
    sourceRows->addWidget(divider(sources));

    auto* shearwaterControls = new QWidget;
    auto* shearwaterColumn = new QVBoxLayout(shearwaterControls);
    shearwaterColumn->setContentsMargins(0, 0, 0, 0);
    shearwaterColumn->setSpacing(6);
    shearwaterColumn->addWidget(note(q(text(997)), shearwaterControls));
    auto* shearwaterLine = new QHBoxLayout;
    shearwaterFiles_ = button(q(text(998)), "import.shearwater.files", shearwaterControls);
    // Both file buttons, this one and the one in the last row, lead to the same `importFiles()`,
    // so either accepts the full list of file types.
    connect(shearwaterFiles_, &QPushButton::clicked, this, &ImportPage::importFiles);
    shearwaterLine->addWidget(shearwaterFiles_);
    shearwaterLine->addStretch(1);
    shearwaterColumn->addLayout(shearwaterLine);
    sourceRows->addWidget(sourceRow(QStringLiteral("S"), QStringLiteral("Shearwater"),
                                    new QLabel(q(text(996))), {}, true, shearwaterControls,
                                    "import.shearwaterRow", sources));
    sourceRows->addWidget(divider(sources));

    auto* suuntoSubtitle = new QLabel(q(text(28501)));
    suuntoSubtitle->setObjectName(QStringLiteral("import.suunto.subtitle"));
    // This source has no controls, hence the null content; passing false for `enabled` gives the
    // grey tile and the dimmed row.
    sourceRows->addWidget(sourceRow(QStringLiteral("S"), QStringLiteral("Suunto"), suuntoSubtitle,
                                    q(text(999)), false, nullptr, "import.suuntoRow", sources));
    sourceRows->addWidget(divider(sources));

    auto* otherControls = new QWidget;
    auto* otherLine = new QHBoxLayout(otherControls);
    otherLine->setContentsMargins(0, 0, 0, 0);
    otherFiles_ = button(q(text(998)), "import.other.files", otherControls);
    connect(otherFiles_, &QPushButton::clicked, this, &ImportPage::importFiles);
    otherLine->addWidget(otherFiles_);
    otherLine->addStretch(1);
    sourceRows->addWidget(sourceRow(QString(QChar(0x2026)), q(text(1000)),
                                    new QLabel(q(text(1001))), {}, true, otherControls,
                                    "import.otherRow", sources));
    column->addWidget(sources);
    column->addWidget(note(q(text(1002)), form, "import.footer"));

    // A file import under way: how far it got, and its cancel.
    importRow_ = new QWidget(form);
    importRow_->setObjectName(QStringLiteral("import.files.running"));
    auto* importLine = new QHBoxLayout(importRow_);
    importLine->setContentsMargins(0, 6, 0, 0);
    importText_ = new QLabel(importRow_);
    importText_->setObjectName(QStringLiteral("import.files.progressText"));
    importLine->addWidget(importText_);
    importBar_ = new QProgressBar(importRow_);
    importBar_->setObjectName(QStringLiteral("import.files.progress"));
    importBar_->setTextVisible(false);
    importBar_->setFixedHeight(12);
    importLine->addWidget(importBar_, 1);
    auto* cancelImport = button(q(text(579)), "import.files.cancel", importRow_);
    // The click asks the log to cancel and leaves the page alone. The row goes away when a later
    // `refreshImport()` finds that `importing()` is false.
    connect(cancelImport, &QPushButton::clicked, this, [this] { store_.diveLog().cancelImport(); });
    importLine->addWidget(cancelImport);
    column->addWidget(importRow_);

    // Dives that may be logged already, each kept or dropped by the user.
    likelySection_ = new QWidget(form);
    likelySection_->setObjectName(QStringLiteral("import.likely"));
    auto* likelyColumn = new QVBoxLayout(likelySection_);
    likelyColumn->setContentsMargins(0, 12, 0, 0);
    likelyColumn->setSpacing(8);
    likelyColumn->addWidget(sectionHeader(q(text(20971)), likelySection_));
    auto* likelyBox = sectionBox(likelySection_);
    // `refreshLikely()` empties and refills this layout. The header sits outside it, in the
    // section's own column, and so survives each rebuild.
    likelyRows_ = static_cast<QVBoxLayout*>(likelyBox->layout());
    likelyRows_->setSpacing(6);
    likelyColumn->addWidget(likelyBox);
    column->addWidget(likelySection_);

    // The last import.
    lastSection_ = new QWidget(form);
    lastSection_->setObjectName(QStringLiteral("import.last"));
    auto* lastColumn = new QVBoxLayout(lastSection_);
    lastColumn->setContentsMargins(0, 12, 0, 0);
    lastColumn->setSpacing(8);
    lastColumn->addWidget(sectionHeader(q(text(1003)), lastSection_));
    auto* lastBox = sectionBox(lastSection_);
    auto* lastRows = static_cast<QVBoxLayout*>(lastBox->layout());
    lastRows->setSpacing(6);
    lastAt_ = note({}, lastBox, "import.last.at");
    lastRows->addWidget(lastAt_);
    lastText_ = wrapped({}, lastBox, "import.last.text");
    lastRows->addWidget(lastText_);
    auto* openLine = new QHBoxLayout;
    auto* openLogButton = button(q(text(1004)), "import.openLog", lastBox);
    connect(openLogButton, &QPushButton::clicked, this, [this] {
        // Calling an empty `std::function` throws, so without a callback the button does nothing.
        if (openLog_) {
            openLog_();
        }
    });
    openLine->addWidget(openLogButton);
    openLine->addStretch(1);
    lastRows->addLayout(openLine);
    lastColumn->addWidget(lastBox);
    column->addWidget(lastSection_);

    column->addStretch(1);

    outer->addWidget(new FitScrollArea(content, 4, this), 1);

    // Just the fields that `refresh()` draws from are let through. The log and the profiles count
    // because they decide whether the load button is shown, and that takes a walk through the
    // entries which other store changes should not cost.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::garmin || field == Store::Field::log ||
            field == Store::Field::diveProfiles || field == Store::Field::lastImport) {
            refresh();
        }
    });
    connect(&store_.diveLog(), &DiveLogState::importChanged, this, &ImportPage::refreshImport);
    // The signals report later changes only, so the first state is filled in by hand. Both calls
    // need the widgets made above and must stay after them.
    refresh();
    refreshImport();
}

// Lower case and without the dot; `chooseDiveFiles()` adds the dot and the capital forms. The list
// is static, so the returned reference stays valid.
const std::vector<std::string>& ImportPage::diveFileExtensions() {
    static const std::vector<std::string> extensions{"fit", "uddf", "ssrf", "xml", "db", "zip"};
    return extensions;
}

// Turns each extension into two patterns, "fit" giving `*.fit` and `*.FIT`, and joins them with
// spaces inside parentheses, the form in which Qt expects a file filter. When the user cancels,
// the dialog returns no names and the result is empty.
std::vector<std::filesystem::path> ImportPage::chooseDiveFiles(QWidget* parent) {
    QStringList patterns;
    for (const auto& extension : diveFileExtensions()) {
        // Cameras and computers write the extension in capitals as often as not.
        patterns << QStringLiteral("*.") + q(extension)
                 << QStringLiteral("*.") + q(extension).toUpper();
    }
    const auto names = QFileDialog::getOpenFileNames(
        parent, q(text(15404)), {},
        q(text(15405)) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    std::vector<std::filesystem::path> paths;
    paths.reserve(static_cast<std::size_t>(names.size()));
    for (const auto& name : names) {
        paths.emplace_back(name.toStdString());
    }
    return paths;
}

// Does nothing while an import is running or when no chooser is set, and tests this before a
// dialog can open. The chooser gets the page as its parent, and an empty answer from it starts no
// import.
void ImportPage::importFiles() {
    if (store_.diveLog().importing() || !chooser_) {
        return;
    }
    auto paths = chooser_(this);
    if (paths.empty()) {
        return; // cancelled
    }
    store_.diveLog().importDiveFiles(std::move(paths));
}

// Brings the questions about possible duplicates in line with the log. What was last drawn is
// remembered as two parallel lists, the dive ids and whether each has been answered, and the rows
// are built again only when one of them differs. With two open questions, answering the first
// turns {false, false} into {true, false} and causes a rebuild.
void ImportPage::refreshLikely() {
    const auto& asked = store_.diveLog().likelyDuplicates();
    std::vector<ostrakel::Uuid> ids;
    std::vector<bool> decided;
    for (const auto& one : asked) {
        ids.push_back(one.dive.entry.id);
        decided.push_back(one.kept.has_value());
    }
    // Must come before the early return. On the first call with nothing to ask, both remembered
    // lists are empty and equal to the new ones, so the function would leave without hiding the
    // section.
    likelySection_->setVisible(!asked.empty());
    // `refreshImport()` comes here on each import signal. Rebuilding without a difference would
    // replace the buttons while the user may be pressing one.
    if (ids == likelyShown_ && decided == likelyDecidedShown_) {
        return;
    }
    likelyShown_ = std::move(ids);
    likelyDecidedShown_ = std::move(decided);
    Rebuild::clear(likelyRows_);
    auto* box = likelyRows_->parentWidget();
    // One list serves the lookups for all rows; the iterators found below point into it.
    const auto entries = store_.diveLog().logEntries();
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto& one = asked[i];
        // The line goes before a row and not after it, so three rows get two dividers and none
        // hangs at the end.
        if (i > 0) {
            likelyRows_->addWidget(divider(box));
        }
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("import.likely.row"));
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 4, 0, 4);
        rowColumn->setSpacing(6);
        const auto like = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.id == one.dive.like;
        });
        // The logged dive is looked up by id and may not be found. A dash then takes the place of
        // its date, and the end iterator is not dereferenced.
        const QString likeAt = like == entries.end() ? QString(QChar(0x2014))
                                                     : shortDateTime(like->date.secondsSince1970());
        const QString diveAt = shortDateTime(one.dive.entry.date.secondsSince1970());
        // The order of the two arguments matters: the imported dive's time comes first, then that
        // of the logged dive it resembles.
        rowColumn->addWidget(
            wrapped(q(text(likelyQuestionText, diveAt.toStdString(), likeAt.toStdString())), row,
                    "import.likely.text"));
        // `kept` has three states. Unset means the question is still open and gets buttons; true
        // and false are both answers and get their own outcome text. This tests for presence, and
        // the value is read afterwards.
        if (one.kept) {
            // The outcome takes the buttons' place, so the next row does not move up under
            // the pointer.
            rowColumn->addWidget(
                note(q(text(*one.kept ? 20975 : 20976)), row, "import.likely.outcome"));
        } else {
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(8);
            // Copied for the handlers, because `one` refers into the log's list and cannot be
            // relied on by the time of a click.
            const auto id = one.dive.entry.id;
            auto* keep = button(q(text(20973)), "import.likely.keep", row);
            connect(keep, &QPushButton::clicked, this,
                    [this, id] { store_.diveLog().decideLikelyDuplicate(id, true); });
            buttons->addWidget(keep);
            auto* drop = button(q(text(20974)), "import.likely.drop", row);
            connect(drop, &QPushButton::clicked, this,
                    [this, id] { store_.diveLog().decideLikelyDuplicate(id, false); });
            buttons->addWidget(drop);
            buttons->addStretch(1);
            rowColumn->addLayout(buttons);
        }
        likelyRows_->addWidget(row);
    }
}

// Runs on each import signal and once at construction. The duplicate questions are refreshed
// whether or not an import is running, so they can appear during one and stay after it.
void ImportPage::refreshImport() {
    refreshLikely();
    const auto& log = store_.diveLog();
    const bool running = log.importing();
    importRow_->setVisible(running);
    // Both buttons start the same import and only one may run at a time, so they are switched
    // together.
    shearwaterFiles_->setEnabled(!running);
    otherFiles_->setEnabled(!running);
    if (running) {
        const auto [done, total] = log.importProgress();
        importText_->setText(q(text(15403, done, total)));
        // A total of 0 would give the range 0 to 0 and turn the bar into a busy indicator, so the
        // upper end is at least 1. The range is set before the value because QProgressBar ignores
        // a value outside its range: with an old range of 0 to 3, setting 5 of 12 first would have
        // no effect.
        importBar_->setRange(0, std::max(1, total));
        importBar_->setValue(done);
    }
}

// True as soon as one entry has a Garmin activity id but no stored profile. Entries without such
// an id do not count, so an empty log or one without Garmin dives gives false.
bool ImportPage::profilesMissing() const {
    for (const auto& entry : store_.diveLog().logEntries()) {
        if (entry.garminActivityId && !store_.diveLog().hasDiveProfile(entry.id)) {
            return true;
        }
    }
    return false;
}

// Sets the Garmin row and the last-import section from the store's present state, keeping nothing
// between calls, so it can be repeated at will.
void ImportPage::refresh() {
    const bool signedIn = store_.garmin().client().isSignedIn();
    const bool busy = store_.garmin().busy();
    const auto& name = store_.garmin().name();
    garminSubtitle_->setText(name ? q(text(1010, *name)) : q(text(570)));
    garminOpen_->setText(q(text(signedIn ? 1008 : 1009)));
    garminOpen_->setEnabled(!busy);
    // The sign-in test comes first and spares the walk through the log when nobody is signed in.
    loadProfiles_->setVisible(signedIn && profilesMissing());
    loadProfiles_->setEnabled(!busy);
    signOut_->setVisible(signedIn);
    // The client runs one operation at a time: signing out under an import races with it.
    signOut_->setEnabled(!busy);
    busy_->setVisible(busy);

    const auto& last = store_.imports().lastImport();
    // Hidden until there is an import to report; the labels are filled only when `last` holds a
    // value.
    lastSection_->setVisible(last.has_value());
    if (last) {
        lastAt_->setText(shortDateTime(last->at.secondsSince1970()));
        lastText_->setText(q(last->text()));
    }
}

// Keeps to one sheet at a time: if one is open it is raised, and no second one is made.
void ImportPage::openGarmin() {
    if (garminSheet_) {
        garminSheet_->raise();
        return;
    }
    auto* sheet = new GarminSheet(store_, this);
    // The sheet deletes itself when closed, so the test above depends on `garminSheet_` becoming
    // null at that point. A pointer left dangling would be raised on the next click.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    garminSheet_ = sheet;
    // `open()` returns at once, unlike `exec()`, so the page goes on handling signals while the
    // sheet is up. The modality is set beforehand because it does not take effect on a window
    // already shown.
    sheet->open();
}

} // namespace trevanor

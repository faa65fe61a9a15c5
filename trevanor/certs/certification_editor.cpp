// The certification editor sheet.
#include "trevanor/certs/certification_editor.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/cert_expired_control.hpp"
#include "trevanor/certs/cert_web_text.hpp"
#include "trevanor/certs/record_sheet_frame.hpp"
#include "trevanor/certs/scan_draft_actions.hpp"
#include "trevanor/certs/scan_rows.hpp"
#include "trevanor/certs/status_badge.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_scans.hpp"
#include "trevanor/widgets/field_note.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/cert/card_reading.hpp"
#include "ostrakel/cert/cert_grant.hpp"
#include "ostrakel/cert/cert_summary.hpp"
#include "ostrakel/cert/document_parser.hpp"
#include "ostrakel/cert/sync_pulled_document.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <tuple>

namespace trevanor {

namespace {

using Catalog::text;
using ostrakel::CertForm::Field;

// Edits one certification card in a modal sheet: build() lays out the fields, refresh() brings
// what is shown into line with them, and save() checks the card and hands it to the store. Text
// and choices go into card_ as the diver makes them, while the two dates stay in their widgets
// until current() merges both into the card as it stands. Text read from a scan arrives through
// fillFrom(), which writes card_ first and the widgets after. agencyChosen_ tells whether the
// agency in card_ is an answer or just the starting value. Refusals are kept in problem_, set by
// save(), and dates_, renewed by refresh(); showProblem() puts both beside their fields.
constexpr int chooseAgencyText = 29140;

/// A card nobody has typed into yet: the agency must then be chosen.
bool isNewCard(const ostrakel::DiverCertification& card) {
    // The agency, instructor, dive centre and notes are not looked at: a card holding nothing but
    // an instructor still counts as new.
    return card.agencyName.empty() && card.level.empty() && card.number.empty() &&
           !card.issueDate && !card.expirationDate && !card.fileName && !card.levelOverride;
}

/// What the card's dates alone would have Save refuse beside the expiry, by the rule Save uses.
std::optional<ostrakel::CertForm::Problem> datesProblem(const ostrakel::DiverCertification& card) {
    // A made-up card carries the two dates with an agency and a level already filled in, so that a
    // missing agency or level is not what the check reports. The diver's own agency and level play
    // no part here.
    ostrakel::DiverCertification dates;
    dates.agency = ostrakel::CertificationAgency::padi;
    dates.level = "-";
    dates.issueDate = card.issueDate;
    dates.expirationDate = card.expirationDate;
    auto found = ostrakel::CertForm::problem(true, dates, ostrakel::Date::now());
    // A refusal about another field is dropped here and waits for Save; what remains is either
    // empty or about the expiry, which refresh() relies on when it compares no more than presence.
    if (found && found->field != Field::expirationDate) {
        found.reset();
    }
    return found;
}

} // namespace

// The order matters: build() reads agencyChosen_ to set the agency box, refresh() needs the
// widgets build() makes, and the guard's snapshot calls current(), which reads the date widgets.
CertificationEditor::CertificationEditor(Store& store, ostrakel::DiverCertification card,
                                         std::shared_ptr<ostrakel::TextRecognizer> recognizer,
                                         QWidget* parent)
    : QDialog(parent), store_(store), card_(std::move(card)), recognizer_(std::move(recognizer)) {
    setObjectName(QStringLiteral("cert.editor"));
    setModal(true);
    // False for a new card with the switch on, and true otherwise: a stored card with just a
    // number keeps its agency as chosen, and with the switch off even a blank card does.
    agencyChosen_ = !(isNewCard(card_) && ostrakel::Fix181Gate::certOn(store_.defaults()));
    build();
    refresh();
    // The snapshot is taken by value once the form is filled, so a change typed and then undone
    // compares equal again. A scan added or marked for removal is not part of the card and has to
    // be asked about separately.
    guard_ = new DiscardGuard(this, [this, opened = current()] {
        return current() != opened || scan_->newScan() || scan_->removesStored();
    });
}

// Escape and the window's close button both end up here in a QDialog, so the guard covers them
// too. A successful save leaves through accept() and does not ask.
void CertificationEditor::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

// The cancel runs in the destructor's body, while the child widgets still exist; QWidget's own
// destructor deletes them afterwards.
CertificationEditor::~CertificationEditor() {
    // No result outlives the sheet.
    scan_->cancel();
}

// Runs once, from the constructor. Widgets get their starting values before their signals are
// connected; otherwise a handler would call refresh() while later widgets are still missing.
void CertificationEditor::build() {
    const bool switchOn = ostrakel::Fix181Gate::certOn(store_.defaults());
    setMinimumWidth(560);
    const auto frame = RecordSheetFrame::build(this, QStringLiteral("cert.editor"));
    title_ = frame.title;
    badgeBox_ = frame.badgeBox;
    form_ = frame.form;
    scroll_ = frame.scroll;
    auto* page = frame.page;
    auto* form = frame.form;

    // What Save refused lies over the form beside its field: no row moves as it comes or goes.
    const auto problemLine = [&](Field field, QWidget* at) {
        auto* note = new FieldNote(at);
        note->setObjectName(QStringLiteral("cert.editor.problem.") + q(ostrakel::rawValue(field)));
        // The field, its widget and its note are kept together, so showProblem() can find both
        // where to scroll and where to speak from the field a refusal names.
        problemNotes_.push_back({field, at, note});
    };
    // How a value read from the scan was found, under its field until the diver changes it.
    const auto readNote = [&](ReadField field) {
        auto* note = new QLabel(page);
        note->setObjectName(QStringLiteral("cert.editor.read.") + readFieldName(field));
        TextStyles::note(note);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        readNotes_[field] = note;
        form->addRow(QString(), note);
        // The row exists from the start but stays hidden until showReadNote() has something to say
        // in it.
        form->setRowVisible(note, false);
    };

    agency_ = new QComboBox(page);
    agency_->setObjectName(QStringLiteral("cert.editor.agency"));
    agency_->setFocusPolicy(Qt::StrongFocus);
    // Until the diver chooses, the box asks for a choice: "no agency" is no answer a card can
    // be saved with, so it is never offered as one.
    agency_->setPlaceholderText(text(chooseAgencyText));
    for (const auto& [value, raw] : ostrakel::RawEnum<ostrakel::CertificationAgency>::cases) {
        // The label is what the diver sees; the raw value travels as item data, and both
        // findData() and the change handler work with that rather than with the label.
        agency_->addItem(q(ostrakel::label(value)), q(raw));
    }
    // Index -1 means no selection, which lets the placeholder show. card_.agency holds a value
    // even then, so agencyChosen_ decides and not the card.
    agency_->setCurrentIndex(agencyChosen_ ? agency_->findData(q(ostrakel::rawValue(card_.agency)))
                                           : -1);
    form->addRow(text(595), agency_);
    connect(agency_, &QComboBox::currentIndexChanged, this, [this] {
        // With no selection the item data is empty and matches no agency, so the card and
        // agencyChosen_ stay as they were.
        const auto raw = agency_->currentData().toString().toStdString();
        const auto value = ostrakel::fromRawValue<ostrakel::CertificationAgency>(raw);
        if (!value) {
            return; // nothing chosen writes nothing
        }
        card_.agency = *value;
        agencyChosen_ = true;
        hideReadNote(ReadField::agency);
        refresh();
    });
    // As wide as its longest agency: a refusal then stands beside it, over nothing.
    agency_->setSizePolicy(QSizePolicy::Fixed, agency_->sizePolicy().verticalPolicy());
    problemLine(Field::agency, agency_);
    readNote(ReadField::agency);

    agencyName_ = RecordSheetFrame::lineField(page, "cert.editor.agencyName", card_.agencyName);
    agencyNameLabel_ = new QLabel(certWebText("cpAgencyNameLabel"), page);
    form->addRow(agencyNameLabel_, agencyName_);
    connect(agencyName_, &QLineEdit::textEdited, this, [this](const QString& v) {
        card_.agencyName = v.toStdString();
        refresh();
    });
    problemLine(Field::agencyName, agencyName_);

    level_ = RecordSheetFrame::lineField(page, "cert.editor.level", card_.level);
    form->addRow(text(596), level_);
    // textEdited fires for the diver's typing but not for setText(), so fillFrom() can fill the
    // field without this handler hiding the note it is about to show. The other line fields rely
    // on the same difference.
    connect(level_, &QLineEdit::textEdited, this, [this](const QString& v) {
        card_.level = v.toStdString();
        hideReadNote(ReadField::level);
        refresh();
    });
    problemLine(Field::level, level_);
    readNote(ReadField::level);

    override_ = new QComboBox(page);
    override_->setObjectName(QStringLiteral("cert.editor.override"));
    override_->setFocusPolicy(Qt::StrongFocus);
    // The first entry carries an empty key, which the handler below turns into no override at all.
    override_->addItem(text(1533), QString());
    for (const auto& def : ostrakel::CertificationRules::levels()) {
        override_->addItem(q(def.name()), q(def.key));
    }
    override_->addItem(text(1534), q(ostrakel::CertificationRules::ignore));
    // findData() gives -1 for a stored key that is not in the list; max(0, -1) then selects the
    // first entry. The signal is not yet connected, so card_ keeps its stored key until the diver
    // picks another entry.
    override_->setCurrentIndex(
        card_.levelOverride ? std::max(0, override_->findData(q(*card_.levelOverride))) : 0);
    form->addRow(text(1532), override_);
    connect(override_, &QComboBox::currentIndexChanged, this, [this] {
        const QString key = override_->currentData().toString();
        // An empty key is stored as nullopt and not as an empty string, so that the has-a-value
        // tests on levelOverride hold.
        card_.levelOverride =
            key.isEmpty() ? std::nullopt : std::optional<std::string>(key.toStdString());
        refresh();
    });
    auto* overrideNote = new QLabel(text(1535), page);
    TextStyles::note(overrideNote);
    overrideNote->setWordWrap(false);
    form->addRow(QString(), overrideNote);
    overrideLine_ = new QLabel(page);
    overrideLine_->setObjectName(QStringLiteral("cert.editor.cardLine"));
    TextStyles::note(overrideLine_);
    overrideLine_->setWordWrap(false);
    overrideLine_->setTextFormat(Qt::PlainText);
    // The line keeps its room while the level is empty: the fields below stay where they are
    // when the first letter typed brings it.
    // A line of text stands taller than the font's height alone.
    overrideLine_->setText(QStringLiteral("Xy"));
    overrideLine_->setMinimumHeight(overrideLine_->sizeHint().height());
    overrideLine_->clear();
    form->addRow(QString(), overrideLine_);

    number_ = RecordSheetFrame::lineField(page, "cert.editor.number", card_.number);
    form->addRow(text(597), number_);
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& v) {
        card_.number = v.toStdString();
        hideReadNote(ReadField::number);
        refresh();
    });
    readNote(ReadField::number);

    auto* issueRow = new QHBoxLayout;
    hasIssue_ = new QCheckBox(page);
    hasIssue_->setObjectName(QStringLiteral("cert.editor.hasIssue"));
    hasIssue_->setChecked(card_.issueDate.has_value());
    issue_ = RecordSheetFrame::dayField(page, "cert.editor.issue");
    // Without a stored date the widget shows today, but current() ignores it while the box is
    // unticked. Ticking the box takes over the day shown.
    issue_->setDate(CertDates::day(card_.issueDate.value_or(ostrakel::Date::now())));
    // A date is no wider than it reads; a refusal stands beside it.
    issueRow->addWidget(hasIssue_);
    issueRow->addWidget(issue_);
    issueRow->addStretch(1);
    form->addRow(text(598), issueRow);
    problemLine(Field::issueDate, issue_);
    readNote(ReadField::issueDate);

    auto* expiryRow = new QHBoxLayout;
    // The box says what ticking it does; the note beside it says what holds while unticked,
    // and read as the box's own label it said the opposite.
    hasExpiration_ = new QCheckBox(text(28120), page);
    hasExpiration_->setObjectName(QStringLiteral("cert.editor.hasExpiration"));
    hasExpiration_->setChecked(card_.expirationDate.has_value());
    expiration_ = RecordSheetFrame::dayField(page, "cert.editor.expiration");
    // The suggested expiry lies 365 × 86,400 = 31,536,000 seconds ahead, so it falls one calendar
    // day earlier than the anniversary when a 29 February lies between. As with the issue date, it
    // counts once the box is ticked.
    expiration_->setDate(CertDates::day(card_.expirationDate.value_or(
        ostrakel::Date{ostrakel::Date::now().secondsSince2001 + 31'536'000})));
    noExpiry_ = new QLabel(switchOn ? q(ostrakel::CertForm::noExpiry()) : text(600), page);
    noExpiry_->setObjectName(QStringLiteral("cert.editor.noExpiry"));
    TextStyles::note(noExpiry_);
    noExpiry_->setWordWrap(false);
    // As tall as the date it stands for, so that ticking the box changes no height.
    noExpiry_->setMinimumHeight(expiration_->sizeHint().height());
    expiryRow->addWidget(hasExpiration_);
    expiryRow->addWidget(expiration_);
    expiryRow->addWidget(noExpiry_);
    expiryRow->addStretch(1);
    form->addRow(text(599), expiryRow);
    problemLine(Field::expirationDate, expiration_);
    readNote(ReadField::expirationDate);
    for (auto* box : {hasIssue_, hasExpiration_}) {
        // toggled and dateChanged also fire when code sets the value, so a fill from a scan
        // refreshes the sheet through these connections.
        connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
    }
    for (auto* edit : {issue_, expiration_}) {
        connect(edit, &QDateEdit::dateChanged, this, [this] { refresh(); });
    }
    // Only the diver's own change of a date takes its note away, not the fill itself.
    for (const auto& [box, edit, field] :
         {std::tuple{hasIssue_, issue_, ReadField::issueDate},
          std::tuple{hasExpiration_, expiration_, ReadField::expirationDate}}) {
        // setChecked() does not emit clicked, and setDate() does not emit editingFinished, which
        // is what keeps a fill from hiding its own notes. The field is copied into the handler
        // because the loop variable is gone when it runs.
        connect(box, &QCheckBox::clicked, this, [this, f = field] { hideReadNote(f); });
        connect(edit, &QDateEdit::editingFinished, this, [this, f = field] { hideReadNote(f); });
    }

    expiredBox_ = new QWidget(page);
    auto* expiredLayout = new QVBoxLayout(expiredBox_);
    expiredLayout->setContentsMargins(0, 0, 0, 0);
    form->addRow(QString(), expiredBox_);
    // The row is hidden while the switch is off, though refreshExpired() still keeps its contents
    // up to date.
    form->setRowVisible(expiredBox_, switchOn);

    instructor_ = RecordSheetFrame::lineField(page, "cert.editor.instructor", card_.instructor);
    form->addRow(text(601), instructor_);
    connect(instructor_, &QLineEdit::textEdited, this, [this](const QString& v) {
        card_.instructor = v.toStdString();
        hideReadNote(ReadField::instructor);
        refresh();
    });
    readNote(ReadField::instructor);
    diveCenter_ = RecordSheetFrame::lineField(page, "cert.editor.diveCenter", card_.diveCenter);
    form->addRow(text(602), diveCenter_);
    connect(diveCenter_, &QLineEdit::textEdited, this, [this](const QString& v) {
        card_.diveCenter = v.toStdString();
        hideReadNote(ReadField::diveCenter);
        refresh();
    });
    readNote(ReadField::diveCenter);
    notes_ = new QPlainTextEdit(q(card_.notes), page);
    notes_->setObjectName(QStringLiteral("cert.editor.notes"));
    // Tab leaves the notes for the scan and the sheet's buttons, as in every other field.
    notes_->setTabChangesFocus(true);
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(text(603), notes_);
    // Unlike textEdited, textChanged also fires when code sets the text; the starting text was
    // passed to the constructor, before this connection, and so causes no refresh.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        card_.notes = notes_->toPlainText().toStdString();
        refresh();
    });

    ScanRows::Hooks hooks;
    // The hooks read card_ or call current() when they are invoked, not now, so the scan rows see
    // the card as edited so far.
    hooks.stored = [this] { return StoredScan::of(card_); };
    hooks.storedPath = [this] { return store_.scans().certFiles().url(current()); };
    hooks.attach = [this](const std::filesystem::path& file, auto done) {
        store_.certCards().attachCertificationFile(file, std::move(done));
    };
    hooks.openStored = [this] { store_.certCards().openCertificationFile(card_); };
    hooks.openUnsaved = [this](const CertScanDraft& scan) {
        ScanDraftActions::openUnsaved(store_, store_.scans().certFiles().directory(), card_.id,
                                      scan);
    };
    // The returned count is the number fillFrom() got from filling the card.
    hooks.fill = [this](const std::string& found) { return fillFrom(found); };
    hooks.changed = [this] { refresh(); };
    scan_ = new ScanRows(page, form,
                         {.stem = QStringLiteral("cert.editor"),
                          .stopName = QStringLiteral("stopRecognize"),
                          .progressWidth = 140,
                          .redRemove = false,
                          .showSize = true,
                          .wrapNotes = false},
                         std::move(hooks), recognizer_, store_.timing().recognizeTimeout, this);

    // Verification: no agency offers one yet, so the button stays off.
    auto* verifyRow = new QHBoxLayout;
    if (card_.verification) {
        auto* line = new QLabel(text(611) + QStringLiteral(": ") +
                                    q(card_.verification->verifiedBy) + QStringLiteral(" \u00b7 ") +
                                    CertDates::shortText(card_.verification->verifiedAt),
                                page);
        line->setTextFormat(Qt::PlainText);
        TextStyles::note(line);
        line->setWordWrap(false);
        verifyRow->addWidget(line, 1);
    } else {
        auto* note = new QLabel(text(613), page);
        TextStyles::note(note);
        auto* verify = new QPushButton(text(627), page);
        verify->setObjectName(QStringLiteral("cert.editor.verify"));
        verify->setAutoDefault(false);
        verify->setEnabled(ostrakel::CertificationVerifiers::verifier(card_.agency) != nullptr);
        connect(verify, &QPushButton::clicked, this,
                [this] { store_.say(621, card_.agencyLabel()); });
        verifyRow->addWidget(note, 1);
        verifyRow->addWidget(verify);
    }
    form->addRow(QString(), verifyRow);

    save_ = RecordSheetFrame::addSaveBar(this, frame.outer, QStringLiteral("cert.editor"));
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    resize(620, 760);
}

// The card as Save would store it. The date widgets do not write to card_, so card_.issueDate may
// still hold the old day after the diver picks a new one; code that needs the dates must ask here.
// An unticked box gives no date, whatever its widget shows.
ostrakel::DiverCertification CertificationEditor::current() const {
    auto card = card_;
    card.issueDate = hasIssue_->isChecked()
                         ? std::optional(CertDates::chosen(issue_->date(), card_.issueDate))
                         : std::nullopt;
    card.expirationDate =
        hasExpiration_->isChecked()
            ? std::optional(CertDates::chosen(expiration_->date(), card_.expirationDate))
            : std::nullopt;
    return card;
}

void CertificationEditor::refresh() {
    const bool switchOn = ostrakel::Fix181Gate::certOn(store_.defaults());
    const auto now = current();
    title_->setText(card_.level.empty() ? text(594) : shownTitle());
    RecordSheetFrame::replaceBadge(badgeBox_,
                                   new StatusBadge(now.status(ostrakel::Date::now()), false, this));
    // Before the agency is chosen, card_.agency is no answer, so the name field stays hidden even
    // if it happens to be other.
    const bool otherShown = agencyChosen_ && card_.agency == ostrakel::CertificationAgency::other;
    form_->setRowVisible(agencyName_, otherShown);
    issue_->setEnabled(hasIssue_->isChecked());
    expiration_->setVisible(hasExpiration_->isChecked());
    noExpiry_->setVisible(!hasExpiration_->isChecked());
    QString cardLine;
    if (!card_.level.empty()) {
        auto line = ostrakel::CertificationRules::cardLine(now, ostrakel::Date::now(), switchOn);
        // A level not recognised is named as the title names it.
        if (!agencyChosen_ && line == ostrakel::I18n::text(1529, card_.title())) {
            line = ostrakel::I18n::text(1529, card_.level);
        }
        cardLine = q(line);
    }
    overrideLine_->setText(cardLine);
    // With the switch on, an empty level does not by itself turn the button off, because save()
    // can name the refused field. With it off there is no such message, so the button has to stay
    // disabled.
    save_->setEnabled(now.isValid() && (switchOn || !card_.level.empty()));
    auto dates = switchOn ? datesProblem(now) : std::nullopt;
    // The notes are redrawn when a date refusal comes or goes, not at every keystroke.
    bool changed = dates.has_value() != dates_.has_value();
    dates_ = std::move(dates);
    // A problem line stays only while its own rule still fails; the next rule speaks at Save.
    if (problem_) {
        // If Save refused the agency and the same check now names the level, problem_ is cleared
        // and the agency's note goes. The level's refusal is not shown until the next Save.
        const auto still = ostrakel::CertForm::problem(agencyChosen_, now, ostrakel::Date::now());
        if (!still || still->field != problem_->field) {
            problem_.reset();
            changed = true;
        }
    }
    if (changed) {
        // Passing false leaves the page where it is, so that typing does not make it scroll.
        showProblem(false);
    }
    refreshExpired();
    scan_->refresh();
}

void CertificationEditor::refreshExpired() {
    const auto card = current();
    // 3 is an expiry before the issue date and wins over the rest; 0 is a card not expired, or the
    // switch off; 2 is expired and accepted; 1 is expired and not accepted. An expired card whose
    // expiredAccepted is empty or false therefore gives 1.
    const int state = card.expiresBeforeIssue() ? 3
                      : !(ostrakel::Fix181Gate::certOn(store_.defaults()) &&
                          card.isExpired(ostrakel::Date::now()))
                          ? 0
                      : card.expiredAccepted == true ? 2
                                                     : 1;
    // Rebuilt only when its state changes: a question being asked survives typing elsewhere.
    // A valid card's line names its expiry, so a new date is a new state.
    const QString key = QString::number(state) +
                        (state == 0 && card.expirationDate
                             ? QLatin1Char(' ') + CertDates::shortText(*card.expirationDate)
                             : QString());
    if (key == expiredState_) {
        return;
    }
    expiredState_ = key;
    auto* layout = expiredBox_->layout();
    // takeAt() hands the layout item to the caller, so it is deleted here. Deleting the item does
    // not delete its widget, which goes later through the event loop in case one of its handlers
    // is still running.
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(layout);
    auto* control = new CertExpiredControl(
        card, ostrakel::Fix181Gate::certOn(store_.defaults()),
        [this](bool accepted) {
            // Taking the acceptance back stores nullopt and not false, which returns the card to
            // the state of one that was not asked about.
            card_.expiredAccepted = accepted ? std::optional(true) : std::nullopt;
            // Queued because refresh() replaces this very control once the state changes, and that
            // should wait until its callback has returned. With the sheet as context, the call is
            // dropped if the sheet is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
        },
        expiredBox_, true);
    layout->addWidget(control);
}

void CertificationEditor::attachFile(const std::filesystem::path& file) {
    scan_->attachFile(file);
}

void CertificationEditor::recognize() {
    scan_->recognize();
}

bool CertificationEditor::recognizing() const {
    return scan_->recognizing();
}

// Merges what a scan's text yields into the card, then the widgets, then the notes, and returns
// how many fields fill() reports. The state before the merge is kept, because the notes depend on
// what was empty then.
int CertificationEditor::fillFrom(const std::string& found) {
    const auto reading = ostrakel::DocumentParser::readCertification(found);
    const auto& draft = reading.draft;
    // current() and not card_, so a date the diver has just picked counts as already present.
    const auto before = current();
    // The agency read from the scan counts as the choice while both level and number are empty.
    // With a number already typed, agencyChosen_ stays as it was.
    const bool agencyTaken = draft.agency && before.level.empty() && before.number.empty();
    if (agencyTaken) {
        agencyChosen_ = true;
    }
    auto filled = before;
    const int count = filled.fill(draft);
    // This must come before the widgets are set: setting a date or its box runs refresh(), which
    // reads card_ and would otherwise show the old values.
    card_ = filled;
    // The box shows what Save will check: while no agency is chosen it still asks for one.
    agency_->blockSignals(true);
    agency_->setCurrentIndex(agencyChosen_ ? agency_->findData(q(ostrakel::rawValue(card_.agency)))
                                           : -1);
    agency_->blockSignals(false);
    level_->setText(q(card_.level));
    number_->setText(q(card_.number));
    instructor_->setText(q(card_.instructor));
    diveCenter_->setText(q(card_.diveCenter));
    if (card_.issueDate) {
        hasIssue_->setChecked(true);
        issue_->setDate(CertDates::day(*card_.issueDate));
    }
    if (card_.expirationDate) {
        hasExpiration_->setChecked(true);
        expiration_->setDate(CertDates::day(*card_.expirationDate));
    }
    // Each test looks at the card before the merge: a number the diver had typed gets no note even
    // if the scan also holds one. Just the level and the issue date can be marked as guessed.
    const auto note = [&](ReadField field, bool taken, bool guessed) {
        if (taken) {
            showReadNote(field, guessed);
        }
    };
    note(ReadField::agency, agencyTaken, false);
    note(ReadField::level, before.level.empty() && draft.level, reading.guessed.level);
    note(ReadField::number, before.number.empty() && draft.number, false);
    note(ReadField::issueDate, !before.issueDate && draft.issueDate, reading.guessed.issueDate);
    note(ReadField::expirationDate, !before.expirationDate && draft.expirationDate, false);
    note(ReadField::instructor, before.instructor.empty() && draft.instructor, false);
    note(ReadField::diveCenter, before.diveCenter.empty() && draft.diveCenter, false);
    return count;
}

// The names end up in the notes' object names, for example "cert.editor.read.level", so renaming
// one changes how its label is looked up. The empty string after the switch is for a value outside
// the enum.
QString CertificationEditor::readFieldName(ReadField field) {
    switch (field) {
    case ReadField::agency:
        return QStringLiteral("agency");
    case ReadField::level:
        return QStringLiteral("level");
    case ReadField::number:
        return QStringLiteral("number");
    case ReadField::issueDate:
        return QStringLiteral("issueDate");
    case ReadField::expirationDate:
        return QStringLiteral("expirationDate");
    case ReadField::instructor:
        return QStringLiteral("instructor");
    case ReadField::diveCenter:
        return QStringLiteral("diveCenter");
    }
    return {};
}

void CertificationEditor::showReadNote(ReadField field, bool guessed) {
    // at() throws for a field without a note, so a new ReadField needs a readNote() call in
    // build() before it is used here.
    auto* note = readNotes_.at(field);
    note->setText(q(ostrakel::CertExtraText::text(guessed ? "SCAN_GUESSED" : "SCAN_READ")));
    note->setProperty("guessed", guessed);
    // The empty style sheet takes away the colour left by an earlier guess when a later reading of
    // the same field is certain.
    note->setStyleSheet(guessed ? QStringLiteral("color: #c25e00;") : QString());
    form_->setRowVisible(note, true);
}

void CertificationEditor::hideReadNote(ReadField field) {
    if (const auto found = readNotes_.find(field); found != readNotes_.end()) {
        form_->setRowVisible(found->second, false);
    }
}

// card_.agency holds a value before the diver has answered, so the title is the bare level until
// agencyChosen_ is set.
QString CertificationEditor::shownTitle() const {
    return agencyChosen_ ? q(card_.title()) : q(card_.level);
}

// Works in two passes: the first empties the notes and finds the refused widget, the second speaks
// again once any scrolling is done. If problem_ and dates_ name the same field, the message from
// Save is the one shown.
void CertificationEditor::showProblem(bool bringIntoView) {
    QWidget* refused = nullptr;
    for (const auto& [field, at, note] : problemNotes_) {
        // Said afresh at every refused Save, even when the diver had let the same words go.
        note->say(QString());
        if (problem_ && problem_->field == field) {
            refused = at;
        }
    }
    if (refused != nullptr && bringIntoView) {
        // The field refused comes into view, wherever the page stood, before its note is placed.
        StayStill::letGo(scroll_);
        // The vertical margin is the field's own height, so the field does not end up flush
        // against the edge of the view.
        scroll_->ensureWidgetVisible(refused, 0, refused->height());
    }
    for (const auto& [field, at, note] : problemNotes_) {
        if (problem_ && problem_->field == field) {
            note->say(q(problem_->message));
        } else if (dates_ && dates_->field == field) {
            note->say(q(dates_->message));
        }
    }
}

void CertificationEditor::save() {
    const auto card = current();
    if (ostrakel::Fix181Gate::certOn(store_.defaults())) {
        // problem_ is overwritten even when nothing is refused, and showProblem() then clears the
        // message of an earlier attempt.
        problem_ = ostrakel::CertForm::problem(agencyChosen_, card, ostrakel::Date::now());
        showProblem(true);
        if (problem_) {
            return;
        }
    }
    // With the switch off, this is the one check made here before storing, and it returns without
    // a message.
    if (!card.isValid()) {
        return;
    }
    // Stops a recognition still running before the card and its scan go to the store.
    scan_->cancel();
    // The sheet closes only if the store reports success; otherwise it stays open with the diver's
    // entries still in place.
    if (store_.certCards().saveCertification(card, scan_->newScan(), scan_->removesStored())) {
        accept();
    }
}

} // namespace trevanor

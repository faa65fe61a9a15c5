// The insurance policy editor sheet and the status capsule.
#include "trevanor/profile/insurance_editor.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/record_sheet_frame.hpp"
#include "trevanor/certs/scan_draft_actions.hpp"
#include "trevanor/certs/scan_rows.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_insurance.hpp"
#include "trevanor/state/store_scans.hpp"

#include "ostrakel/cert/document_parser.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace trevanor {

namespace {

using Catalog::text;
using ostrakel::InsuranceProvider;

// Shows one insurance policy in a form, keeps the stored record untouched while the user types,
// and hands the result to the store on Save. policy_ is the sheet's working copy; current() lays
// what the text fields and date switches hold over it, and refresh() redraws the title, badge, row
// visibility and Save button from that. Scan handling is left to ScanRows, which calls back
// through hooks to reach the store, fill the form from recognised text or ask for a redraw. The
// form has to be built before the first refresh(), and the discard guard comes last because it
// remembers current() as the starting point.
constexpr std::array<InsuranceProvider, 3> providers{
    InsuranceProvider::dan, InsuranceProvider::diveassure, InsuranceProvider::other};

// The return after the switch covers a kind outside the listed values, which gets the same gray as
// noDates.
QString policyStatusColour(ostrakel::InsuranceStatus::Kind kind) {
    switch (kind) {
    case ostrakel::InsuranceStatus::Kind::active:
        return QStringLiteral("#2e9e44");
    case ostrakel::InsuranceStatus::Kind::expiringSoon:
        return QStringLiteral("#e67e00");
    case ostrakel::InsuranceStatus::Kind::expired:
        return QStringLiteral("#d12f2f");
    case ostrakel::InsuranceStatus::Kind::noDates:
        return QStringLiteral("#8a8a8e");
    }
    return QStringLiteral("#8a8a8e");
}

QPlainTextEdit* policyText(QWidget* parent, const char* name, const std::string& value) {
    auto* edit = new QPlainTextEdit(q(value), parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Two to five lines: it grows with the text up to the cap, then scrolls.
    const int line = edit->fontMetrics().lineSpacing();
    // The 12 extra pixels leave room around the text. With a line spacing of 16 the box is between
    // 44 and 92 pixels high.
    edit->setMinimumHeight(line * 2 + 12);
    edit->setMaximumHeight(line * 5 + 12);
    // Tab moves to the next field instead of being typed into the text, so the form can be walked
    // by keyboard.
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

InsuranceBadge::InsuranceBadge(ostrakel::InsuranceStatus status, QWidget* parent)
    : QLabel(parent), colour_(policyStatusColour(status.kind)) {
    setObjectName(QStringLiteral("insurance.badge"));
    setTextFormat(Qt::PlainText);
    setText(q(status.label()));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    const QColor c(colour_);
    // The text colour is reused as its own pale background, with alpha 46 of 255, about 18
    // percent. For "#2e9e44" the background becomes rgba(46,158,68,46).
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,46);"
                                 " border-radius: 8px; padding: 2px 6px; }")
                      .arg(colour_)
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue()));
    // Maximum in both directions stops a layout from stretching the capsule beyond its size hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

InsuranceEditor::InsuranceEditor(Store& store, ostrakel::InsurancePolicy policy,
                                 std::shared_ptr<ostrakel::TextRecognizer> recognizer,
                                 QWidget* parent)
    : QDialog(parent), store_(store), policy_(std::move(policy)),
      recognizer_(std::move(recognizer)) {
    setObjectName(QStringLiteral("insurance.editor"));
    setWindowTitle(text(729));
    build();
    refresh();
    // The snapshot is read back from the widgets after build(), so both sides of the comparison
    // pass through current(), and a change typed and then undone counts as none. A new scan or a
    // pending removal is not part of current() and is asked for separately.
    guard_ = new DiscardGuard(this, [this, opened = current()] {
        return current() != opened || scan_->newScan() || scan_->removesStored();
    });
}

// When the guard holds, nothing more happens here and the sheet stays open; otherwise the dialog
// closes as rejected. save() ends in accept() and so does not pass this check.
void InsuranceEditor::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

// Cancelling in the destructor body comes before the child widgets are destroyed, while the fields
// that the fill hook writes to still exist.
InsuranceEditor::~InsuranceEditor() {
    // No result outlives the sheet.
    scan_->cancel();
}

void InsuranceEditor::build() {
    setMinimumWidth(592);
    setMinimumHeight(640);
    const auto frame = RecordSheetFrame::build(this, QStringLiteral("insurance.editor"));
    title_ = frame.title;
    badgeBox_ = frame.badgeBox;
    form_ = frame.form;
    auto* page = frame.page;

    provider_ = new QComboBox(page);
    provider_->setObjectName(QStringLiteral("insurance.editor.provider"));
    provider_->setFocusPolicy(Qt::StrongFocus);
    for (const auto p : providers) {
        provider_->addItem(q(ostrakel::label(p)));
    }
    // The combo items were added in array order, so a position in providers is also the combo
    // index: other sits at 2. Reordering the array moves both together.
    provider_->setCurrentIndex(static_cast<int>(
        std::find(providers.begin(), providers.end(), policy_.provider) - providers.begin()));
    form_->addRow(text(739), provider_);
    providerName_ =
        RecordSheetFrame::lineField(page, "insurance.editor.providerName", policy_.providerName);
    form_->addRow(text(739), providerName_);
    plan_ = RecordSheetFrame::lineField(page, "insurance.editor.plan", policy_.plan);
    form_->addRow(text(742), plan_);
    number_ = RecordSheetFrame::lineField(page, "insurance.editor.number", policy_.policyNumber);
    form_->addRow(text(743), number_);
    holder_ = RecordSheetFrame::lineField(page, "insurance.editor.holder", policy_.holderName);
    form_->addRow(text(744), holder_);
    phone_ = RecordSheetFrame::lineField(page, "insurance.editor.phone", policy_.emergencyPhone);
    form_->addRow(text(745), phone_);

    // box and edit are references to the member pointers, so one lambda creates both date rows. A
    // missing date leaves the switch off while the edit already holds the fallback day, which is
    // what the user sees on ticking it.
    const auto dateRow = [&](QCheckBox*& box, QDateEdit*& edit, const char* boxName,
                             const char* editName, const std::optional<ostrakel::Date>& value,
                             QDate fallback, int label) {
        auto* row = new QWidget(page);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        box = new QCheckBox(row);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setChecked(value.has_value());
        edit = RecordSheetFrame::dayField(row, editName);
        edit->setDate(value ? CertDates::day(*value) : fallback);
        layout->addWidget(box);
        layout->addWidget(edit);
        layout->addStretch(1);
        form_->addRow(text(label), row);
    };
    const QDate today = QDate::currentDate();
    // A policy without dates is offered today as its start and the day 365 days later as its end.
    dateRow(hasFrom_, from_, "insurance.editor.hasFrom", "insurance.editor.from", policy_.validFrom,
            today, 746);
    dateRow(hasTo_, to_, "insurance.editor.hasTo", "insurance.editor.to", policy_.validTo,
            today.addDays(365), 747);
    coverage_ = policyText(page, "insurance.editor.coverage", policy_.coverage);
    form_->addRow(text(748), coverage_);
    notes_ = policyText(page, "insurance.editor.notes", policy_.notes);
    form_->addRow(text(555), notes_);

    ScanRows::Hooks hooks;
    // The stored scan is described from policy_, whose file details nothing in this class changes,
    // so it stays the scan the sheet was opened with.
    hooks.stored = [this] { return StoredScan::of(policy_); };
    hooks.storedPath = [this] { return store_.scans().insuranceFiles().url(current()); };
    // The completion callback is moved on to the store, which gets the job of reading the file.
    hooks.attach = [this](const std::filesystem::path& file, auto done) {
        store_.policies().attachInsuranceFile(file, std::move(done));
    };
    hooks.openStored = [this] { store_.policies().openInsuranceFile(policy_); };
    hooks.openUnsaved = [this](const CertScanDraft& scan) {
        ScanDraftActions::openUnsaved(store_, store_.scans().insuranceFiles().directory(),
                                      policy_.id, scan);
    };
    hooks.fill = [this](const std::string& found) { return fillFrom(found); };
    hooks.changed = [this] { refresh(); };
    // The rows are added to the same form, below the fields made so far, and get the recogniser
    // and its time limit from here.
    scan_ = new ScanRows(page, form_,
                         {.stem = QStringLiteral("insurance.editor"),
                          .stopName = QStringLiteral("stop"),
                          .progressWidth = 120,
                          .redRemove = true,
                          .showSize = false,
                          .wrapNotes = true},
                         std::move(hooks), recognizer_, store_.timing().recognizeTimeout, this);

    save_ = RecordSheetFrame::addSaveBar(this, frame.outer, QStringLiteral("insurance.editor"));
    connect(save_, &QPushButton::clicked, this, [this] { save(); });

    // The edit signals are connected only now because refresh() uses save_ and scan_, which must
    // exist by then. Setting the starting values above therefore triggers no redraw.
    const auto edited = [this] { refresh(); };
    // The provider goes straight into policy_, since current() does not read the combo box. The
    // range check keeps index -1, which a combo box reports when nothing is selected, from
    // reaching the array.
    connect(provider_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(providers.size())) {
            policy_.provider = providers[static_cast<std::size_t>(index)];
        }
        refresh();
    });
    for (auto* field : {providerName_, plan_, number_, holder_, phone_}) {
        connect(field, &QLineEdit::textChanged, this, edited);
    }
    for (auto* field : {coverage_, notes_}) {
        connect(field, &QPlainTextEdit::textChanged, this, edited);
    }
    for (auto* box : {hasFrom_, hasTo_}) {
        connect(box, &QCheckBox::toggled, this, edited);
    }
    for (auto* date : {from_, to_}) {
        connect(date, &QDateEdit::dateChanged, this, edited);
    }
}

// Starting from a copy of policy_ carries along what is not read from a widget here, such as the
// id and the provider.
ostrakel::InsurancePolicy InsuranceEditor::current() const {
    auto policy = policy_;
    policy.providerName = providerName_->text().toStdString();
    policy.plan = plan_->text().toStdString();
    policy.policyNumber = number_->text().toStdString();
    policy.holderName = holder_->text().toStdString();
    policy.emergencyPhone = phone_->text().toStdString();
    policy.coverage = coverage_->toPlainText().toStdString();
    policy.notes = notes_->toPlainText().toStdString();
    // An unticked switch gives no date even though the edit still holds a day. With the switch on,
    // the date already known is passed along with the chosen day.
    policy.validFrom = hasFrom_->isChecked()
                           ? std::optional(CertDates::chosen(from_->date(), policy_.validFrom))
                           : std::nullopt;
    policy.validTo = hasTo_->isChecked()
                         ? std::optional(CertDates::chosen(to_->date(), policy_.validTo))
                         : std::nullopt;
    return policy;
}

// Sets no value in a connected field, so it does not trigger itself through the edit signals.
void InsuranceEditor::refresh() {
    const auto now = current();
    title_->setText(now.plan.empty() ? text(738) : q(now.title()));
    RecordSheetFrame::replaceBadge(badgeBox_,
                                   new InsuranceBadge(now.status(ostrakel::Date::now()), this));
    // The free name field is shown only for the provider "other". Its text is kept while hidden,
    // so switching away and back loses nothing.
    form_->setRowVisible(providerName_, policy_.provider == InsuranceProvider::other);
    from_->setEnabled(hasFrom_->isChecked());
    to_->setEnabled(hasTo_->isChecked());
    save_->setEnabled(now.isValid());
    scan_->refresh();
}

void InsuranceEditor::attachFile(const std::filesystem::path& file) {
    scan_->attachFile(file);
}

void InsuranceEditor::recognize() {
    scan_->recognize();
}

bool InsuranceEditor::recognizing() const {
    return scan_->recognizing();
}

int InsuranceEditor::fillFrom(const std::string& found) {
    // What was typed while the text was read is kept: the fill starts from the sheet as it is.
    auto filled = current();
    // The count is taken from the fill itself, before the date rules below decide what reaches the
    // switches.
    const int count = filled.fill(ostrakel::DocumentParser::insurance(found));
    // Without the blockers each setter would run refresh() on a half-filled form. They last until
    // the function returns, so the badge, the row visibility and the enabled dates wait for a
    // later refresh().
    const QSignalBlocker blockers[] = {
        QSignalBlocker(provider_), QSignalBlocker(providerName_), QSignalBlocker(plan_),
        QSignalBlocker(number_),   QSignalBlocker(holder_),       QSignalBlocker(phone_),
        QSignalBlocker(hasFrom_),  QSignalBlocker(from_),         QSignalBlocker(hasTo_),
        QSignalBlocker(to_),       QSignalBlocker(coverage_),     QSignalBlocker(notes_)};
    (void)blockers;
    // Must be set by hand: the combo box handler that normally does it is blocked here.
    policy_.provider = filled.provider;
    provider_->setCurrentIndex(static_cast<int>(
        std::find(providers.begin(), providers.end(), filled.provider) - providers.begin()));
    providerName_->setText(q(filled.providerName));
    plan_->setText(q(filled.plan));
    number_->setText(q(filled.policyNumber));
    holder_->setText(q(filled.holderName));
    phone_->setText(q(filled.emergencyPhone));
    coverage_->setPlainText(q(filled.coverage));
    notes_->setPlainText(q(filled.notes));
    // A date whose switch is on is left alone. With the switch off, current() gave no date, so one
    // found here came from the recognised text. It also goes into policy_, where current() looks
    // for the known date.
    if (filled.validFrom && !hasFrom_->isChecked()) {
        hasFrom_->setChecked(true);
        from_->setDate(CertDates::day(*filled.validFrom));
        policy_.validFrom = filled.validFrom;
    }
    if (filled.validTo && !hasTo_->isChecked()) {
        hasTo_->setChecked(true);
        to_->setDate(CertDates::day(*filled.validTo));
        policy_.validTo = filled.validTo;
    }
    return count;
}

// Save is disabled for an invalid policy, but this method is public and so checks again.
void InsuranceEditor::save() {
    const auto policy = current();
    if (!policy.isValid()) {
        return;
    }
    // The recognition stops once the policy has been read, so a late result cannot alter the form
    // during or after the save.
    scan_->cancel();
    // If the store reports failure the sheet stays open with the entries still in it, and the user
    // can try again.
    if (store_.policies().saveInsurance(policy, scan_->newScan(), scan_->removesStored())) {
        accept();
    }
}

} // namespace trevanor

// The insurance tab.
#include "trevanor/profile/insurance_tab.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/record_list_parts.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/profile/insurance_editor.hpp"
#include "trevanor/profile/personal_tab.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_insurance.hpp"

#include "ostrakel/cert/document_text.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using Catalog::text;

// Lists the stored policies in a table, one row each, and starts editing, opening a scan and
// deleting from there. The table is derived entirely from the store: rebuild() fills it anew
// whenever the store reports a change of policies or language, and neither edit() nor askDelete()
// touches it directly. Row buttons carry their own copy of the policy, because the list they were
// made from may have changed by the time they are pressed. The editor sheet and the delete
// question both open without blocking, so their outcome arrives later through the store or a
// signal.
constexpr QMargins policyCellMargins(4, 2, 4, 2);

QLabel* policyCell(const QString& value, QWidget* parent) {
    return RecordListParts::label(value, parent, policyCellMargins);
}

} // namespace

InsuranceTab::InsuranceTab(Store& store, RecognizerFactory recognizers, QWidget* parent)
    : QWidget(parent), store_(store),
      recognizers_(RecordListParts::orEngine(std::move(recognizers))) {
    setObjectName(QStringLiteral("insurance.tab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* add = RecordListParts::addBar(this, outer, QStringLiteral("insurance.add"), text(738),
                                        text(762), policyCellMargins);
    // A default-made policy opens the same sheet as an existing one, so adding and editing share
    // one path.
    connect(add, &QPushButton::clicked, this, [this] { edit(ostrakel::InsurancePolicy{}); });

    // One width for each of the eight headings below, in the same order as the column numbers in
    // rebuild(). The 130 of column 4 is also the lower limit used there when that column is
    // widened.
    const int widths[] = {110, 0, 120, 100, 130, 140, 90, 130};
    const auto body = RecordListParts::body(
        this, {QStringLiteral("insurance.empty"), QStringLiteral("\u271A ") + text(756), text(757)},
        QStringLiteral("insurance.table"),
        {text(739), text(742), text(743), text(747), text(625), text(745), text(604), QString()},
        widths, policyCellMargins);
    body_ = body.stack;
    table_ = body.table;
    outer->addWidget(body_, 1);

    // Language matters too, because the cell texts and badges are made once per rebuild and would
    // otherwise keep the old words.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::insurance || field == Store::Field::language) {
            rebuild();
        }
    });
    rebuild();
}

void InsuranceTab::rebuild() {
    const auto& policies = store_.insurance();
    // Page 0 is the hint for an empty list, page 1 the table.
    body_->setCurrentIndex(policies.empty() ? 0 : 1);
    // Taken once, so all badges of one pass are judged against the same date.
    const auto now = ostrakel::Date::now();
    // Shrinking the count drops the surplus rows with their widgets. In the rows that remain,
    // setCellWidget() replaces the old widget and the table deletes it.
    table_->setRowCount(static_cast<int>(policies.size()));
    for (int row = 0; row < static_cast<int>(policies.size()); ++row) {
        const auto& policy = policies[static_cast<std::size_t>(row)];
        const auto cell = [&](int column, QWidget* widget) {
            table_->setCellWidget(row, column, widget);
        };
        cell(0, policyCell(q(policy.providerLabel()), table_));
        cell(1, policyCell(q(policy.plan), table_));
        cell(2, policyCell(q(policy.policyNumber), table_));
        cell(3, policyCell(policy.validTo ? CertDates::shortText(*policy.validTo)
                                          : QStringLiteral("\u2014"),
                           table_));
        // The badge sits in a box with a stretch after it, so that it stays at the left at its own
        // width instead of being spread over the cell.
        auto* badgeBox = new QWidget(table_);
        auto* badgeRow = new QHBoxLayout(badgeBox);
        badgeRow->setContentsMargins(4, 2, 4, 2);
        badgeRow->addWidget(new InsuranceBadge(policy.status(now), badgeBox));
        badgeRow->addStretch(1);
        cell(4, badgeBox);
        const QString phone = q(policy.emergencyPhone);
        auto* phoneCell = policyCell(phone, table_);
        phoneCell->setObjectName(QStringLiteral("insurance.row.phone"));
        // A number from which no link can be made stays as plain text in the cell.
        if (const auto url = telURL(phone)) {
            // The shown words are escaped: the record's text never becomes markup.
            phoneCell->setTextFormat(Qt::RichText);
            // Both values go into one arg() call, which fills the two places in a single pass: a
            // "%2" inside the link is not taken for a placeholder. Escaping also covers quotes, so
            // the href attribute cannot end early.
            phoneCell->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                   .arg(url->toHtmlEscaped(), phone.toHtmlEscaped()));
            phoneCell->setOpenExternalLinks(true);
            // The property keeps the link as it was before escaping.
            phoneCell->setProperty("telUrl", *url);
        }
        cell(5, phoneCell);
        if (policy.fileName) {
            auto* open = new QPushButton(text(608), table_);
            open->setObjectName(QStringLiteral("insurance.row.open"));
            // The policy is captured by value. A reference into the store's list could dangle once
            // that list changes.
            connect(open, &QPushButton::clicked, this,
                    [this, policy] { store_.policies().openInsuranceFile(policy); });
            cell(6, open);
        } else {
            auto* none = policyCell(text(609), table_);
            TextStyles::note(none);
            cell(6, none);
        }
        auto* actions = new QWidget(table_);
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(2, 2, 2, 2);
        auto* editButton = new QPushButton(text(619), actions);
        editButton->setObjectName(QStringLiteral("insurance.row.edit"));
        auto* remove = new QToolButton(actions);
        remove->setObjectName(QStringLiteral("insurance.row.delete"));
        remove->setText(QStringLiteral("\u2715"));
        remove->setToolTip(text(556));
        buttons->addWidget(editButton);
        buttons->addWidget(remove);
        connect(editButton, &QPushButton::clicked, this, [this, policy] { edit(policy); });
        connect(remove, &QToolButton::clicked, this, [this, policy] { askDelete(policy); });
        cell(7, actions);
    }
    // The status words are longer in some languages: the column widens to its widest badge.
    int statusWidth = 130;
    // Needs the finished cells, so it runs after the fill. A badge box wanting 150 pixels makes
    // the column 158 wide; one wanting 100 leaves it at 130.
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (auto* cell = table_->cellWidget(row, 4)) {
            statusWidth = std::max(statusWidth, cell->sizeHint().width() + 8);
        }
    }
    table_->setColumnWidth(4, statusWidth);
    // Row heights are measured from the cell widgets, so this comes last, once the cells and the
    // column width are set.
    table_->resizeRowsToContents();
}

// Null when no sheet was opened or the last one has been deleted, since the QPointer clears itself
// and casting null gives null.
InsuranceEditor* InsuranceTab::editor() const {
    return qobject_cast<InsuranceEditor*>(editor_.data());
}

void InsuranceTab::edit(const ostrakel::InsurancePolicy& policy) {
    if (auto* open = editor()) {
        open->reject();
    }
    // The factory is asked again for every sheet, and the sheet shares ownership of the recogniser
    // it gets.
    auto* sheet = new InsuranceEditor(store_, policy, recognizers_(), this);
    // The sheet deletes itself when it closes, so nothing here has to free it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    editor_ = sheet;
    sheet->open();
}

void InsuranceTab::askDelete(const ostrakel::InsurancePolicy& policy) {
    const QString title = q(ostrakel::I18n::text(755, policy.title()));
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("insurance.deleteConfirm"));
    // The title contains the policy's own words; plain text keeps anything in them that looks like
    // markup from being interpreted.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* yes = box->addButton(text(556), QMessageBox::DestructiveRole);
    yes->setObjectName(QStringLiteral("insurance.deleteConfirm.delete"));
    auto* no = box->addButton(text(801), QMessageBox::RejectRole);
    no->setObjectName(QStringLiteral("insurance.deleteConfirm.cancel"));
    defaultToSafeAnswer(*box);
    // The box is still open after this method returns, so the policy is captured as a copy. Only
    // the delete button acts; any other answer leaves the policy alone.
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, policy](QAbstractButton* button) {
        if (button == yes) {
            store_.policies().deleteInsurance(policy);
        }
    });
    box->open();
}

} // namespace trevanor

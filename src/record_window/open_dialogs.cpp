// SPDX-License-Identifier: MIT
#include "record_window/open_dialogs.h"

#include "record_window/code_page_titles.h"
#include "record_window/field_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// A line for a file's path with a button that browses for it.
QWidget *pathRow(QLineEdit *path, const QString &title, const QString &filter, QWidget *parent) {
    // Made without a parent: the form that takes the row adopts it, and the row's layout adopts
    // the line edit and the button.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *browse = new QPushButton(QStringLiteral("&Browse…"));
    browse->setAccessibleName(title);
    // Enter in the path accepts the dialog rather than browsing.
    browse->setAutoDefault(false);
    layout->addWidget(path, 1);
    layout->addWidget(browse);
    // The dialog is the connection's context, so the connection ends with it. The lambda copies
    // the pointers and strings, since the arguments are gone when the button is clicked.
    QObject::connect(browse, &QPushButton::clicked, parent, [=] {
        const QString chosen = QFileDialog::getOpenFileName(parent, title, path->text(), filter);
        // A cancelled file dialog gives an empty string, and the path stays. Setting a new one
        // emits textChanged, which makes CopybookDialog list the records again.
        if (!chosen.isEmpty())
            path->setText(chosen);
    });
    return row;
}

QDialogButtonBox *okAndCancel(QDialog *dialog) {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QComboBox *choices(const QString &objectName, const QStringList &items, const QString &current) {
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->addItems(items);
    // A name not in the list has index -1 and falls back to the first item.
    box->setCurrentIndex(std::max(0, int(items.indexOf(current))));
    return box;
}

} // namespace

// Fills the widgets from the choice first and connects them afterwards, so setting the starting
// values triggers no slot. The records are therefore listed once by hand at the end, when path and
// format are in place.
CopybookDialog::CopybookDialog(const QString &path, const LayoutChoice &choice, QWidget *parent)
    : QDialog(parent), m_path(new QLineEdit(path)),
      m_format(choices(QStringLiteral("format"), {QStringLiteral("Fixed"), QStringLiteral("Free")},
                       choice.format == copybook::SourceFormat::Free ? QStringLiteral("Free")
                                                                     : QStringLiteral("Fixed"))),
      m_record(new QComboBox), m_codePage(new QComboBox),
      m_dialect(choices(QStringLiteral("dialect"), LayoutChoice::dialectNames(), choice.dialect)),
      m_fullBinary(new QCheckBox(QStringLiteral("COMP holds its whole &binary range"))) {
    setWindowTitle(QStringLiteral("Open Copybook"));
    m_path->setObjectName(QStringLiteral("copybookPath"));
    m_record->setObjectName(QStringLiteral("record"));
    // Each page by what it is for; its short name, as the converter takes it, is its data.
    m_codePage->setObjectName(QStringLiteral("codePage"));
    for (const QString &name : copybook::CodePage::names())
        m_codePage->addItem(codePageTitle(name), name);
    showCodePage(choice.codePageName());
    // A page named in the choice counts as the user's, so a later change of dialect leaves it
    // alone. An empty one shows the compiler's page but stays open to change.
    m_codePageChosen = !choice.codePage.isEmpty();
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Copybook:"),
                 pathRow(m_path, QStringLiteral("Choose a copybook"),
                         QStringLiteral("Copybooks (*.cpy *.cob *.cbl *.copy);;All files (*)"),
                         this));
    form->addRow(QStringLiteral("Source &format:"), m_format);
    form->addRow(QStringLiteral("01 &record:"), m_record);
    form->addRow(QStringLiteral("Code &page:"), m_codePage);
    form->addRow(QStringLiteral("&Dialect:"), m_dialect);
    m_fullBinary->setObjectName(QStringLiteral("fullBinary"));
    m_fullBinary->setChecked(choice.fullBinary);
    form->addRow(m_fullBinary);
    form->addRow(okAndCancel(this));
    connect(m_path, &QLineEdit::textChanged, this, &CopybookDialog::listRecords);
    connect(m_format, &QComboBox::currentIndexChanged, this, &CopybookDialog::listRecords);
    // activated comes from the user's choosing alone. currentIndexChanged would also fire when
    // showCodePage() sets the page, and the page would stop following the dialect after its first
    // change.
    connect(m_codePage, &QComboBox::activated, this, [this] { m_codePageChosen = true; });
    // A page the user did not choose follows the dialect: each compiler runs with its own.
    connect(m_dialect, &QComboBox::currentIndexChanged, this, [this] {
        if (m_codePageChosen)
            return;
        // A fresh choice has an empty code page, which makes codePageName() answer with the page
        // of the dialect's compiler.
        LayoutChoice usual;
        usual.dialect = m_dialect->currentText();
        showCodePage(usual.codePageName());
    });
    listRecords();
    // Has to follow listRecords(), which fills the box. The name is looked up in upper case; one
    // that is empty or not found selects the first record.
    m_record->setCurrentIndex(std::max(0, m_record->findText(choice.record.toUpper())));
}

void CopybookDialog::showCodePage(const QString &name) {
    // Looks the page up by its short name in the item data, as the visible text is a title. An
    // unknown name shows the first page.
    m_codePage->setCurrentIndex(std::max(0, m_codePage->findData(name)));
}

// Runs at every change of the path, each typed character included, and of the source format, which
// decides how the copybook is read. Refilling the box drops the record selected before.
void CopybookDialog::listRecords() {
    m_record->clear();
    if (path().isEmpty())
        return;
    LayoutChoice reading = choice();
    // The reading must not be tied to one record, as its purpose is to learn which ones the
    // copybook has.
    reading.record.clear();
    const auto layout = FieldLayout::fromFile(path(), reading);
    m_record->addItems(layout->recordNames());
}

QString CopybookDialog::path() const {
    return m_path->text();
}

LayoutChoice CopybookDialog::choice() const {
    LayoutChoice choice;
    // Index 1 is "Free" by the order of the items in the constructor; a new or moved format there
    // needs a change here too.
    choice.format = m_format->currentIndex() == 1 ? copybook::SourceFormat::Free
                                                  : copybook::SourceFormat::Fixed;
    choice.record = m_record->currentText();
    // Unless chosen, the page is the dialect's own, whichever that is.
    choice.codePage = m_codePageChosen ? m_codePage->currentData().toString() : QString();
    choice.dialect = m_dialect->currentText();
    choice.fullBinary = m_fullBinary->isChecked();
    return choice;
}

RecordsDialog::RecordsDialog(const QString &path, int recordLength, QWidget *parent)
    : QDialog(parent), m_path(new QLineEdit(path)), m_framing(new QComboBox),
      m_length(new QSpinBox) {
    setWindowTitle(QStringLiteral("Open Records"));
    m_path->setObjectName(QStringLiteral("recordsPath"));
    m_framing->setObjectName(QStringLiteral("framing"));
    // The framing is kept as an int in the item data and cast back in framing(), so the items can
    // be reordered or reworded freely. The first one added is the one selected at the start.
    m_framing->addItem(QStringLiteral("Fixed length"), int(RecordFile::Framing::Fixed));
    m_framing->addItem(QStringLiteral("RDW: each record led by its length"),
                       int(RecordFile::Framing::Rdw));
    m_framing->addItem(QStringLiteral("VB: blocks of RDW records"), int(RecordFile::Framing::Vb));
    m_length->setObjectName(QStringLiteral("recordLength"));
    // The range comes before the value, because a spin box cuts values to its range, 0 to 99 by
    // default: a length of 250 would end as 99. The top is 1 << 24, or 16,777,216.
    m_length->setRange(1, 1 << 24);
    // A length of 0 or less becomes 1, the shortest the box takes.
    m_length->setValue(std::max(1, recordLength));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Records:"),
                 pathRow(m_path, QStringLiteral("Choose a file of records"),
                         QStringLiteral("All files (*)"), this));
    form->addRow(QStringLiteral("&Framing:"), m_framing);
    form->addRow(QStringLiteral("Record &length:"), m_length);
    form->addRow(okAndCancel(this));
    // The length matters for fixed records alone, so other framings grey it out. The box needs no
    // such call at the start: it is enabled and "Fixed length" is selected.
    connect(m_framing, &QComboBox::currentIndexChanged, this,
            [this] { m_length->setEnabled(framing() == RecordFile::Framing::Fixed); });
}

QString RecordsDialog::path() const {
    return m_path->text();
}

RecordFile::Framing RecordsDialog::framing() const {
    return RecordFile::Framing(m_framing->currentData().toInt());
}

// Gives the number in the box even while it is greyed out, so read it together with framing().
int RecordsDialog::recordLength() const {
    return m_length->value();
}

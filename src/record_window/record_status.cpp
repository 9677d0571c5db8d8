// SPDX-License-Identifier: MIT
#include "record_window/record_status.h"

#include "record_window/code_page_titles.h"
#include "record_window/record_document.h"
#include "record_window/record_views.h"

#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>

namespace {

// Fills a status bar with labels and rewrites them when the document or the views signal a change.
// The constructor makes the labels, connects the signals and calls update() once; after that
// fieldShown and stateChanged both lead to update(), which reads everything afresh, so no label
// depends on what it said before. The label for the last save stands apart: tellSaved() fills and
// shows it, and the next move of the undo stack's index hides it.
QLabel *statusLabel(const QString &name) {
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

RecordStatus::RecordStatus(const RecordDocument &document, const RecordViews &views,
                           QStatusBar *bar)
    : QObject(bar), m_document(document), m_views(views),
      m_file(statusLabel(QStringLiteral("fileStatus"))),
      m_record(statusLabel(QStringLiteral("recordStatus"))),
      m_codePage(statusLabel(QStringLiteral("codePageStatus"))),
      m_field(statusLabel(QStringLiteral("fieldStatus"))),
      m_saved(statusLabel(QStringLiteral("saveStatus"))) {
    // The order of this list is the order along the bar. addWidget makes the bar the parent of
    // each label, so that labels made without a parent are freed with it.
    for (QLabel *label : {m_file, m_record, m_codePage, m_field, m_saved})
        bar->addWidget(label);
    m_saved->hide();
    bar->setAccessibleName(QStringLiteral("Status"));
    connect(&views, &RecordViews::fieldShown, this, &RecordStatus::update);
    connect(&document, &RecordDocument::stateChanged, this, &RecordStatus::update);
    connect(&document, &RecordDocument::saved, this, &RecordStatus::tellSaved);
    connect(document.undoStack(), &QUndoStack::indexChanged, m_saved, &QWidget::hide);
    update();
}

void RecordStatus::update() {
    const RecordFile *file = m_document.recordFile();
    m_file->setText(file ? QStringLiteral("%1 (%2)").arg(QFileInfo(file->path()).fileName(),
                                                         RecordFile::framingName(file->framing()))
                         : QStringLiteral("No file of records"));
    // currentRecord() counts from 0 and the bar from 1: record 0 of 250 shows as "Record 1 of
    // 250".
    m_record->setText(file ? QStringLiteral("Record %1 of %2")
                                 .arg(m_document.currentRecord() + 1)
                                 .arg(file->count())
                           : QString());
    m_record->setVisible(file != nullptr);
    const LayoutChoice &choice = m_document.layout()->choice();
    m_codePage->setText(choice.describe());
    m_codePage->setToolTip(codePageTitle(choice.codePageName()));
    // Asked for on each call and not kept: it points at a reading of the field model, which
    // RecordViews deletes when the layout changes.
    const FieldReading *field = m_views.selectedField();
    m_field->setText(field ? QStringLiteral("%1: offset %2, length %3")
                                 .arg(field->name)
                                 .arg(field->offset)
                                 .arg(field->length)
                           : QStringLiteral("No field selected"));
}

void RecordStatus::tellSaved(const QString &path) {
    m_saved->setText(QStringLiteral("Saved to %1").arg(QFileInfo(path).fileName()));
    m_saved->setToolTip(path);
    m_saved->show();
}

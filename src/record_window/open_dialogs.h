// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/layout_choice.h"
#include "record_window/record_file.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Asks for a copybook and how to read it: its file, its source format, which 01 record, and
// the records' code page and dialect. The records on offer are those the file declares.
class CopybookDialog : public QDialog {
    Q_OBJECT

public:
    CopybookDialog(const QString &path, const LayoutChoice &choice, QWidget *parent = nullptr);

    QString path() const;
    LayoutChoice choice() const;

private:
    void listRecords();
    void showCodePage(const QString &name);

    QLineEdit *m_path;
    QComboBox *m_format;
    QComboBox *m_record;
    QComboBox *m_codePage;
    QComboBox *m_dialect;
    QCheckBox *m_fullBinary;
    bool m_codePageChosen = false;
};

// Asks for a file of records and how they are framed; a fixed record's length starts at the
// layout's.
class RecordsDialog : public QDialog {
    Q_OBJECT

public:
    RecordsDialog(const QString &path, int recordLength, QWidget *parent = nullptr);

    QString path() const;
    RecordFile::Framing framing() const;
    int recordLength() const;

private:
    QLineEdit *m_path;
    QComboBox *m_framing;
    QSpinBox *m_length;
};

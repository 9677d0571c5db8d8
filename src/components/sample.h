// SPDX-License-Identifier: MIT
#pragma once

#include "components/sample_commarea.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

// MoxBOS.Sample: a business record that writes itself into a Mox.Buffer as a CommArea
// and reads itself back from one.
class Sample : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(QDateTime DateOfBirth MEMBER m_dateOfBirth)
    Q_PROPERTY(qint16 YearsService MEMBER m_yearsService)
    // The copybook that lays out the CommArea this object writes and reads.
    Q_PROPERTY(QString Copybook READ copybook CONSTANT)
    // How the CommArea holds what the copybook lays out: "ibm binary=full".
    Q_PROPERTY(QString Dialect READ dialect CONSTANT)

public:
    QString copybook() const { return sampleCopybook(); }
    QString dialect() const { return sampleDialect(); }

    // The buffer is an object reference to a Mox.Buffer, passed by reference.
    Q_INVOKABLE void BuildMoxOBuf(QVariant &buffer);
    // All or nothing: a CommArea that does not decode leaves every property as it was.
    Q_INVOKABLE void BuildObject(QVariant &buffer);

private:
    QString m_name;
    // The automation date zero, as an unset date reads.
    QDateTime m_dateOfBirth{QDate(1899, 12, 30), QTime(0, 0), Qt::UTC};
    qint16 m_yearsService = 0;
};

inline constexpr auto kSampleProgId = "MoxBOS.Sample";

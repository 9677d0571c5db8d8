// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// A file of records, mapped into memory rather than read, so that a file of any size opens at
// once: fixed-length records, records each led by a record descriptor word (RDW), or blocks
// of those each led by a block descriptor word (VB). Edited records are held aside until the
// file is saved, whole or not at all.
class RecordFile {
public:
    enum class Framing { Fixed, Rdw, Vb };

    // Opens and indexes the file; nullptr, with why in *error, when it cannot be read.
    // recordLength is that of a fixed-length record.
    static std::unique_ptr<RecordFile> open(const QString &path, Framing framing, int recordLength,
                                            QString *error);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const QString &path() const { return m_path; }
    Framing framing() const { return m_framing; }
    qint64 size() const { return m_size; }
    // The records, a last one included where the framing breaks off: it holds the bytes left.
    qint64 count() const;
    // The record's bytes as edited, or as the file holds them.
    QByteArray record(qint64 index) const;
    // Why the record's framing is broken; empty for a sound one.
    QString framingError(qint64 index) const;
    // Puts edited bytes in place of a record's; they keep its length.
    void replace(qint64 index, const QByteArray &bytes);
    bool isEdited() const { return !m_edits.isEmpty(); }

    // Writes the file anew with the edits in place, through a file written aside and renamed
    // over it only when complete; false, with why in *error, when it cannot be written.
    bool save(QString *error);

    static QString framingName(Framing framing);

private:
    RecordFile() = default;
    void index();
    // Where the record's bytes start in the file, and how many there are.
    std::pair<qint64, qint64> span(qint64 index) const;

    QString m_path;
    Framing m_framing = Framing::Fixed;
    int m_recordLength = 0;
    QFile m_file;
    const uchar *m_map = nullptr;
    qint64 m_size = 0;
    // Variable records: where every kStride-th record's descriptor word is, and where its
    // block ends (the file's end for RDW), so that the index of a file of tiny records stays
    // small and any record is a few words' hops from a mark.
    static constexpr qint64 kStride = 64;
    struct Mark {
        qint64 at;
        qint64 blockEnd;
    };
    std::vector<Mark> m_marks;
    qint64 m_soundRecords = 0; // before where the framing breaks off
    qint64 m_brokenStart = -1; // where it breaks off: the rest is one last record
    QString m_brokenAt;        // why; empty when it does not
    QHash<qint64, QByteArray> m_edits;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "support/descriptor_words.h"

#include <copybook/codepage.h>

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

// Files of customer records as systems write them, in a code page of the copybook library:
// fixed-length, led by record descriptor words in either byte order, in blocks, or spanned
// over segments. Each record is a name and a city, an amount in zoned digits and a packed
// balance; the names are of the language the code page serves.
namespace record_files {

// CUST-NAME X(20), CUST-CITY X(16), CUST-AMOUNT 9(6), CUST-BALANCE S9(7) COMP-3.
inline constexpr int kCustomerLength = 46;
inline const char kCustomerCopybook[] = "       01  CUST.\n"
                                        "           05  CUST-NAME      PIC X(20).\n"
                                        "           05  CUST-CITY      PIC X(16).\n"
                                        "           05  CUST-AMOUNT    PIC 9(6).\n"
                                        "           05  CUST-BALANCE   PIC S9(7) COMP-3.\n";

enum class Order { Big, Little };

inline QStringList namesOf(const QString &page) {
    if (page == u"273")
        return {"Jürgen Müller", "Käthe Größer", "Özlem Weiß", "Günther Bäcker", "Straße 12"};
    if (page == u"297")
        return {"Hélène Dupré", "François Lefèvre", "Cécile Garçon", "Père Noël", "Où être"};
    if (page == u"1025")
        return {"Иван Петров", "Мария Смирнова", "Ольга Кузнецова", "Пётр Соколов", "Юрий"};
    return {"John Smith", "Mary O'Brien", "Acme Tools Inc.", "Peter Jones", "Widgets & Co"};
}

inline QStringList citiesOf(const QString &page) {
    if (page == u"273")
        return {"München", "Köln", "Düsseldorf", "Lübeck", "Göttingen"};
    if (page == u"297")
        return {"Besançon", "Orléans", "Nîmes", "Genève", "Évreux"};
    if (page == u"1025")
        return {"Москва", "Новосибирск", "Казань", "Самара", "Омск"};
    return {"New York", "Boston", "Chicago", "San Diego", "Denver"};
}

inline QByteArray text(const copybook::CodePage &page, const QString &value, int length) {
    QByteArray bytes(length, page.space());
    page.encode(value, bytes.data(), length, page.substitute());
    return bytes;
}

inline QByteArray packed(int value) {
    QByteArray digits = QByteArray::number(value).rightJustified(7, '0') + 'C';
    return QByteArray::fromHex(digits);
}

// The n-th customer, kCustomerLength bytes.
inline QByteArray customer(const copybook::CodePage &page, int n) {
    const QStringList names = namesOf(page.name());
    const QStringList cities = citiesOf(page.name());
    // Names and cities in no period of records, as in a file of real customers.
    QRandomGenerator pick(quint32(n) + 1);
    return text(page, names.at(pick.bounded(int(names.size()))), 20) +
           text(page, cities.at(pick.bounded(int(cities.size()))), 16) +
           text(page, QString::number(n * 37 % 1000000).rightJustified(6, u'0'), 6) +
           packed(n * 1234 % 10000000);
}

// Customers of varying lengths: the name cut after its own characters.
inline QByteArray shortCustomer(const copybook::CodePage &page, int n) {
    const QString name = namesOf(page.name()).at(n % 5);
    return text(page, name, int(name.size())) + packed(n);
}

inline QByteArray fixedFile(const copybook::CodePage &page, int count) {
    QByteArray file;
    for (int n = 0; n < count; ++n)
        file += customer(page, n);
    return file;
}

// A descriptor word in either byte order, its third byte a segment code.
inline QByteArray word(qsizetype length, Order order = Order::Big, char flag = 0) {
    QByteArray bytes = descriptor_words::word(int(length));
    if (order == Order::Little)
        std::swap(bytes[0], bytes[1]);
    bytes[2] = flag;
    return bytes;
}

inline QByteArray rdwFile(const copybook::CodePage &page, int count, Order order) {
    QByteArray file;
    for (int n = 0; n < count; ++n) {
        const QByteArray record = shortCustomer(page, n);
        file += word(record.size() + 4, order) + record;
    }
    return file;
}

// Records of descriptor words in blocks of perBlock records.
inline QByteArray vbFile(const copybook::CodePage &page, int count, int perBlock) {
    QByteArray file;
    for (int first = 0; first < count; first += perBlock) {
        QByteArray block;
        for (int n = first; n < std::min(count, first + perBlock); ++n) {
            const QByteArray record = shortCustomer(page, n);
            block += descriptor_words::rdw(record);
        }
        file += descriptor_words::block(block);
    }
    return file;
}

// Whole customers, each spanned over segments of at most segmentBytes of data: its first
// (code 1), middles (3) and last (2), or one whole segment (0).
inline QByteArray vbsFile(const copybook::CodePage &page, int count, int segmentBytes) {
    QByteArray file;
    for (int n = 0; n < count; ++n) {
        const QByteArray record = customer(page, n);
        for (qsizetype at = 0; at < record.size(); at += segmentBytes) {
            const bool first = at == 0;
            const bool last = at + segmentBytes >= record.size();
            const char code = first && last ? 0 : first ? 1 : last ? 2 : 3;
            const QByteArray data = record.mid(at, segmentBytes);
            file += word(data.size() + 4, Order::Big, code) + data;
        }
    }
    return file;
}

inline QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace record_files

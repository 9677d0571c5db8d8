// SPDX-License-Identifier: MIT
#include "record_window/code_page_titles.h"

#include <QHash>

namespace {

// The countries of the EBCDIC pages; 1140 to 1149 are 037 to 871 with the euro sign.
const QHash<QString, QString> &regions() {
    // Built on the first call and shared from then on. The keys are in lower case because
    // codePageTitle lowers the name before it looks here; a key with a capital would never be
    // found.
    static const QHash<QString, QString> known = {
        {QStringLiteral("037"), QStringLiteral("EBCDIC, USA and Canada")},
        {QStringLiteral("273"), QStringLiteral("EBCDIC, Germany and Austria")},
        {QStringLiteral("277"), QStringLiteral("EBCDIC, Denmark and Norway")},
        {QStringLiteral("278"), QStringLiteral("EBCDIC, Finland and Sweden")},
        {QStringLiteral("280"), QStringLiteral("EBCDIC, Italy")},
        {QStringLiteral("284"), QStringLiteral("EBCDIC, Spain and Latin America")},
        {QStringLiteral("285"), QStringLiteral("EBCDIC, United Kingdom")},
        {QStringLiteral("297"), QStringLiteral("EBCDIC, France")},
        {QStringLiteral("500"), QStringLiteral("EBCDIC, international")},
        {QStringLiteral("871"), QStringLiteral("EBCDIC, Iceland")},
        {QStringLiteral("875"), QStringLiteral("EBCDIC, Greek")},
        {QStringLiteral("1025"), QStringLiteral("EBCDIC, Cyrillic")},
        {QStringLiteral("1026"), QStringLiteral("EBCDIC, Turkish")},
        {QStringLiteral("1047"), QStringLiteral("EBCDIC, Latin-1 of open systems")},
        {QStringLiteral("ascii"), QStringLiteral("US-ASCII")},
        {QStringLiteral("latin1"), QStringLiteral("ISO 8859-1, Western European")},
    };
    return known;
}

// Maps a euro page to the page whose region text it borrows. Each value has to be a key of
// regions(), or the title would come out with nothing between the dash and the comma.
const QHash<QString, QString> &euroForms() {
    static const QHash<QString, QString> known = {
        {QStringLiteral("1140"), QStringLiteral("037")},
        {QStringLiteral("1141"), QStringLiteral("273")},
        {QStringLiteral("1142"), QStringLiteral("277")},
        {QStringLiteral("1143"), QStringLiteral("278")},
        {QStringLiteral("1144"), QStringLiteral("280")},
        {QStringLiteral("1145"), QStringLiteral("284")},
        {QStringLiteral("1146"), QStringLiteral("285")},
        {QStringLiteral("1147"), QStringLiteral("297")},
        {QStringLiteral("1148"), QStringLiteral("500")},
        {QStringLiteral("1149"), QStringLiteral("871")},
    };
    return known;
}

} // namespace

QString codePageTitle(const QString &name) {
    // Only the lookup ignores case; the title keeps the caller's spelling, so ASCII becomes "ASCII
    // — US-ASCII".
    const QString key = name.toLower();
    if (const auto region = regions().constFind(key); region != regions().constEnd())
        return QStringLiteral("%1 — %2").arg(name, *region);
    // The euro pages have no entry of their own in regions(), so they take a second step: 1140
    // leads to 037 and gives "1140 — EBCDIC, USA and Canada, with the euro sign".
    if (const auto base = euroForms().constFind(key); base != euroForms().constEnd())
        return QStringLiteral("%1 — %2, with the euro sign").arg(name, regions().value(*base));
    return name;
}

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What a code page is for, beside its short name: "037 — EBCDIC, USA and Canada". A name of
// no known page is given back as it is.
QString codePageTitle(const QString &name);

// SPDX-License-Identifier: MIT
#pragma once

#include <converter/options.h>

#include <QString>
#include <QStringList>

#include <functional>

// What `commarea inspect` is asked to look at. The codec options are decode's; those given
// are used for the copybook's check in place of the guesses.
namespace inspect {

struct InspectOptions {
    converter::Options codec; // its copybook and segments
    QString file;
    QString copybook; // empty: none given
    bool framingGiven = false;
    bool codePageGiven = false;
};

// Why decode refuses a command line (its arguments after the program's name), or empty when
// it takes it.
using DecodeCheck = std::function<QString(const QStringList &arguments)>;

} // namespace inspect

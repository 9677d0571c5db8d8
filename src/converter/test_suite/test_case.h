// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One case of a suite, as its line in a cases file gives it, ready to run and check.
namespace suite {

// How a program's call ended, as a case names it.
enum class Ending { GoBack, StopRun, Error, Timeout };

// "goback", "stop-run", "error", "timeout".
QLatin1StringView endingName(Ending ending);
std::optional<Ending> endingNamed(std::string_view name);

// A field that the case expects, by its path as decode writes it, "GROUP.TABLE(2).FIELD".
struct ExpectedField {
    QString path;
    bool isNull = false; // the field does not read, as decode writes null
    QString value;       // as decode writes it: a number at its picture's scale, text cut
    bool number = false;
};

struct TestCase {
    QString file;
    std::int64_t line = 0;
    QString name;
    std::string given; // the given fields, a JSON object as the case wrote them
    QByteArray commarea;
    std::vector<ExpectedField> expect;
    std::optional<int> returnCode;
    std::optional<Ending> ends; // none: GOBACK or STOP RUN
    QStringList displays;
};

} // namespace suite

// SPDX-License-Identifier: MIT
#include "workflow/program_choice.h"

#include "record_window/field_layout.h"
#include "record_window/program_settings.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Works out which module, program and timeout a call dialog starts with for a given record, and
// stores the user's choice again. Both directions go through settingsGroup, which turns the
// copybook and record into one settings key, so what rememberFor writes is what rememberedFor
// finds. When nothing is stored, the component's sample program is offered, but only if the record
// matches the sample copybook item by item.
const QString kTimeoutKey = QStringLiteral("CallProgram/timeoutSeconds");
const QString kSampleName = QStringLiteral("sampupd");

// Whether the record is laid out as the one the sample program takes: every item at the
// same offset with the same length and the same name.
bool laidOutAsSample(const FieldLayout *layout, const QString &sampleCopybook) {
    if (!layout || !layout->record() || sampleCopybook.isEmpty())
        return false;
    // Parsed with the layout's own choice, so a difference found below comes from the copybooks
    // and not from how they were read.
    const auto sample =
        FieldLayout::fromCopybook(sampleCopybook, QStringLiteral("sample"), layout->choice());
    const std::vector<FieldReading> ours = layout->occurrences();
    const std::vector<FieldReading> theirs = sample->occurrences();
    return sample->record() && std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                                          [](const FieldReading &one, const FieldReading &other) {
                                              return one.path == other.path &&
                                                     one.offset == other.offset &&
                                                     one.length == other.length;
                                          });
}

} // namespace

QString ProgramChoice::settingsGroup(const FieldLayout *layout) {
    QString copybook;
    QString record;
    if (layout && layout->record()) {
        const QFileInfo file(layout->fileName());
        // The canonical path gives one key to a copybook reached through a link or a relative
        // path; a name that is no file is kept as it stands.
        copybook = file.isFile() ? file.canonicalFilePath() : layout->fileName();
        record = layout->record()->name();
    }
    // Encoding keeps the path's slashes from splitting the key into nested groups: "/a/b.cpy" with
    // record REC becomes "%2Fa%2Fb.cpy%23REC".
    const QString key = copybook + QLatin1Char('#') + record;
    return QStringLiteral("CallProgram/") + QString::fromLatin1(QUrl::toPercentEncoding(key)) +
           QLatin1Char('/');
}

ProgramChoice ProgramChoice::rememberedFor(const FieldLayout *layout,
                                           const automation::Object &component) {
    const QSettings settings = programSettings();
    const bool sample =
        laidOutAsSample(layout, component.get(QStringLiteral("SampleCopybook")).toString());
    const QString sampleModule =
        sample ? component.get(QStringLiteral("SampleModule")).toString() : QString();
    const QString group = settingsGroup(layout);
    ProgramChoice choice;
    choice.module = settings.value(group + QStringLiteral("module"), sampleModule).toString();
    choice.name =
        settings.value(group + QStringLiteral("name"), sample ? kSampleName : QString()).toString();
    // A stored 0, or text that is no number, becomes 1, and 5000 becomes 3600.
    choice.timeoutSeconds =
        std::clamp(settings.value(kTimeoutKey, choice.timeoutSeconds).toInt(), 1, kLongestTimeout);
    return choice;
}

void ProgramChoice::rememberFor(const FieldLayout *layout) const {
    QSettings settings = programSettings();
    const QString group = settingsGroup(layout);
    settings.setValue(group + QStringLiteral("module"), module);
    settings.setValue(group + QStringLiteral("name"), name.trimmed());
    settings.setValue(kTimeoutKey, timeoutSeconds);
}

// SPDX-License-Identifier: MIT
#include "workflow/suite_setup.h"

#include "record_window/field_layout.h"
#include "record_window/program_settings.h"

namespace {

// Copies a layout and a program choice into the properties of a suite object, and keeps the last
// cases file in the program settings, where reading and remembering build the same key from the
// layout's settings group.
const QString kCasesFileKey = QStringLiteral("casesFile");

} // namespace

void setUpSuite(const automation::Object &suite, const FieldLayout &layout,
                const ProgramChoice &program, const QString &casesFile) {
    suite.set(QStringLiteral("Copybook"), layout.copybookText());
    suite.set(QStringLiteral("CopybookName"), layout.fileName());
    suite.set(QStringLiteral("Record"), layout.record() ? layout.record()->name() : QString());
    // Every format other than Free is told to the suite as fixed.
    suite.set(QStringLiteral("SourceFormat"), layout.choice().format == copybook::SourceFormat::Free
                                                  ? QStringLiteral("free")
                                                  : QStringLiteral("fixed"));
    suite.set(QStringLiteral("Dialect"), layout.dialect().description());
    suite.set(QStringLiteral("Module"), program.module);
    suite.set(QStringLiteral("Name"), program.name.trimmed());
    // The seconds travel as a 16-bit integer, so they have to stay within 32767.
    suite.set(QStringLiteral("TimeoutSeconds"),
              QVariant::fromValue(qint16(program.timeoutSeconds)));
    suite.set(QStringLiteral("CasesFile"), casesFile);
}

QString rememberedCasesFile(const FieldLayout *layout) {
    // The key is joined straight to the group, so a separator has to come from settingsGroup. A
    // key never stored reads as an empty string.
    return programSettings().value(ProgramChoice::settingsGroup(layout) + kCasesFileKey).toString();
}

void rememberCasesFile(const FieldLayout *layout, const QString &path) {
    QSettings settings = programSettings();
    settings.setValue(ProgramChoice::settingsGroup(layout) + kCasesFileKey, path);
}

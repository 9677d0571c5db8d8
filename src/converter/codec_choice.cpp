// SPDX-License-Identifier: MIT
#include "codec_choice.h"

#include "converter/failure.h"

namespace converter {

copybook::Copybook readCopybook(const Options &options) {
    copybook::ReadOptions readOptions;
    readOptions.dialect = dialectOf(options);
    if (options.freeFormat)
        readOptions.format = copybook::SourceFormat::Free;
    try {
        return copybook::readFile(options.copybookPath, readOptions);
    } catch (const copybook::CopybookError &error) {
        throw UsageFailure(error.text());
    }
}

} // namespace converter

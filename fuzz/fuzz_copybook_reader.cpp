// SPDX-License-Identifier: MIT
#include "copybook/reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Any bytes, read as a copybook in either format, either fail with a CopybookError that says
// where, or give records whose every item lies inside its record and is linked to its group.
namespace {

// Aborts instead of throwing, so a failed check inside the try block below cannot be taken for a
// refusal by the reader.
[[noreturn]] void fail(const char *what, const QString &path) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(path));
    std::abort();
}

void check(const copybook::Record &record) {
    if (record.items.empty() || record.items.front().parent != copybook::kNone)
        fail("a record without its own item", QString());
    const qint64 recordLength = record.maxLength();
    if (recordLength < 0 || recordLength > 16 * 1024 * 1024)
        fail("a record outside 0 to 16 MiB", record.name());
    for (size_t index = 1; index < record.items.size(); ++index) {
        const copybook::Item &item = record.items[index];
        // The negative test comes first because the cast would turn -1 into a huge index. With
        // each parent earlier than its child, the parent links cannot loop and lead back to item
        // 0.
        if (item.parent < 0 || static_cast<size_t>(item.parent) >= index)
            fail("an item whose group does not come before it", item.path);
        const copybook::Item &group = record.items[static_cast<size_t>(item.parent)];
        if (item.path != group.path + QLatin1Char('.') + item.name)
            fail("a path that is not its group's", item.path);
        // Lengths are for one occurrence, and the sums are widened to 64 bits so that a large
        // table cannot wrap round. In a group at offset 10 with length 20, an item at 14 of length
        // 4 occurring 4 times ends at 30 and passes; 5 times ends at 34 and fails.
        if (item.offset < group.offset ||
            qint64(item.offset) + qint64(item.length) * item.occursMax >
                qint64(group.offset) + group.length)
            fail("an item outside its group", item.path);
        if (item.occursMin < 0 || item.occursMin > item.occursMax || item.length < 0)
            fail("a table with no sound bounds", item.path);
        if (item.redefines != copybook::kNone &&
            record.items[static_cast<size_t>(item.redefines)].parent != item.parent)
            fail("a redefinition at another level", item.path);
        // Equality fails too, so a table cannot be its own counter.
        if (item.dependingOn != copybook::kNone && static_cast<size_t>(item.dependingOn) >= index)
            fail("a counter after its table", item.path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const copybook::SourceFormat format :
         {copybook::SourceFormat::Fixed, copybook::SourceFormat::Free}) {
        // The try sits inside the loop, so text refused in fixed format is still read as free.
        try {
            const copybook::Copybook book =
                copybook::read(text, QStringLiteral("fuzz.cpy"), copybook::ReadOptions{format});
            if (book.records.empty())
                fail("a copybook read with no record", QString());
            for (const copybook::Record &record : book.records)
                check(record);
        } catch (const copybook::CopybookError &error) {
            // Line and column must be both zero or both positive: 0 and 0 passes, 3 and 0 fails.
            if (error.message().isEmpty() || error.line() < 0 || error.column() < 0 ||
                (error.line() == 0) != (error.column() == 0))
                fail("an error without a message or a place", error.text());
        }
    }
    return 0;
}

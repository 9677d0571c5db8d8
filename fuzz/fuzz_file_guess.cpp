// SPDX-License-Identifier: MIT
#include <inspect/file_guess.h>
#include <inspect/framed_records.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Any bytes, as a whole file or as the start of a longer one, give a guess whose certainties
// are fractions, whose fixed lengths divide the file, and whose records lie within the bytes.
namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void check(std::string_view bytes, std::int64_t fileSize) {
    const inspect::FileGuess guess = inspect::guessFile(bytes, fileSize);
    for (const inspect::Certainty certainty :
         {guess.framing.certainty, guess.text.encodingCertainty, guess.text.codePageCertainty})
        if (!(certainty.value >= 0 && certainty.value <= 1))
            fail("a certainty outside 0 to 1");
    if (guess.framing.certainty.known() != (guess.framing.kind != inspect::Framing::Unknown))
        fail("a framing told without a certainty, or one not told with one");
    if (guess.text.encoding != inspect::Encoding::Unknown && guess.text.codePage.isEmpty())
        fail("an encoding told without a code page");
    for (const int length : guess.framing.lengths)
        if (length <= 0 || fileSize % length != 0)
            fail("a fixed length that does not divide the file");
    std::size_t total = 0;
    for (const std::string &record : inspect::firstRecords(bytes, guess.framing, 46, 10))
        total += record.size();
    if (guess.framing.kind != inspect::Framing::Vbs && total > bytes.size())
        fail("records of more bytes than were read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    check(bytes, std::int64_t(size));
    check(bytes, std::int64_t(size) * 3 + 1);
    check(bytes, -1);
    return 0;
}

// SPDX-License-Identifier: MIT
#pragma once

#include "framing/descriptor_word.h"

#include <QString>

#include <cstddef>

// Why the framing of a file breaks off, in the words every reader of it uses. Where it is (a
// file's record or block and its offset) is the reader's to say before it.
namespace framing {

enum class Level { Record, Block };

struct Fault {
    enum class Kind {
        BadWord,    // four bytes that are no descriptor word
        ShortWord,  // fewer bytes left than a descriptor word
        PastEnd,    // a descriptor word gives more bytes than are left
        ShortFixed, // fewer bytes left than a fixed-length record
    };
    Kind kind;
    Level level;
    std::size_t length; // the word's length, or the fixed records'
    std::size_t left;   // the bytes left from the word, or from the short record
    unsigned char word[kDescriptorBytes] = {};
};

// The fault of bytes where step() is not Whole.
Fault faultAt(Level level, const char *bytes, std::size_t available);
Fault shortFixed(std::size_t left, std::size_t recordLength);

// "not a record descriptor word: 00 03 00 00", "a short last block: its descriptor word gives
// 99 bytes, 4 are left", ...
QString message(const Fault &fault);

} // namespace framing

// SPDX-License-Identifier: MIT
#pragma once

#include "framing/descriptor_word.h"

#include <QString>

#include <cstddef>

// Why the framing of a file breaks off, in the words every reader of it uses. Where it is (a
// file's record or block and its offset) is the reader's to say before it.
namespace framing {

enum class Level { Record, Block, Segment };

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

// The fault of bytes where step(), or segmentStep() for a segment, is not Whole.
Fault faultAt(Level level, const char *bytes, std::size_t available);
Fault shortFixed(std::size_t left, std::size_t recordLength);

// "not a record descriptor word: 00 03 00 00", "a short last block: its descriptor word gives
// 99 bytes, 4 are left", ...
QString message(const Fault &fault);

// A spanned record that lacks a segment: one that begins with a middle or last segment, or
// one that a whole or first segment follows, or the file's end, before its last.
QString withoutFirst(Segment begunWith);
QString withoutLast(Segment followedBy);
QString endsInsideSpanned();
QString brokenInsideSpanned(); // a descriptor word that cannot be one cuts it off
// A record longer than its layout's longest, which no reader holds.
QString longerThanLayout(std::size_t length, std::size_t longest);

// A record whose length is its field's value plus an adjustment. "gives" is what it gives:
// "the length field REC-LEN gives 46 bytes (42 plus 4)".
QString lengthGives(const QString &field, long long value, long long adjust);
QString lengthNotNumber(const QString &field, const QString &why);
QString lengthUnderField(const QString &gives, std::size_t fieldEnd);
QString lengthOverLayout(const QString &gives, std::size_t longest);
QString lengthPastEnd(const QString &gives, std::size_t left);
QString lengthFieldCut(const QString &field, std::size_t left, std::size_t fieldEnd);
QString lengthDisagrees(const QString &gives, std::size_t length);

} // namespace framing

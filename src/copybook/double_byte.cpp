// SPDX-License-Identifier: MIT
// The double-byte half of the code pages that have one, through ICU's own converters: mixed
// text with shift-out and shift-in, and double-byte characters alone. Slower than the single-
// byte tables, and taken only by the items that need it.
#include "copybook/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>
#include <utility>
#include <vector>

namespace copybook {

namespace {

constexpr char kShiftOut = '\x0E';
constexpr char kShiftIn = '\x0F';

struct CloseConverter {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// One converter of each code page for each thread, as a converter holds its shift state.
UConverter *converterOf(const QString &icuName) {
    thread_local std::vector<std::pair<QString, Converter>> converters;
    for (auto &[name, converter] : converters)
        if (name == icuName) {
            ucnv_reset(converter.get());
            return converter.get();
        }
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(icuName.toLatin1().constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    converters.emplace_back(icuName, std::move(converter));
    return converters.back().second.get();
}

} // namespace

std::u16string CodePage::utf16(std::string_view utf8) {
    std::u16string text;
    text.reserve(utf8.size());
    const auto *bytes = reinterpret_cast<const uint8_t *>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t at = 0; at < length;) {
        UChar32 character = 0;
        U8_NEXT_OR_FFFD(bytes, at, length, character);
        if (U_IS_BMP(character)) {
            text += static_cast<char16_t>(character);
        } else {
            text += static_cast<char16_t>(U16_LEAD(character));
            text += static_cast<char16_t>(U16_TRAIL(character));
        }
    }
    return text;
}

namespace {

// Decodes every byte, stopping at one that is not a character: false then.
bool decodeAll(UConverter *converter, std::string_view bytes, std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    text.assign(bytes.size() + 1, u'\0');
    const char *source = bytes.data();
    UChar *target = text.data();
    ucnv_toUnicode(converter, &target, text.data() + text.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return false;
    text.resize(size_t(target - text.data()));
    return true;
}

// Whether two mixed texts hold the same bytes, each read in the same state: the shift bytes
// only set the state, so redundant ones change nothing.
bool sameBytesInSameStates(std::string_view left, std::string_view right) {
    const auto skipShifts = [](std::string_view bytes, size_t &at, bool &doubled) {
        for (; at < bytes.size() && (bytes[at] == kShiftOut || bytes[at] == kShiftIn); ++at)
            doubled = bytes[at] == kShiftOut;
    };
    size_t l = 0;
    size_t r = 0;
    bool leftDoubled = false;
    bool rightDoubled = false;
    for (;; ++l, ++r) {
        skipShifts(left, l, leftDoubled);
        skipShifts(right, r, rightDoubled);
        if (l == left.size() || r == right.size())
            return l == left.size() && r == right.size();
        if (left[l] != right[r] || leftDoubled != rightDoubled)
            return false;
    }
}

struct Substitutions {
    int count = 0;
};

// ICU's substitution, counted.
void substituteCounted(const void *context, UConverterFromUnicodeArgs *args, const UChar *units,
                       int32_t length, UChar32 character, UConverterCallbackReason reason,
                       UErrorCode *status) {
    if (reason <= UCNV_IRREGULAR)
        ++static_cast<Substitutions *>(const_cast<void *>(context))->count;
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, character, reason, status);
}

// The whole text's bytes, ending in the single-byte state; the characters substituted counted.
std::string encodeAll(UConverter *converter, std::u16string_view text, int *substituted) {
    Substitutions substitutions;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, substituteCounted, &substitutions, nullptr, nullptr, &status);
    // A character takes at most a shift pair and two bytes.
    std::string bytes(4 * text.size() + 2, '\0');
    const UChar *source = text.data();
    char *target = bytes.data();
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source,
                     text.data() + text.size(), nullptr, true, &status);
    bytes.resize(U_SUCCESS(status) ? size_t(target - bytes.data()) : 0);
    if (substituted)
        *substituted += substitutions.count;
    return bytes;
}

} // namespace

bool CodePage::appendMixedUtf8(std::string_view bytes, std::string &out) const {
    UConverter *converter = converterOf(m_icuName);
    std::u16string text;
    if (!converter || !decodeAll(converter, bytes, text))
        return false;
    // ICU reads some pairs as a character it writes as other bytes (one-way mappings, which
    // no setting turns off); writing the value back would change the record, so such bytes
    // are refused like a pair of no character.
    ucnv_reset(converter);
    if (!sameBytesInSameStates(bytes, encodeAll(converter, text, nullptr)))
        return false;
    out += QStringView(text).toUtf8().toStdString();
    return true;
}

bool CodePage::appendDoubleByteUtf8(std::string_view bytes, std::string &out) const {
    if (bytes.size() % 2 != 0 || bytes.find_first_of("\x0E\x0F") != std::string_view::npos)
        return false;
    std::string mixed;
    mixed.reserve(bytes.size() + 2);
    mixed += kShiftOut;
    mixed += bytes;
    mixed += kShiftIn;
    return appendMixedUtf8(mixed, out);
}

std::string CodePage::encodeMixed(std::string_view utf8, int *substituted) const {
    UConverter *converter = converterOf(m_icuName);
    return converter ? encodeAll(converter, utf16(utf8), substituted) : std::string();
}

namespace {

// Whether mixed text is double bytes alone: a shift-out, whole pairs, a shift-in.
bool doubleBytesAlone(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.size() % 2 == 0 && bytes.front() == kShiftOut &&
           bytes.back() == kShiftIn &&
           bytes.substr(1, bytes.size() - 2).find_first_of("\x0E\x0F") == std::string_view::npos;
}

} // namespace

bool CodePage::encodeDoubleBytes(std::string_view utf8, std::string &out, QString *missing) const {
    UConverter *converter = converterOf(m_icuName);
    if (!converter)
        return false;
    const std::u16string text = utf16(utf8);
    if (text.empty())
        return true;
    // The whole text at once, as ICU writes some sequences of characters (a letter and its
    // combining accent) as one pair, and reads that pair back as the sequence.
    int lost = 0;
    const std::string whole = encodeAll(converter, text, &lost);
    if (lost == 0 && doubleBytesAlone(whole)) {
        out.append(whole, 1, whole.size() - 2);
        return true;
    }
    // Character by character, to name the first that has no pair.
    for (size_t at = 0; at < text.size();) {
        const size_t length = U16_IS_LEAD(text[at]) && at + 1 < text.size() ? 2 : 1;
        const std::u16string_view character(text.data() + at, length);
        lost = 0;
        ucnv_reset(converter);
        const std::string bytes = encodeAll(converter, character, &lost);
        if (lost != 0 || bytes.size() != 4 || !doubleBytesAlone(bytes)) {
            if (missing)
                *missing = QStringView(character).toString();
            return false;
        }
        out.append(bytes, 1, 2);
        at += length;
    }
    return true;
}

} // namespace copybook

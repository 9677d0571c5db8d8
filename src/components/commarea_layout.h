#pragma once

#include <array>
#include <string_view>

// The record layout of the sample CommArea, as its COBOL copybook declares it. The encoder
// and the decoder take every offset and length from here.
struct CommAreaField {
    std::string_view name;
    std::string_view picture;
    int offset;
    int length;
};

namespace sample_layout {

inline constexpr std::string_view kRecordName = "SAMPLE-COMMAREA";
inline constexpr CommAreaField kName{"SAMPLE-NAME", "X(30)", 0, 30};
inline constexpr CommAreaField kDateOfBirth{"SAMPLE-DATE-OF-BIRTH", "9(8) COMP-3", 30, 5};
inline constexpr CommAreaField kYearsService{"SAMPLE-YEARS-SERVICE", "S9(4) COMP", 35, 2};
inline constexpr std::array kFields{kName, kDateOfBirth, kYearsService};
inline constexpr int kLength = kYearsService.offset + kYearsService.length;

// The bytes a picture occupies: X(n) n; 9(n) COMP-3 n/2+1 (a digit a nibble and a sign
// nibble); S9(n) COMP a halfword up to four digits.
constexpr int storageLength(std::string_view picture) {
    const auto open = picture.find('(');
    const auto close = picture.find(')');
    int digits = 0;
    for (auto i = open + 1; i < close; ++i)
        digits = digits * 10 + (picture[i] - '0');
    if (picture.ends_with("COMP-3"))
        return digits / 2 + 1;
    if (picture.ends_with("COMP"))
        return digits <= 4 ? 2 : digits <= 9 ? 4 : 8;
    return digits;
}

constexpr bool isContiguous() {
    int offset = 0;
    for (const CommAreaField &field : kFields) {
        if (field.offset != offset || field.length != storageLength(field.picture))
            return false;
        offset += field.length;
    }
    return offset == kLength;
}
static_assert(isContiguous(), "each field starts where the one before it ends");

} // namespace sample_layout

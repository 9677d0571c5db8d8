// SPDX-License-Identifier: MIT
#include "framing_guess.h"

#include <converter/block_framing.h>

#include <cmath>
#include <optional>

namespace inspect {
namespace {

// The longest fixed record looked for: what a mainframe record holds at most.
constexpr int kMaxRecordLength = 32760;
// Bytes compared at each length: enough records to tell, little time whatever the file.
constexpr std::size_t kComparedBytes = 64 * 1024;
// How much of the best fit a length needs to fit as well. Where records repeat, a multiple
// of the record length fits better than the length itself: the record length is the
// shortest that divides the best one and fits about as well.
constexpr double kFitShare = 0.5;
// The least fit above chance that tells a fixed length.
constexpr double kLeastFit = 0.3;
// How much better a record length must fit than the lengths beside it: text matches itself
// at every short distance, records at their length.
constexpr double kLeastStandingOut = 0.05;
constexpr std::size_t kMostLengthsListed = 8;

// Each unit more that its descriptor word holds halves the chance that it holds by accident.
Certainty ofUnits(std::size_t units) {
    return Certainty::of(1.0 - std::pow(0.5, double(units) + 2.0));
}

std::string_view unitBytes(std::string_view bytes, const converter::Span &span) {
    return bytes.substr(span.offset, span.length);
}

// Blocks of records as the converter reads them: every block's records whole.
std::optional<FramingGuess> asBlocks(std::string_view bytes, const DescriptorWalk &blocks) {
    std::vector<converter::Span> records;
    std::int64_t count = 0;
    for (const converter::Span &block : blocks.units) {
        if (!converter::recordsOfBlock(unitBytes(bytes, block), records).isEmpty())
            return std::nullopt;
        count += std::int64_t(records.size());
    }
    if (count == 0)
        return std::nullopt;
    FramingGuess guess;
    guess.kind = Framing::Vb;
    guess.records = count;
    guess.blocks = std::int64_t(blocks.units.size());
    guess.certainty = ofUnits(std::size_t(count));
    return guess;
}

// Segments of spanned records, led by a segment code that is not always "whole".
std::optional<FramingGuess> asSegments(const std::vector<unsigned char> &codes, bool cut) {
    bool open = false;
    std::size_t records = 0;
    const bool spanned = std::any_of(codes.begin(), codes.end(), [](unsigned char c) { return c; });
    if (!spanned || !segmentsFollow(codes, open, records) || (open && !cut))
        return std::nullopt;
    FramingGuess guess;
    guess.kind = Framing::Vbs;
    guess.records = std::int64_t(records);
    guess.certainty = ofUnits(codes.size());
    return guess;
}

std::optional<FramingGuess> asBlockedSegments(std::string_view bytes, const DescriptorWalk &blocks,
                                              bool cut) {
    std::vector<unsigned char> codes;
    for (const converter::Span &block : blocks.units) {
        const DescriptorWalk segments =
            walkDescriptors(unitBytes(bytes, block), ByteOrder::Big, Flags::SegmentCodes, false);
        if (segments.broken)
            return std::nullopt;
        codes.insert(codes.end(), segments.codes.begin(), segments.codes.end());
    }
    std::optional<FramingGuess> guess = asSegments(codes, cut);
    if (guess) {
        guess->blocked = true;
        guess->blocks = std::int64_t(blocks.units.size());
    }
    return guess;
}

// Records led by their descriptor words, as the converter reads them when they are big-endian.
std::optional<FramingGuess> asRecords(std::string_view bytes, const DescriptorWalk &walk,
                                      ByteOrder order) {
    std::vector<converter::Span> records;
    if (order == ByteOrder::Big &&
        !converter::recordsOfBlock(bytes.substr(0, walk.end), records).isEmpty())
        return std::nullopt;
    FramingGuess guess;
    guess.kind = Framing::Rdw;
    guess.order = order;
    guess.records = std::int64_t(walk.units.size());
    guess.certainty = ofUnits(walk.units.size());
    return guess;
}

std::optional<FramingGuess> byDescriptors(std::string_view bytes, bool cut) {
    const auto holds = [](const DescriptorWalk &walk) {
        return !walk.broken && !walk.units.empty();
    };
    const DescriptorWalk big = walkDescriptors(bytes, ByteOrder::Big, Flags::Zero, cut);
    if (holds(big)) {
        if (auto blocks = asBlocks(bytes, big))
            return blocks;
        if (auto segments = asBlockedSegments(bytes, big, cut))
            return segments;
        return asRecords(bytes, big, ByteOrder::Big);
    }
    const DescriptorWalk segments =
        walkDescriptors(bytes, ByteOrder::Big, Flags::SegmentCodes, cut);
    if (holds(segments)) {
        if (auto spanned = asSegments(segments.codes, cut))
            return spanned;
    }
    const DescriptorWalk little = walkDescriptors(bytes, ByteOrder::Little, Flags::Zero, cut);
    if (holds(little))
        return asRecords(bytes, little, ByteOrder::Little);
    return std::nullopt;
}

// How often two bytes at random places match in kind, from how often each kind occurs.
double chanceOfMatch(std::string_view bytes, const ByteKinds &kinds) {
    std::array<double, 256> ofKind{};
    std::array<double, 256> ofByte{};
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        ofByte[byte] += 1;
        if (kinds[byte] != kExact)
            ofKind[kinds[byte]] += 1;
    }
    const double total = double(bytes.size());
    double chance = 0;
    for (int i = 0; i < 256; ++i) {
        chance += (ofKind[size_t(i)] / total) * (ofKind[size_t(i)] / total);
        if (kinds[size_t(i)] == kExact)
            chance += (ofByte[size_t(i)] / total) * (ofByte[size_t(i)] / total);
    }
    return chance;
}

// The share of bytes that match in kind the byte one record length on.
double matchAt(std::string_view bytes, std::size_t length, const ByteKinds &kinds) {
    const std::size_t compared = std::min(bytes.size(), std::max(kComparedBytes, 4 * length));
    std::size_t matches = 0;
    for (std::size_t i = 0; i + length < compared; ++i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + length]);
        matches += kinds[a] == kinds[b] && (kinds[a] != kExact || a == b) ? 1 : 0;
    }
    return double(matches) / double(compared - length);
}

// How much more often than at random a byte matches in kind the byte one length on.
double fitAt(std::string_view bytes, std::size_t length, const ByteKinds &kinds, double chance) {
    return (matchAt(bytes, length, kinds) - chance) / (1.0 - chance);
}

std::optional<FramingGuess> byRecordLength(std::string_view bytes, std::int64_t fileSize,
                                           const ByteKinds &kinds) {
    if (fileSize < 0 || bytes.size() < 6)
        return std::nullopt;
    const double chance = chanceOfMatch(bytes.substr(0, kComparedBytes), kinds);
    if (chance > 0.999)
        return std::nullopt;
    struct Fit {
        int length;
        double fit;      // above chance
        double standing; // above the lengths beside it
    };
    std::vector<Fit> fits; // shortest first
    double best = 0;
    const std::size_t longest = std::min<std::size_t>(kMaxRecordLength, bytes.size() / 2 - 1);
    for (std::size_t length = 2; length <= longest; ++length) {
        if (fileSize % std::int64_t(length) != 0)
            continue;
        const double fit = fitAt(bytes, length, kinds, chance);
        const double standing = fit - std::max(fitAt(bytes, length - 1, kinds, chance),
                                               fitAt(bytes, length + 1, kinds, chance));
        fits.push_back({int(length), fit, standing});
        if (standing >= kLeastStandingOut)
            best = std::max(best, fit);
    }
    if (best < kLeastFit)
        return std::nullopt;
    int bestLength = 0;
    for (const auto &[length, fit, standing] : fits)
        if (standing >= kLeastStandingOut && fit == best)
            bestLength = length;
    FramingGuess guess;
    guess.kind = Framing::Fixed;
    double chosenFit = 0;
    for (const auto &[length, fit, standing] : fits) {
        if (fit < best * kFitShare || fit < kLeastFit || standing < kLeastStandingOut ||
            (guess.lengths.empty() && bestLength % length != 0) ||
            guess.lengths.size() == kMostLengthsListed)
            continue;
        if (guess.lengths.empty())
            chosenFit = fit;
        guess.lengths.push_back(length);
    }
    if (guess.lengths.empty())
        return std::nullopt;
    guess.records = fileSize / guess.lengths.front();
    // Two records tell half as much as many do.
    guess.certainty = Certainty::of(std::min(1.0, chosenFit) * (1.0 - 1.0 / double(guess.records)));
    return guess;
}

} // namespace

FramingGuess guessFraming(std::string_view start, std::int64_t fileSize, const ByteKinds &kinds) {
    const bool cut = fileSize < 0 || fileSize > std::int64_t(start.size());
    if (auto guess = byDescriptors(start, cut))
        return *guess;
    if (auto guess = byRecordLength(start, fileSize, kinds))
        return *guess;
    return {};
}

} // namespace inspect

// SPDX-License-Identifier: MIT
#include "text_guess.h"

#include <copybook/codepage.h>

#include <QChar>

#include <cmath>
#include <vector>

namespace inspect {
namespace {

// Text enough to tell a code page, read in little time whatever the file.
constexpr std::size_t kTextBytes = 1024 * 1024;
// The share of bytes by which one family must read better than the other to be told.
constexpr double kFamilyMargin = 0.3;
constexpr double kLeastEncodingCertainty = 0.25;
// Each half point of score that the best code pages have over the next doubles the odds.
constexpr double kScorePerDoubling = 0.5;
constexpr double kAloneLetter = 0.25;
constexpr double kTiePoints = 2.0;
constexpr double kUndefinedScore = -2.0;
constexpr double kTieShare = 0.001;
// The least share of its bytes that read as text for a file to be said to hold text.
constexpr double kLeastText = 0.5;

enum Kind : unsigned char {
    kZeroByte, // binary zero, in text and numbers alike: counts for no code page
    kBlank,
    kDigit,
    kLower,
    kUpper,
    kCaseless,    // a letter of a script without case
    kWordJoining, // punctuation inside words: ' - . / &
    kPunctuation,
    kSymbol,
    kNoText,    // a control character
    kUndefined, // a byte without a character in the page: text in another page
};

bool isLetter(Kind kind) {
    return kind == kLower || kind == kUpper || kind == kCaseless;
}

// The letters of the language each code page serves, beyond A to Z: what its text holds and
// another page's text decoded by it does not.
struct Language {
    const char *pages[2];
    const char16_t *letters; // or nullptr: the letters of a script
    QChar::Script script;
};

const Language kLanguages[] = {
    {{"273", "1141"}, u"äöüßÄÖÜ", QChar::Script_Unknown},
    {{"277", "1142"}, u"æøåÆØÅ", QChar::Script_Unknown},
    {{"278", "1143"}, u"äöåÄÖÅé", QChar::Script_Unknown},
    {{"280", "1144"}, u"àèéìòùÀÈÉÌÒÙ", QChar::Script_Unknown},
    {{"284", "1145"}, u"ñÑáéíóúÁÉÍÓÚü¡¿", QChar::Script_Unknown},
    {{"285", "1146"}, u"£", QChar::Script_Unknown},
    {{"297", "1147"}, u"éèêàâçùûôîëïœÉÈÊÀÂÇÙÛÔÎ", QChar::Script_Unknown},
    {{"871", "1149"}, u"áéíóúýþæöðÁÉÍÓÚÝÞÆÖÐ", QChar::Script_Unknown},
    {{"1026", nullptr}, u"çğıöşüÇĞİÖŞÜ", QChar::Script_Unknown},
    {{"875", nullptr}, nullptr, QChar::Script_Greek},
    {{"1025", nullptr}, nullptr, QChar::Script_Cyrillic},
};

const Language *languageOf(const QString &page) {
    for (const Language &language : kLanguages)
        for (const char *name : language.pages)
            if (name && page == QLatin1StringView(name))
                return &language;
    return nullptr;
}

bool isNational(const Language *language, QChar character) {
    if (!language)
        return false;
    if (!language->letters)
        return character.script() == language->script;
    return std::u16string_view(language->letters).find(character.unicode()) !=
           std::u16string_view::npos;
}

struct PageKinds {
    std::array<Kind, 256> kind{};
    std::array<double, 256> weight{}; // of a letter: its language's or A to Z 1, another 0.25
    std::array<bool, 256> plain{};    // A to Z, and the rest of ASCII
    std::array<unsigned short, 256> script{};
};

Kind kindOf(QChar c) {
    if (c == u' ')
        return kBlank;
    if (c >= u'0' && c <= u'9')
        return kDigit;
    if (c.isLetter())
        return c.isLower() ? kLower : c.isUpper() ? kUpper : kCaseless;
    if (QStringView(u"'-./&").contains(c))
        return kWordJoining;
    if (QStringView(u",;:!?\"()%$#*+=_@£€").contains(c))
        return kPunctuation;
    if (c == u'\uFFFD')
        return kUndefined;
    if (c.isPrint())
        return kSymbol;
    return kNoText;
}

PageKinds kindsOf(const copybook::CodePage &page) {
    const Language *language = languageOf(page.name());
    PageKinds kinds;
    for (int byte = 0; byte < 256; ++byte) {
        const QChar c(page.toUnicode(static_cast<unsigned char>(byte)));
        kinds.kind[size_t(byte)] = byte == 0 ? kZeroByte : kindOf(c);
        kinds.plain[size_t(byte)] = c.unicode() < 0x80;
        kinds.script[size_t(byte)] = static_cast<unsigned short>(c.script());
        kinds.weight[size_t(byte)] = c.unicode() < 0x80 || isNational(language, c) ? 1.0 : 0.25;
    }
    return kinds;
}

double scoreOf(Kind kind, double weight, Kind before, Kind after) {
    switch (kind) {
    case kBlank:
    case kDigit:
        return 1;
    case kUpper:
    case kLower:
    case kCaseless:
        return weight; // scored by the word it is in, not here
    case kWordJoining:
        return 0.5;
    case kPunctuation:
        return isLetter(before) && isLetter(after) ? 0.1 : 0.5 * weight;
    case kSymbol:
        return 0.1;
    case kZeroByte:
    case kNoText:
        return 0;
    case kUndefined:
        return kUndefinedScore;
    }
    return 0;
}

// The letters of words as they come. Letters come in words: one alone is more often a
// binary byte than text. A word is upper case all through, lower case all through or one
// capital first, in one script: a binary byte before a word is a word of its own. A national
// letter tells its language only in a word of three letters or more.
class Words {
public:
    // Returns the score of the words that the letter ends.
    double add(Kind kind, double weight, bool plain, unsigned short script) {
        const Letter letter{kind, plain ? 1.0 : kAloneLetter, weight, script};
        double ended = 0;
        if (m_count > 0 && script != m_script) {
            ended = end();
        } else if (kind == kUpper && m_lowers > 0) {
            ended = end();
        } else if (kind == kLower && m_capitals >= 2) {
            // The last capital begins the word: "XJohn".
            const Letter capital = m_last;
            remove(capital);
            ended = end();
            append(capital);
        }
        append(letter);
        return ended;
    }
    double end() {
        const double score = m_count == 1 ? kAloneLetter : m_count >= 3 ? m_full : m_short;
        *this = Words();
        return score;
    }

private:
    struct Letter {
        Kind kind;
        double plain;
        double weight;
        unsigned short script;
    };
    void append(const Letter &letter) {
        m_script = letter.script;
        m_full += letter.weight;
        m_short += letter.plain;
        m_capitals += letter.kind == kUpper ? 1 : 0;
        m_lowers += letter.kind == kLower ? 1 : 0;
        ++m_count;
        m_last = letter;
    }
    void remove(const Letter &letter) {
        m_full -= letter.weight;
        m_short -= letter.plain;
        m_capitals -= letter.kind == kUpper ? 1 : 0;
        --m_count;
    }

    double m_full = 0;
    double m_short = 0;
    int m_count = 0;
    int m_capitals = 0;
    int m_lowers = 0;
    unsigned short m_script = 0;
    Letter m_last{};
};

struct PageScore {
    const copybook::CodePage *page;
    PageKinds kinds;
    double score = 0;
};

// How much the bytes read like text in the page, and how many bytes were counted.
double scoreText(std::string_view text, const PageKinds &kinds, std::size_t &counted) {
    double score = 0;
    counted = 0;
    Kind before = kBlank;
    Words words;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const Kind kind = kinds.kind[byte];
        counted += kind == kZeroByte ? 0 : 1;
        if (isLetter(kind)) {
            score += words.add(kind, kinds.weight[byte], kinds.plain[byte], kinds.script[byte]);
        } else {
            score += words.end();
            const Kind after =
                i + 1 < text.size() ? kinds.kind[static_cast<unsigned char>(text[i + 1])] : kBlank;
            score += scoreOf(kind, kinds.weight[byte], before, after);
        }
        before = kind;
    }
    return score + words.end();
}

ByteKinds columnKinds(const PageKinds &kinds) {
    ByteKinds columns;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        switch (kinds.kind[byte]) {
        case kZeroByte:
        case kBlank:
        case kDigit:
            columns[byte] = kinds.kind[byte];
            break;
        case kLower:
        case kUpper:
        case kCaseless:
            columns[byte] = kLower;
            break;
        case kWordJoining:
        case kPunctuation:
        case kSymbol:
            columns[byte] = kPunctuation;
            break;
        case kNoText:
        case kUndefined:
            columns[byte] = kExact;
            break;
        }
    }
    return columns;
}

// Whether two code pages read as well as each other: within a few letters' worth of score,
// which binary bytes among the text give one page or another.
bool sameScore(double a, double b, std::size_t counted) {
    return std::abs(a - b) <= std::max(kTiePoints, kTieShare * double(counted));
}

// The code pages that read as well as the best, in the list's order, and the score of the
// next best.
void chooseAmong(const std::vector<PageScore> &scores, std::size_t counted, double margin,
                 TextGuess &guess, const PageScore *&chosen) {
    double best = -1;
    for (const PageScore &entry : scores)
        if (entry.page->isEbcdic() == (guess.encoding == Encoding::Ebcdic))
            best = std::max(best, entry.score);
    double next = 0;
    for (const PageScore &entry : scores) {
        if (sameScore(entry.score, best, counted)) {
            chosen = chosen ? chosen : &entry;
            guess.ties << entry.page->name();
        } else {
            next = std::max(next, entry.score);
        }
    }
    guess.codePage = chosen->page->name();
    const double group = 1.0 - std::pow(0.5, (best - next) / kScorePerDoubling);
    guess.codePageCertainty = Certainty::of(std::min(group, margin) / double(guess.ties.size()));
    if (guess.ties.size() < 2)
        guess.ties.clear();
}

} // namespace

TextGuess guessText(std::string_view start) {
    const std::string_view text = start.substr(0, kTextBytes);
    TextGuess guess;
    guess.kinds.fill(kExact);
    std::vector<PageScore> scores;
    double bestOf[2] = {0, 0}; // ASCII, EBCDIC
    std::size_t counted = 0;
    for (const QString &name : copybook::CodePage::names()) {
        const copybook::CodePage *page = copybook::CodePage::find(name);
        if (!page)
            continue;
        PageScore entry{page, kindsOf(*page)};
        entry.score = scoreText(text, entry.kinds, counted);
        double &best = bestOf[page->isEbcdic() ? 1 : 0];
        best = std::max(best, entry.score);
        scores.push_back(std::move(entry));
    }
    if (scores.empty() || counted == 0)
        return guess;
    const bool ebcdic = bestOf[1] > bestOf[0];
    const double margin = std::abs(bestOf[1] - bestOf[0]) / (double(counted) * kFamilyMargin);
    if (margin < kLeastEncodingCertainty ||
        std::max(bestOf[0], bestOf[1]) < kLeastText * double(counted))
        return guess;
    guess.encoding = ebcdic ? Encoding::Ebcdic : Encoding::Ascii;
    guess.encodingCertainty = Certainty::of(margin);
    const PageScore *chosen = nullptr;
    chooseAmong(scores, counted, std::min(1.0, margin), guess, chosen);
    guess.kinds = columnKinds(chosen->kinds);
    return guess;
}

} // namespace inspect

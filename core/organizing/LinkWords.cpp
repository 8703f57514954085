/*
 * Cuts notes and moving names into folded words with one shared splitter, eachWord, so that the
 * two sides can be compared. ofNote gathers the words of the lines that may hold a link, and
 * movingTerms takes the names from LinkScan::movingNames and keeps the first word of each. Both
 * return sorted lists without duplicates.
 */
#include "core/organizing/LinkWords.h"

#include "core/markdown/WikiTargets.h"
#include "core/organizing/LinkScan.h"

#include <QString>

#include <algorithm>

namespace pennwick::LinkWords {
namespace {

bool isAsciiWordByte(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isPlainAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool mayHoldLink(QByteArrayView line) { return line.contains("](") || line.contains("[[") || line.contains("]:"); }

// std::unique drops only neighbouring duplicates, so the sort has to come first.
void sortUnique(std::vector<Word>& words)
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

}  // namespace

// The view handed to take is valid only during that call, as the word behind it is cleared or
// destroyed afterwards; whoever keeps it must copy it, as ofNote and movingTerms do. "Plan 2b-x"
// gives "plan", "2b" and "x".
void eachWord(QByteArrayView bytes, const std::function<void(QByteArrayView word)>& take)
{
    if (isPlainAscii(bytes)) {
        // Folding leaves plain ASCII in lower case and nothing else.
        QByteArray word;
        // Runs one step past the last byte so that a word ending there is handed over too; the
        // bounds check keeps that step from reading.
        for (qsizetype i = 0; i <= bytes.size(); ++i) {
            if (i < bytes.size() && isAsciiWordByte(bytes[i])) {
                const char c = bytes[i];
                word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            } else if (!word.isEmpty()) {
                take(word);
                word.clear();
            }
        }
        return;
    }
    const QString folded = WikiTargets::fold(QString::fromUtf8(bytes));
    QString word;
    for (qsizetype i = 0; i <= folded.size();) {
        char32_t c = 0;
        qsizetype units = 1;
        if (i < folded.size()) {
            c = folded[i].unicode();
            // A surrogate pair is joined and judged as one character, so letters beyond U+FFFF
            // stay in their word. Half a pair is no letter and ends the word.
            if (QChar::isHighSurrogate(c) && i + 1 < folded.size() && folded[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(folded[i], folded[i + 1]);
                units = 2;
            }
        }
        if (i < folded.size() && QChar::isLetterOrNumber(c)) {
            word += QStringView(folded).sliced(i, units);
        } else if (!word.isEmpty()) {
            take(word.toUtf8());
            word.clear();
        }
        i += units;
    }
}

std::vector<Word> ofNote(QByteArrayView bytes)
{
    std::vector<Word> words;
    const auto keep = [&](QByteArrayView word) { words.emplace_back(word.toByteArray()); };
    QByteArray buffer;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (mayHoldLink(line)) {
            // Both readings are kept when the line has escapes: "a%20b" gives "a" and "20b" as
            // written, then "a" and "b" decoded.
            eachWord(line, keep);
            // A Markdown link's path is read with its escapes decoded, a wiki link's as written.
            if (line.contains('%'))
                eachWord(LinkScan::percentDecoded(line, buffer), keep);
        }
        start = end + 1;
    }
    sortUnique(words);
    return words;
}

std::optional<std::vector<Word>> movingTerms(const LinkRewriting& rewriting, const std::vector<ImageTransfer>& pictures)
{
    const LinkScan::MovingNames names = LinkScan::movingNames(rewriting, pictures);
    if (names.everything)
        return std::nullopt;
    std::vector<Word> terms;
    bool wordless = false;
    // eachWord cannot be stopped early, so found makes the callback ignore what follows the first
    // word: "My Plan.md" adds just "my".
    const auto add = [&](const QString& name) {
        bool found = false;
        eachWord(name.toUtf8(), [&](QByteArrayView word) {
            if (!found)
                terms.emplace_back(word.toByteArray());
            found = true;
        });
        wordless = wordless || !found;
    };
    for (const QString& name : names.pathNames)
        add(name);
    for (const QString& name : names.wikiNames)
        add(name);
    // A title such as "!!" has no word to search by. Leaving it out would pass over notes that
    // link to it, so the whole list is given up instead. An empty list is different: it means
    // there were no names at all.
    if (wordless)
        return std::nullopt;
    sortUnique(terms);
    return terms;
}

}  // namespace pennwick::LinkWords

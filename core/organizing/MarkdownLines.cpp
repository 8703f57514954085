/*
 * Tells what kind of line a piece of Markdown is from its first characters, without parsing the
 * note. lineContent cuts a line down to its content, which is the form startsListItem, standsAlone
 * and definitionLabelEnd expect. Nothing is copied: the content is a view into the text that was
 * passed in.
 */
#include "core/organizing/MarkdownLines.h"

#include "core/text/ParagraphRange.h"

namespace pennwick::MarkdownLines {

// Trims the end first, so the walk from the front stops there and a blank line gives an empty
// view. "> > - a" with its line end gives "- a".
QStringView lineContent(QStringView text, qsizetype start, qsizetype end)
{
    qsizetype contentEnd = end;
    while (contentEnd > start && (text[contentEnd - 1] == u'\n' || text[contentEnd - 1] == u'\r'
                                  || text[contentEnd - 1] == QChar(0x2029)))
        --contentEnd;
    qsizetype from = start;
    while (from < contentEnd && (text[from] == u' ' || text[from] == u'\t' || text[from] == u'>'))
        ++from;
    return text.sliced(from, contentEnd - from);
}

bool startsListItem(QStringView content)
{
    if (content.size() >= 2 && (content[0] == u'-' || content[0] == u'*' || content[0] == u'+')
        && (content[1] == u' ' || content[1] == u'\t'))
        return true;
    qsizetype digits = 0;
    while (digits < content.size() && digits < 10 && content[digits].isDigit())
        ++digits;
    // White space must follow the mark, so "12) x" is an item and "3.14 m" is not.
    return digits > 0 && digits + 1 < content.size() && (content[digits] == u'.' || content[digits] == u')')
        && (content[digits + 1] == u' ' || content[digits + 1] == u'\t');
}

bool standsAlone(QStringView content)
{
    if (content.startsWith(u'#')) {
        qsizetype level = 0;
        while (level < content.size() && content[level] == u'#')
            ++level;
        // "##" and "# a" are headings, but "#tag" is not, nor are seven marks; those fall through
        // and are refused below.
        if (level <= 6 && (level == content.size() || content[level] == u' ' || content[level] == u'\t'))
            return true;
    }
    if (content.startsWith(u"```") || content.startsWith(u"~~~"))
        return true;
    const QChar first = content.isEmpty() ? QChar() : content[0];
    if (first != u'-' && first != u'=' && first != u'*' && first != u'_')
        return false;
    // One character, repeated, with only spaces or tabs between: "- - -" passes, "-a" does not.
    // Empty content has already been refused, its null first character being none of the four.
    for (const QChar c : content)
        if (c != first && c != u' ' && c != u'\t')
            return false;
    return true;
}

// start - 1 falls on the break that ends the earlier line, so start must be above zero.
qsizetype previousLineStart(QStringView text, qsizetype start) { return text::paragraphStart(text, start - 1); }

qsizetype definitionLabelEnd(QStringView content)
{
    if (!content.startsWith(u'[') || content.startsWith(u"[^"))
        return -1;
    for (qsizetype i = 1; i < content.size() && i <= 1000; ++i) {
        // Skips the escaped character, so "[a\]b]:" ends at index 5 and not at the bracket at 3.
        // The first unescaped "]" decides, and a blank label is refused.
        if (content[i] == u'\\') {
            ++i;
        } else if (content[i] == u'[') {
            return -1;
        } else if (content[i] == u']') {
            const bool blank = content.sliced(1, i - 1).trimmed().isEmpty();
            return !blank && i + 1 < content.size() && content[i + 1] == u':' ? i : -1;
        }
    }
    return -1;
}

}  // namespace pennwick::MarkdownLines

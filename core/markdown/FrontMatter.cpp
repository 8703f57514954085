/*
 * Finds the YAML block at the top of a note and turns it into a flat list of named text values.
 * `range` decides whether there is a block and where it ends; `properties` cuts that block into
 * lines and feeds those between the two markers, in order, to a `Reading`. That reader remembers
 * only the last property and whether block text is open, so each line either starts a property or
 * adds to the latest one. Lists, nested keys and continued lines thus all end up as one string.
 */
#include "core/markdown/FrontMatter.h"

#include "core/markdown/SpaceOrTab.h"

#include "core/text/Text.h"

#include <QStringList>

namespace pennwick::FrontMatter {

namespace {

// The opening line is line 0; the closing line must be one of the next 999.
constexpr qsizetype lastClosingLine = 999;

QStringView trimmedTrailingSpacesAndTabs(QStringView s)
{
    while (!s.isEmpty() && isSpaceOrTab(s.back()))
        s.chop(1);
    return s;
}


bool isPropertyLineBreak(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The block's text cut at every line break (CR LF once), empty lines kept; the empty
// text after the closing line's line end is left out.
std::vector<QStringView> propertyLines(QStringView block)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const char16_t c = block[i].unicode();
        if (!isPropertyLineBreak(c))
            continue;
        lines.push_back(block.sliced(start, i - start));
        // Without this step, CR LF would count as two breaks and yield an empty line between them.
        if (c == u'\r' && i + 1 < block.size() && block[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < block.size())
        lines.push_back(block.sliced(start));
    return lines;
}

QString unquote(QStringView s)
{
    // A lone quote mark is not a pair, hence the size test. In single quotes a doubled mark stands
    // for one, so 'it''s' gives it's; backslash escapes in double quotes stay as written.
    if (s.size() > 1 && s.front() == s.back() && (s.front() == u'"' || s.front() == u'\'')) {
        QString inner = s.sliced(1, s.size() - 2).toString();
        if (s.front() == u'\'')
            inner.replace(u"''"_qs, u"'"_qs);
        return inner;
    }
    return s.toString();
}

bool isNull(QStringView s) { return s == u"~" || s == u"null"; }

// The null test comes before the quotes are removed, so a bare null becomes empty while "null" in
// quotes stays text.
QString scalarValue(QStringView s) { return isNull(s) ? QString() : unquote(s); }

// The caller must have checked both brackets. Commas inside quotes don't split: [a, "b, c", ~] has
// three items, the null one is dropped, and the result is "a, b, c".
QString flowItems(QStringView list)
{
    const QStringView inner = list.sliced(1, list.size() - 2);
    std::vector<QStringView> items;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'"' || c == u'\'') {
            if (quote.isNull())
                quote = c;
            else if (quote == c)
                quote = QChar();
        } else if (c == u',' && quote.isNull()) {
            items.push_back(inner.sliced(start, i - start));
            start = i + 1;
        }
    }
    items.push_back(inner.sliced(start));
    QStringList kept;
    for (QStringView item : items) {
        const QString value = scalarValue(text::trimmedWhitespace(item));
        if (!value.isEmpty())
            kept.push_back(value);
    }
    return kept.join(u", ");
}

QString readValue(QStringView value)
{
    if (value.size() > 1 && value.front() == u'[' && value.back() == u']')
        return flowItems(value);
    return scalarValue(value);
}

struct KeyValue {
    QString name;
    QStringView value;
};

std::optional<KeyValue> keyValue(QStringView line)
{
    // The colon must be followed by a space or tab, or end the line, so "12:30" alone is no key
    // while "time: 12:30" splits after "time". The tab form is tried only when no colon with a
    // space occurs.
    qsizetype colon = line.indexOf(u": ");
    if (colon < 0)
        colon = line.indexOf(u":\t");
    QStringView value;
    if (colon >= 0)
        value = line.sliced(colon + 2);
    else if (line.endsWith(u':'))
        colon = line.size() - 1;
    else
        return std::nullopt;
    QString name = unquote(text::trimmedWhitespace(line.first(colon)));
    if (name.isEmpty())
        return std::nullopt;
    return KeyValue{std::move(name), text::trimmedWhitespace(value)};
}

bool isBlockTextIndicator(QStringView v)
{
    return v == u"|" || v == u">" || v == u"|-" || v == u">-" || v == u"|+" || v == u">+";
}

struct Reading {
    std::vector<NoteProperty> properties;
    bool blockTextOpen = false;

    void append(const QString& text, QStringView separator)
    {
        // Text that comes before the first property has nothing to join and is dropped.
        if (text.isEmpty() || properties.empty())
            return;
        QString& value = properties.back().value;
        if (!value.isEmpty())
            value += separator;
        value += text;
    }

    void readLine(QStringView line)
    {
        const bool indented = !line.isEmpty() && isSpaceOrTab(line.front());
        const QStringView trimmed = text::trimmedWhitespace(line);
        if (trimmed.isEmpty())
            return;
        // This comes before the comment and list tests, so an indented "# x" or "- x" within block
        // text is kept as text. Blank lines return earlier and don't close the block text; the
        // next unindented line does.
        if (indented && blockTextOpen) {
            append(trimmed.toString(), u" ");
            return;
        }
        blockTextOpen = false;
        if (trimmed.startsWith(u'#'))
            return;
        // Items join the latest property: "tags:" followed by "- a" and "- b" gives "a, b".
        if (trimmed == u"-" || trimmed.startsWith(u"- ") || trimmed.startsWith(u"-\t")) {
            append(scalarValue(text::trimmedWhitespace(trimmed.sliced(1))), u", ");
            return;
        }
        const std::optional<KeyValue> kv = keyValue(trimmed);
        if (!kv) {
            append(trimmed.toString(), u" ");
            return;
        }
        // For example, "author:" followed by an indented "name: Ann" gives author the value "name:
        // Ann".
        if (indented) {
            // A nested key is folded into the outer property's value.
            const QString value = readValue(kv->value);
            append(value.isEmpty() ? kv->name : kv->name + u": "_qs + value, u", ");
            return;
        }
        if (isBlockTextIndicator(kv->value)) {
            properties.push_back({kv->name, QString()});
            blockTextOpen = true;
            return;
        }
        properties.push_back({kv->name, readValue(kv->value)});
    }
};

}  // namespace

std::optional<text::TextRange> range(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    for (qsizetype line = 0; line <= lastClosingLine; ++line) {
        qsizetype contentsEnd = start;
        const qsizetype end = text::paragraphEnd(text, start, &contentsEnd);
        const QStringView content = trimmedTrailingSpacesAndTabs(text.sliced(start, contentsEnd - start));
        const bool dashes = content == u"---";
        // Front matter must begin on the very first line, so other notes are turned away after one
        // line.
        if (line == 0 && !dashes)
            return std::nullopt;
        // YAML ends a document with "..." as well as "---", and files written by YAML
        // tools close their front matter either way.
        if (line > 0 && (dashes || content == u"..."))
            return text::TextRange{0, end};
        // The text ran out before a closing line, so the opening dashes don't begin front matter.
        if (end >= text.size())
            return std::nullopt;
        start = end;
    }
    return std::nullopt;
}

std::vector<NoteProperty> properties(QStringView text)
{
    const std::optional<text::TextRange> block = range(text);
    if (!block)
        return {};
    const std::vector<QStringView> lines = propertyLines(text.sliced(block->location, block->length));
    if (lines.size() < 2)
        return {};
    Reading reading;
    // The first and last lines are the markers. For "---", "title: A", "---" only index 1 is read.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        reading.readLine(lines[i]);
    return std::move(reading.properties);
}

}  // namespace pennwick::FrontMatter

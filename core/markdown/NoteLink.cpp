#include "core/markdown/NoteLink.h"

#include "core/markdown/ImageReference.h"
#include "core/project-model/NoteFile.h"
#include "core/project-model/Paths.h"
#include "core/text/Text.h"

#include <array>

namespace pennwick {
namespace {

// Printable ASCII that the platform's URL path set allows: RFC 3986 pchar and "/",
// less ";" (a path parameter to older URL parsers, so encoded for compatibility).
constexpr std::array<bool, 128> pathCharacters()
{
    std::array<bool, 128> set{};
    for (char c = 'a'; c <= 'z'; ++c)
        set[static_cast<unsigned char>(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c)
        set[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        set[static_cast<unsigned char>(c)] = true;
    for (char c : std::string_view("-._~!$&'()*+,=:@/"))
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr std::array<bool, 128> urlSet()
{
    auto set = pathCharacters();
    set['%'] = set['?'] = set['#'] = true;
    return set;
}

constexpr std::array<bool, 128> componentSet()
{
    auto set = pathCharacters();
    set['/'] = set['('] = set[')'] = false;
    return set;
}

constexpr std::array<bool, 128> kUrlAllowed = urlSet();
constexpr std::array<bool, 128> kComponentAllowed = componentSet();

void appendPercentEncoded(QString& out, char32_t scalar)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // A lone surrogate has no UTF-8 form; it stands for the replacement character.
    if (scalar >= 0xD800 && scalar <= 0xDFFF)
        scalar = 0xFFFD;
    const char32_t one[] = {scalar};
    for (const char byte : QString::fromUcs4(one, 1).toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        out += u'%';
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 0xF]);
    }
}

void appendScalar(QString& out, char32_t scalar)
{
    const char32_t one[] = {scalar};
    out += QString::fromUcs4(one, 1);
}

bool isAlpha(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The scheme's end (the ":"), or -1 when the reference does not begin with a scheme.
qsizetype schemeEnd(QStringView s)
{
    if (s.isEmpty() || !isAlpha(s[0]))
        return -1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u':')
            return i;
        if (!isAlpha(c) && !isDigit(c) && c != u'+' && c != u'-' && c != u'.')
            return -1;
    }
    return -1;
}

// RFC 3986 authority over characters `url` leaves: [userinfo "@"] reg-name [":" port].
// "[" and "]" are always encoded there, so no IP literal can occur.
bool isAuthority(QStringView authority)
{
    const qsizetype at = authority.indexOf(u'@');
    if (at >= 0) {
        authority = authority.mid(at + 1);
        if (authority.contains(u'@'))
            return false;
    }
    const qsizetype colon = authority.indexOf(u':');
    if (colon < 0)
        return true;
    for (const QChar c : authority.mid(colon + 1))
        if (!isDigit(c))
            return false;
    return true;
}

}  // namespace

bool NoteLink::isUrlAllowed(char32_t c) { return c < 128 && kUrlAllowed[c]; }

bool NoteLink::isComponentAllowed(char32_t c) { return c < 128 && kComponentAllowed[c]; }

QString NoteLink::escapedTitle(QStringView title)
{
    // Per code unit rather than per character: a bracket that carries a combining mark
    // is still a bracket to the Markdown parser.
    QString out;
    out.reserve(title.size());
    for (const QChar c : title) {
        if (c == u'\\' || c == u'[' || c == u']')
            out += u'\\';
        out += c;
    }
    return out;
}

QStringList NoteLink::relativeComponents(const FolderPath& folder, const QString& filename, const FolderPath& from)
{
    const QStringList& target = folder.components;
    const QStringList& source = from.components;
    qsizetype shared = 0;
    while (shared < target.size() && shared < source.size() && text::equal(target[shared], source[shared]))
        ++shared;
    QStringList parts;
    for (qsizetype i = shared; i < source.size(); ++i)
        parts.append(QStringLiteral(".."));
    parts.append(target.mid(shared));
    parts.append(filename);
    return parts;
}

QString NoteLink::encodedComponent(QStringView component)
{
    QString out;
    out.reserve(component.size());
    for (qsizetype i = 0; i < component.size();) {
        int units = 0;
        const char32_t c = text::scalarAt(component, i, &units);
        i += units;
        const bool keep = c < 128 ? isComponentAllowed(c)
                                  : !(text::isWhiteSpace(c) || text::isControl(c) || text::isFormat(c)
                                      || (c >= 0xD800 && c <= 0xDFFF));
        if (keep)
            appendScalar(out, c);
        else
            appendPercentEncoded(out, c);
    }
    return out;
}

QString NoteLink::relativePath(const FolderPath& folder, const QString& filename, const FolderPath& from)
{
    const QStringList parts = relativeComponents(folder, filename, from);
    QStringList encoded;
    encoded.reserve(parts.size());
    for (const QString& part : parts)
        encoded.append(encodedComponent(part));
    // A colon in the first part would read as a scheme ("Re: notes.md") or make no URI
    // at all ("2024:notes.md"); encoded, the path still decodes to the same name.
    encoded.first().replace(u':', QStringLiteral("%3A"));
    return encoded.join(u'/');
}

bool NoteLink::isUriReference(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() >= 128)
            return false;
        if (s[i] == u'%' && (i + 2 >= s.size() || !isHexDigit(s[i + 1]) || !isHexDigit(s[i + 2])))
            return false;
    }
    const qsizetype hash = s.indexOf(u'#');
    if (hash >= 0 && s.indexOf(u'#', hash + 1) >= 0)
        return false;  // a fragment holds no second "#"
    QStringView rest = s;
    const qsizetype scheme = schemeEnd(s);
    if (scheme >= 0)
        rest = s.mid(scheme + 1);
    if (rest.startsWith(u"//")) {
        rest = rest.mid(2);
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#')
            ++end;
        return isAuthority(rest.left(end));
    }
    if (scheme < 0) {
        // A relative path's first segment may hold no ":" (it would read as a scheme).
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#') {
            if (rest[end] == u':')
                return false;
            ++end;
        }
    }
    return true;
}

std::optional<QUrl> NoteLink::url(QStringView destination)
{
    const QStringView d = text::trimmedWhitespace(destination);
    int units = 0;

    QStringView inner;
    if (d.startsWith(u'<')) {
        const qsizetype close = d.indexOf(u'>', 1);
        if (close < 0)
            return std::nullopt;
        inner = d.mid(1, close - 1);
    } else {
        qsizetype stop = 0;
        while (stop < d.size()) {
            const char32_t c = text::scalarAt(d, stop, &units);
            if (text::isWhiteSpace(c))
                break;
            stop += units;
        }
        inner = d.left(stop);
    }
    if (inner.isEmpty())
        return std::nullopt;

    QString encoded;
    encoded.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size();) {
        const char32_t c = text::scalarAt(inner, i, &units);
        i += units;
        if (isUrlAllowed(c))
            encoded += QChar(static_cast<char16_t>(c));
        else
            appendPercentEncoded(encoded, c);
    }
    if (!isUriReference(encoded))
        return std::nullopt;
    // Already checked above, so nothing is left to correct; the tolerant parse only
    // lets a percent-encoded host through (an internationalized domain), which the strict
    // one refuses although the reference is sound.
    QUrl result(encoded, QUrl::TolerantMode);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<NotePath> NoteLink::notePath(const QUrl& url, const FolderPath& from)
{
    std::optional<ImageFile> file = ImageAddress::file(url, from);
    if (!file || !NoteFile::isNote(file->filename))
        return std::nullopt;
    return NotePath(std::move(file->folder), std::move(file->filename));
}

}  // namespace pennwick

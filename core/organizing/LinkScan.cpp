/*
 * Judges from a note's raw bytes whether a relocation could alter its links. The constructor turns
 * the names from movingNames into lookup tables once, and after that they are only read. mayChange
 * first turns away bytes without a link opener, then searches the percent-decoded bytes for path
 * names, and last compares the wiki targets, as written, with the folded wiki names. A false
 * answer is final, while a true one only means that the note has to be looked at properly.
 */
#include "core/organizing/LinkScan.h"

#include "core/markdown/WikiTargets.h"
#include "core/text/Text.h"

#include <cstring>

namespace pennwick {
namespace {

// Names this short are looked for one by one; longer ones by their first four bytes.
constexpr qsizetype headLength = 4;

// Copied with memcpy because the search calls this at every offset, aligned or not. Four bytes
// must be readable at the pointer: addPathName checks the length first and holdsPathName bounds
// its loop. The value depends on the machine's byte order, which does no harm as names and notes
// are read the same way.
std::uint32_t headOf(const char* bytes)
{
    std::uint32_t head = 0;
    std::memcpy(&head, bytes, sizeof head);
    return head;
}

// The product wraps at 32 bits and its upper 16 are kept, so the result lies between 0 and 65535:
// exactly the 1024 words of 64 bits in headBits_.
std::size_t headBit(std::uint32_t head) { return (head * 2654435761u) >> 16; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A wiki link's target as its parser finds it after "[[": up to a heading mark, the text
// separator or the closing brackets, stepping over escaped characters; never past a line.
QByteArrayView wikiTargetAt(QByteArrayView bytes, qsizetype start)
{
    const auto isEscapable = [](char c) {
        return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || c == 92 || (c >= 94 && c <= 96) || c == 123
            || c == 125 || c == 126;
    };
    qsizetype p = start;
    while (p < bytes.size()) {
        const char c = bytes[p];
        if (c == '[' || c == ']' || c == '|' || c == '#' || c == '\n' || c == '\r')
            break;
        // A backslash before a bracket or "|" ends the target in front of the backslash, so "a\|b"
        // gives "a". Before other escapable punctuation both characters are stepped over, so the
        // "#" in "a\#b" does not end it.
        if (c == '\\' && p + 1 < bytes.size()) {
            const char next = bytes[p + 1];
            if (next == '[' || next == ']' || next == '|')
                break;
            if (isEscapable(next)) {
                p += 2;
                continue;
            }
        }
        ++p;
    }
    return bytes.sliced(start, std::min(p, bytes.size()) - start);
}

// Control characters other than tab count as not plain, which leaves space and tab as the only
// white space wikiKeys has to trim on its short path.
bool isPlainAscii(QByteArrayView piece)
{
    for (const char c : piece)
        if (!((c >= 0x20 && c < 0x7f) || c == '\t'))
            return false;
    return true;
}

}  // namespace

// What surrounds a path never continues an escape inside it.
QByteArrayView LinkScan::percentDecoded(QByteArrayView bytes, QByteArray& buffer)
{
    // Without a "%" the caller gets its own view back and the buffer stays untouched. Otherwise
    // the result points into the buffer, so both must outlive its use.
    if (!bytes.contains('%'))
        return bytes;
    // Decoding never lengthens the bytes, so the input's size is room enough.
    buffer.resize(bytes.size());
    char* out = buffer.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        int high = -1;
        int low = -1;
        // Both digits must be there, or the "%" is copied as it stands: "%zz" and a final "%4"
        // stay unchanged. "%41" becomes 4 * 16 + 1 = 65, an "A". Output is not decoded again, so
        // "%2541" ends as "%41".
        if (bytes[i] == '%' && i + 2 < bytes.size() && (high = hexValue(bytes[i + 1])) >= 0
            && (low = hexValue(bytes[i + 2])) >= 0) {
            *out++ = static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            *out++ = bytes[i];
        }
    }
    return QByteArrayView(buffer.constData(), out - buffer.constData());
}

LinkScan::MovingNames LinkScan::movingNames(const LinkRewriting& rewriting, const std::vector<ImageTransfer>& pictures)
{
    MovingNames names;
    const Relocation& relocation = rewriting.relocation();
    const WikiTargets& targets = rewriting.targets();
    if (relocation.isFolder()) {
        const FolderPath& from = relocation.folderMove().from;
        const QString name = from.name().value_or(QString());
        if (name.isEmpty())
            names.everything = true;
        // The folder's own name is enough for paths, but wiki links go by note title or picture
        // name, so those inside the folder are listed one by one below.
        names.pathNames.push_back(name);
        targets.notesByName.forEach([&](const NotePath& note) {
            if (from.contains(note.folder))
                names.wikiNames.push_back(note.title());
        });
        targets.imagesByName.forEach([&](const ImageFile& image) {
            if (from.contains(image.folder))
                names.wikiNames.push_back(image.filename);
        });
    } else {
        for (const auto& [from, to] : relocation.noteMoves()) {
            names.pathNames.push_back(from.filename);
            names.wikiNames.push_back(from.title());
            // The new title counts too: a wiki link elsewhere may come to mean the note once it
            // arrives under that name.
            names.wikiNames.push_back(to.title());
        }
    }
    const auto addPicture = [&](const ImageFile& from, const ImageFile& to) {
        names.pathNames.push_back(from.filename);
        names.wikiNames.push_back(from.filename);
        names.wikiNames.push_back(to.filename);
    };
    for (const ImageTransfer& picture : pictures)
        addPicture(picture.from, picture.to);
    for (const auto& [from, to] : rewriting.carried())
        addPicture(from, to);
    return names;
}

LinkScan::LinkScan(const LinkRewriting& rewriting, const std::vector<ImageTransfer>& pictures)
{
    const MovingNames names = movingNames(rewriting, pictures);
    everything_ = names.everything;
    for (const QString& name : names.pathNames)
        addPathName(name);
    for (const QString& name : names.wikiNames)
        addWikiName(name);
}

void LinkScan::addPathName(const QString& name)
{
    // An empty name would be found in any bytes and make every note with a link a match, so it is
    // dropped.
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty())
        return;
    // Too short for headOf, which would read past the end of the name.
    if (bytes.size() < headLength) {
        shortNames_.push_back(bytes);
        return;
    }
    const std::uint32_t head = headOf(bytes.constData());
    heads_.insert(head);
    // Word and bit of the 65536-bit table: bit 130 is bit 2 of word 2.
    headBits_[headBit(head) / 64] |= std::uint64_t(1) << (headBit(head) % 64);
    longNames_.push_back(bytes);
}

// Folded the same way as the keys from wikiKeys; if the two differed, lookups would miss and notes
// that need rewriting would be passed over.
void LinkScan::addWikiName(const QString& name)
{
    wikiNames_.insert(WikiTargets::fold(name).toUtf8().toStdString());
}

bool LinkScan::mayChange(QByteArrayView bytes) const
{
    if (everything_)
        return true;
    const bool wiki = bytes.contains("[[");
    if (!wiki && !bytes.contains("](") && !bytes.contains("]:"))
        return false;
    QByteArray buffer;
    if (holdsPathName(percentDecoded(bytes, buffer)))
        return true;
    return wiki && holdsWikiName(bytes);
}

// Looks anywhere in the bytes, not just inside links, which can only add needless matches. The bit
// table is asked first because it is cheapest; different heads may share a bit, so the set
// confirms it, and then the full names are compared.
bool LinkScan::holdsPathName(QByteArrayView decoded) const
{
    for (const QByteArray& name : shortNames_)
        if (decoded.contains(name))
            return true;
    if (longNames_.empty())
        return false;
    const char* data = decoded.data();
    // Stops where fewer than four bytes are left, since no long name could fit there.
    for (qsizetype i = 0; i + headLength <= decoded.size(); ++i) {
        const std::uint32_t head = headOf(data + i);
        const std::size_t bit = headBit(head);
        if (!(headBits_[bit / 64] & (std::uint64_t(1) << (bit % 64))) || !heads_.contains(head))
            continue;
        const QByteArrayView rest = decoded.sliced(i);
        for (const QByteArray& name : longNames_)
            if (rest.startsWith(name))
                return true;
    }
    return false;
}

bool LinkScan::holdsWikiName(QByteArrayView bytes) const
{
    std::vector<std::string> keys;
    // Moves on by one byte, not two, so that overlapping openers are tried: in "[[[a" the first
    // target is empty, as it starts on a bracket, and the second is "a".
    for (qsizetype at = bytes.indexOf("[["); at >= 0; at = bytes.indexOf("[[", at + 1)) {
        const QByteArrayView target = wikiTargetAt(bytes, at + 2);
        // Every piece between slashes: the last one is the name, the others its folders.
        qsizetype start = 0;
        // With "<=" an empty target, or the end after a trailing slash, still gives one empty
        // piece. After the last piece start is size + 1, which ends the loop.
        while (start <= target.size()) {
            qsizetype end = target.indexOf('/', start);
            if (end < 0)
                end = target.size();
            keys.clear();
            wikiKeys(target.sliced(start, end - start), keys);
            for (const std::string& key : keys)
                if (wikiNames_.contains(key))
                    return true;
            start = end + 1;
        }
    }
    return false;
}

// Adds to the keys without clearing them; holdsWikiName clears the list before each piece.
// "Plan.md" gives "plan.md" and "plan".
void LinkScan::wikiKeys(QByteArrayView name, std::vector<std::string>& keys)
{
    const auto addStripped = [&](const std::string& key) {
        keys.push_back(key);
        for (const char* extension : {".md", ".markdown"}) {
            const std::size_t length = std::strlen(extension);
            // A name that is nothing but the extension is kept whole, so no empty key arises here
            // from ".md".
            if (key.size() > length && key.compare(key.size() - length, length, extension) == 0)
                keys.push_back(key.substr(0, key.size() - length));
        }
    };
    if (isPlainAscii(name)) {
        // Folding leaves plain ASCII in lower case and nothing else.
        qsizetype first = 0;
        qsizetype last = name.size();
        while (first < last && (name[first] == ' ' || name[first] == '\t'))
            ++first;
        while (last > first && (name[last - 1] == ' ' || name[last - 1] == '\t'))
            --last;
        std::string key(name.data() + first, last - first);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        addStripped(key);
        return;
    }
    const QString decoded = QString::fromUtf8(name);
    const QString trimmed = text::trimmedWhitespace(decoded).toString();
    addStripped(WikiTargets::fold(trimmed).toUtf8().toStdString());
    // May repeat a key already added, which costs one more lookup and changes no answer.
    keys.push_back(WikiTargets::fold(WikiTargets::noteName(trimmed)).toUtf8().toStdString());
}

}  // namespace pennwick

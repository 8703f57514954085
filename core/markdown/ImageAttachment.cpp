/*
 * Sorts out what a paste brings, and builds the names, paths and Markdown for pictures stored
 * beside a note. ImagePaste::fromPasteboard picks files, picture data or text; for picture data
 * the chosen format then decides the file extension and whether a conversion to PNG is needed. The
 * size checks and the builders do not touch the disk and keep no state besides a few constant
 * strings and one array. Refusals come back as WriteFailure values.
 */
#include "core/markdown/ImageAttachment.h"

#include "core/project-model/NoteFile.h"
#include "core/project-model/Paths.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <QHashFunctions>

namespace pennwick {
namespace {

// The range 0x0A to 0x0D takes in line feed, vertical tab, form feed and carriage return; 0x85 is
// the next-line control.
bool isLineBreakStart(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Narrower than isLineBreakStart: beside a vertical tab, form feed or next-line control, insertion
// still adds its own line feed.
bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

}  // namespace

const QString& ImageAttachment::folderName()
{
    static const QString name = QStringLiteral("Attachments");
    return name;
}

FolderPath ImageAttachment::folder(const FolderPath& noteFolder) { return noteFolder.appending(folderName()); }

QString ImageAttachment::filename(const QUuid& uuid, QStringView extension)
{
    // QUuid writes lower-case digits and, by default, braces, so both are changed here. The dot is
    // added even for an empty extension.
    QString name = uuid.toString(QUuid::WithoutBraces).toUpper();
    name += u'.';
    name += extension;
    return name;
}

QString ImageAttachment::filename(QStringView extension) { return filename(QUuid::createUuid(), extension); }

QString ImageAttachment::linkPath(QStringView filename)
{
    // The name goes in without percent-encoding, so it must hold nothing that has a meaning in an
    // address.
    QString path = folderName() + u'/';
    path += filename;
    return path;
}

bool ImageAttachment::isImage(const QUrl& url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    return NoteFile::imageExtensions().contains(text::lowercased(text::pathExtension(name)));
}

Expected<void, WriteFailure> ImageAttachment::checkBytes(std::int64_t byteCount)
{
    if (byteCount > maxImageBytes)
        return Unexpected{WriteFailure::tooLarge};
    return {};
}

Expected<void, WriteFailure> ImageAttachment::checkPixels(std::int64_t width, std::int64_t height)
{
    std::int64_t count = 0;
    // A product too big for 64 bits counts as too many pixels. The limit itself passes: 10,000 by
    // 10,000 is exactly 100,000,000, while 10,001 by 10,000 is refused.
    if (width > 0 && height > 0 && (__builtin_mul_overflow(width, height, &count) || count > maxImagePixels))
        return Unexpected{WriteFailure::tooManyPixels};
    return {};
}

QString ImageAttachment::markdown(QStringView alternativeText, QStringView path)
{
    QString result = QStringLiteral("![");
    result.reserve(alternativeText.size() + path.size() + 8);
    for (qsizetype i = 0; i < alternativeText.size();) {
        // Steps by grapheme, so a carriage return with its line feed becomes one space and not
        // two.
        const qsizetype next = text::nextGraphemeBoundary(alternativeText, i);
        const char16_t first = alternativeText[i].unicode();
        if (isLineBreakStart(first)) {
            result += u' ';
        } else {
            // A mark combined onto a bracket still leaves the bracket itself in the
            // text, where it would end the alternative text early.
            if (first == u'[' || first == u']' || first == u'\\')
                result += u'\\';
            result += alternativeText.sliced(i, next - i);
        }
        i = next;
    }
    result += u"](";
    result += path;
    result += u')';
    return result;
}

QString ImageAttachment::insertion(const std::vector<QString>& images, std::optional<QChar> before,
                                   std::optional<QChar> after)
{
    if (images.empty())
        return {};
    QString result;
    // A missing neighbour adds nothing. One image between the letters a and b comes out with a
    // line feed on both sides.
    if (before && !isLineEnd(*before))
        result += u'\n';
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (i > 0)
            result += u'\n';
        result += images[i];
    }
    if (after && !isLineEnd(*after))
        result += u'\n';
    return result;
}

QString ImageAttachment::name(const std::optional<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

const std::array<PastedImageFormat, 5>& PastedImageFormats::allCases()
{
    // fromPasteboard takes the first match in this order, so PNG wins when the pasteboard offers
    // TIFF as well.
    static const std::array<PastedImageFormat, 5> cases{PastedImageFormat::png, PastedImageFormat::jpeg,
                                                        PastedImageFormat::heic, PastedImageFormat::gif,
                                                        PastedImageFormat::tiff};
    return cases;
}

QString PastedImageFormats::pasteboardType(PastedImageFormat format)
{
    switch (format) {
    case PastedImageFormat::png:
        return QStringLiteral("public.png");
    case PastedImageFormat::jpeg:
        return QStringLiteral("public.jpeg");
    case PastedImageFormat::heic:
        return QStringLiteral("public.heic");
    case PastedImageFormat::gif:
        return QStringLiteral("com.compuserve.gif");
    case PastedImageFormat::tiff:
        return QStringLiteral("public.tiff");
    }
    return {};
}

QString PastedImageFormats::fileExtension(PastedImageFormat format)
{
    switch (format) {
    case PastedImageFormat::png:
    // TIFF shares the PNG extension because needsPNG asks for its conversion; the two must change
    // together.
    case PastedImageFormat::tiff:
        return QStringLiteral("png");
    case PastedImageFormat::jpeg:
        return QStringLiteral("jpg");
    case PastedImageFormat::heic:
        return QStringLiteral("heic");
    case PastedImageFormat::gif:
        return QStringLiteral("gif");
    }
    return {};
}

bool PastedImageFormats::needsPNG(PastedImageFormat format) { return format == PastedImageFormat::tiff; }

const QString& ImagePaste::plainTextType()
{
    static const QString type = QStringLiteral("public.utf8-plain-text");
    return type;
}

ImagePaste ImagePaste::fromPasteboard(const std::vector<QUrl>& fileUrls, const QStringList& types)
{
    // Once there is a file address, the types are not consulted. A mix of a.png and b.txt gives a
    // files paste holding a.png alone.
    if (!fileUrls.empty()) {
        std::vector<QUrl> images;
        for (const QUrl& url : fileUrls)
            if (ImageAttachment::isImage(url))
                images.push_back(url);
        return images.empty() ? text() : files(std::move(images));
    }
    if (types.contains(plainTextType()))
        return text();
    for (PastedImageFormat format : PastedImageFormats::allCases())
        if (types.contains(PastedImageFormats::pasteboardType(format)))
            return image(format);
    return text();
}

std::size_t ImagePaste::hash() const
{
    Hasher h;
    h.add(static_cast<std::size_t>(kind_));
    // The format counts for image pastes alone, as in operator==, so equal pastes hash alike.
    if (kind_ == Kind::image)
        h.add(static_cast<std::size_t>(format_));
    for (const QUrl& url : urls_)
        h.add(qHash(url));
    return h.result();
}

bool operator==(const ImagePaste& a, const ImagePaste& b)
{
    if (a.kind_ != b.kind_)
        return false;
    return a.kind_ == ImagePaste::Kind::image ? a.format_ == b.format_ : a.urls_ == b.urls_;
}

}  // namespace pennwick

/*
 * Turns image addresses in notes into files of the project, and computes the sizes at which
 * pictures are decoded and shown. An address goes through relativePath, which refuses other
 * schemes and hosts and decodes the escapes, and then through resolve, which walks the path from
 * the note's folder. imageFile takes the same route with extra checks on names. The ImageDecoding
 * functions are plain arithmetic and share no state.
 */
#include "core/markdown/ImageReference.h"

#include "core/text/Utf8.h"
#include "core/project-model/NoteFile.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pennwick {
namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The address's path with every escape decoded as UTF-8 bytes. None when the bytes are
// not UTF-8, or when they hold a NUL, which no file name on disk can carry.
std::optional<QString> decodedPath(const QUrl& address)
{
    const QString encoded = address.path(QUrl::FullyEncoded);
    const QStringView view(encoded);
    QByteArray bytes;
    bytes.reserve(encoded.size());
    qsizetype literal = 0;  // start of the run of characters not yet copied
    for (qsizetype i = 0; i + 2 < view.size(); ++i) {
        if (view[i] != u'%')
            continue;
        const int high = hexValue(view[i + 1]);
        const int low = high >= 0 ? hexValue(view[i + 2]) : -1;
        if (low < 0)
            continue;
        // Text before the escape goes in first to keep the order. For a%20b that is a, then the
        // byte 2 * 16 + 0 = 32, and the append after the loop adds b.
        bytes.append(utf8::encode(view.sliced(literal, i - literal)));
        bytes.append(static_cast<char>(high * 16 + low));
        // Moves past the whole escape, so %2541 becomes %41 and is not decoded again.
        i += 2;
        literal = i + 1;
    }
    bytes.append(utf8::encode(view.sliced(literal)));
    if (bytes.contains('\0'))
        return std::nullopt;
    return utf8::decode(bytes);
}

QStringList parts(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

std::optional<ImageFile> resolve(const QString& path, const FolderPath& folder)
{
    // Tested on the whole path, as parts drops the empty pieces that a leading or trailing slash
    // would leave.
    if (path.isEmpty() || path.startsWith(u'/') || path.endsWith(u'/'))
        return std::nullopt;
    QStringList components = folder.components;
    const QStringList steps = parts(path);
    for (const QString& step : steps) {
        if (step == u".")
            continue;
        if (step == u"..") {
            // From folder a/b, ../c.png gives a/c.png, but a third step up finds no component left
            // and is refused, even if later parts would lead back.
            if (components.isEmpty())
                return std::nullopt;
            components.removeLast();
            continue;
        }
        components.append(step);
    }
    // Without the test on the last step, a path such as c/.. would take the name of a folder for a
    // file name.
    if (components.isEmpty() || steps.isEmpty() || steps.last() == u"." || steps.last() == u"..")
        return std::nullopt;
    QString filename = components.takeLast();
    return ImageFile(FolderPath(std::move(components)), std::move(filename));
}

std::optional<QString> relativePath(const QUrl& address)
{
    // The authority is tested apart from the scheme because //host/a.png has no scheme yet points
    // at another host.
    if (!address.isValid() || !address.scheme().isEmpty() || !address.authority().isEmpty())
        return std::nullopt;
    return decodedPath(address);
}

}  // namespace

std::size_t MarkdownImage::hash() const
{
    Hasher h;
    h.addText(alt);
    h.add(file ? file->hash() : 0);
    return h.result();
}

bool operator==(const MarkdownImage& a, const MarkdownImage& b)
{
    return text::equal(a.alt, b.alt) && a.file == b.file;
}

std::optional<ImageFile> ImageAddress::file(const QUrl& address, const FolderPath& folder)
{
    const std::optional<QString> path = relativePath(address);
    if (!path)
        return std::nullopt;
    return resolve(*path, folder);
}

std::optional<ImageFile> ImageAddress::imageFile(const QUrl& address, const FolderPath& folder)
{
    const std::optional<QString> path = relativePath(address);
    if (!path)
        return std::nullopt;
    // Looks at the path as written, since resolve drops steps: .b/../a.png is refused although it
    // would end at a.png.
    for (const QString& part : parts(*path))
        if (part.startsWith(u'.') && part != u"." && part != u"..")
            return std::nullopt;
    std::optional<ImageFile> file = resolve(*path, folder);
    if (!file || file->filename.startsWith(u'.'))
        return std::nullopt;
    if (!NoteFile::imageExtensions().contains(text::lowercased(text::pathExtension(file->filename))))
        return std::nullopt;
    return file;
}

std::int64_t ImageDecoding::pixelWidth(double shownWidth, double backingScale)
{
    const double scale = backingScale < 1 ? 1 : backingScale;
    const double wanted = std::ceil(shownWidth * scale);
    // Compared as a float first, so a huge or odd width never overflows the integer.
    if (!(wanted <= static_cast<double>(maxSide)))
        return wanted > 0 ? maxSide : widthStep;
    const std::int64_t c = std::max<std::int64_t>(static_cast<std::int64_t>(wanted), 1);
    // Rounds up: 513 gives (513 + 511) / 512 * 512 = 1024, while 512 stays. maxSide is itself a
    // multiple of widthStep, so the result cannot pass it.
    return (c + widthStep - 1) / widthStep * widthStep;
}

ImageDecoding::PointSize ImageDecoding::fittedSize(std::int64_t w, std::int64_t h, double available)
{
    if (w < 1 || h < 1 || !(available > 0))
        return {};
    const double width = std::min(available, static_cast<double>(w));
    return {width, width * static_cast<double>(h) / static_cast<double>(w)};
}

ImageDecoding::PointSize ImageDecoding::shownSize(std::int64_t w, std::int64_t h, double available, double maximumHeight)
{
    PointSize size = fittedSize(w, h, available);
    // The width shrinks in proportion: 300 by 600 under a limit of 200 becomes 100 by 200.
    if (maximumHeight > 0 && size.height > maximumHeight)
        size = {maximumHeight * size.width / size.height, maximumHeight};
    return size;
}

std::int64_t ImageDecoding::thumbnailPixels(std::int64_t wanted, std::int64_t w, std::int64_t h)
{
    std::int64_t side;
    if (w < 1 || h < 1) {
        side = wanted;
    } else {
        const std::int64_t shown = std::min(w, wanted);
        if (shown >= maxSide) {
            side = maxSide;
        } else if (h <= w) {
            side = shown;
        } else {
            // ceil(h * shown / w) in integers: a float ratio would round 7/3 * 3 up to 8.
            __extension__ using Wide = __int128;
            const Wide product = static_cast<Wide>(h) * shown;
            // With w 1000, h 3000 and 200 shown this is (600,000 + 999) / 1000 = 600.
            const Wide ceiling = (product + w - 1) / w;
            side = ceiling > maxSide ? maxSide : static_cast<std::int64_t>(ceiling);
        }
    }
    return std::clamp<std::int64_t>(side, 1, maxSide);
}

ImageDecoding::PixelSize ImageDecoding::orientedSize(std::int64_t w, std::int64_t h, int orientation)
{
    if (orientation >= 5 && orientation <= 8)
        return {h, w};
    return {w, h};
}

bool ImageDecoding::allowsSize(std::int64_t w, std::int64_t h)
{
    std::int64_t count = 0;
    // Unlike ImageAttachment::checkPixels, this refuses sides of 0 or less; a product that
    // overflows is refused as well.
    return w > 0 && h > 0 && !__builtin_mul_overflow(w, h, &count) && count <= maxPixelCount;
}

}  // namespace pennwick

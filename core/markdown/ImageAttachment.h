#pragma once

#include "core/project-model/NoteFile.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"
#include "core/text/Hashing.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pennwick {

struct FolderPath;

// Pictures pasted or dropped into a note: where they are stored, under which names,
// within which limits, and the Markdown that points at them.
namespace ImageAttachment {

inline constexpr std::int64_t maxImageBytes = 52'428'800;
inline constexpr std::int64_t maxImagePixels = 100'000'000;

const QString& folderName();  // "Attachments"

// The note folder followed by "Attachments".
FolderPath folder(const FolderPath& noteFolder);
// The UUID in upper case, ".", the extension unchanged.
QString filename(const QUuid& uuid, QStringView extension);
QString filename(QStringView extension);  // with a new random UUID
// The path written into the note, relative to the note's folder.
QString linkPath(QStringView filename);

bool isImage(const QUrl& url);

Expected<void, WriteFailure> checkBytes(std::int64_t byteCount);
// Sides of 0 or less pass: their size is not known.
Expected<void, WriteFailure> checkPixels(std::int64_t width, std::int64_t height);

// "![alt](path)" with the alternative text escaped to stay on one line inside the brackets.
QString markdown(QStringView alternativeText, QStringView path);
// The images one to a line, with a line end added before or after only where the
// neighbouring unit is not already a line end.
QString insertion(const std::vector<QString>& images, std::optional<QChar> before, std::optional<QChar> after);
// The text when present and not empty, else the fallback.
QString name(const std::optional<QString>& text, const QString& fallback);

}  // namespace ImageAttachment

// The formats of picture data the editor accepts from the pasteboard, in order of preference.
enum class PastedImageFormat { png, jpeg, heic, gif, tiff };

namespace PastedImageFormats {
const std::array<PastedImageFormat, 5>& allCases();
QString pasteboardType(PastedImageFormat format);
QString fileExtension(PastedImageFormat format);
bool needsPNG(PastedImageFormat format);  // TIFF data is stored as PNG
}  // namespace PastedImageFormats

// What a paste brings: picture files, picture data, or ordinary text.
class ImagePaste {
public:
    enum class Kind { files, image, text };

    static ImagePaste files(std::vector<QUrl> urls) { return ImagePaste(Kind::files, std::move(urls), {}); }
    static ImagePaste image(PastedImageFormat format) { return ImagePaste(Kind::image, {}, format); }
    static ImagePaste text() { return ImagePaste(Kind::text, {}, {}); }

    // Picture files win over everything (other files alone make an ordinary paste);
    // then plain text wins over picture data.
    static ImagePaste fromPasteboard(const std::vector<QUrl>& fileUrls, const QStringList& types);

    static const QString& plainTextType();  // "public.utf8-plain-text"

    Kind kind() const { return kind_; }
    const std::vector<QUrl>& urls() const { return urls_; }  // empty unless files
    PastedImageFormat format() const { return format_; }      // meaningful for image only

    std::size_t hash() const;
    friend bool operator==(const ImagePaste& a, const ImagePaste& b);

private:
    ImagePaste(Kind k, std::vector<QUrl> urls, PastedImageFormat f) : kind_(k), urls_(std::move(urls)), format_(f) {}
    Kind kind_;
    std::vector<QUrl> urls_;
    PastedImageFormat format_;
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::ImagePaste);

#pragma once

#include "app/models/browsing/FontRoles.h"
#include "app/views/note-view/EditorColours.h"
#include "app/views/note-view/NoteInsets.h"
#include "core/markdown/ReadingPiece.h"
#include "core/markdown/ReadingSpacing.h"
#include "core/preferences/PreferenceValues.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class QTextTable;

namespace pennwick {

struct MarkdownImage;
struct Reading;

// The reader's measures, in points; one point is one device-independent pixel here.
namespace ReaderMetrics {
inline constexpr double margin = NoteInsets::side;  // around the whole column
inline constexpr double topMargin = NoteInsets::top;  // above its first line
inline constexpr double boxPadding = ReadingSpacing::boxPadding;
inline constexpr double boxRadius = 8;
inline constexpr double codeGap = 8;        // between a code box's header row and its code
inline constexpr double columnGap = 16;     // between table and property columns
inline constexpr double rowGap = 8;         // between table and property rows
inline constexpr double pendingPictureHeight = 44;
inline constexpr double placeholderHeight = 44;
inline constexpr double symbolGap = 8;
}  // namespace ReaderMetrics

struct ReaderStyle {
    TextSize size = TextSize::medium;
    NoteFont face = NoteFont::system;
    EditorColours colours;
};

// How the reader draws what the document itself cannot: quote bars, list markers and task
// boxes, the boxes behind code, placeholders and properties, and the code's header row.
struct ReaderMark {
    enum class Kind { text, code, table, picture, properties, rule };

    Kind kind = Kind::text;
    ReadingPiece::ID id;
    int firstBlock = 0;  // the document's block numbers the piece covers
    int lastBlock = 0;
    QTextTable* propertiesTable = nullptr;  // a properties piece's names and values
    bool tableHeader = false;     // a table piece that starts with its header row
    double tableWidth = 0;        // a table's columns and the gaps between them
    double spaceAbove = 0;
    double indent = 0;   // where the piece's own content starts, after quotes and list
    std::int64_t quoteLevel = 0;
    std::optional<ListPlace> list;
    std::optional<QString> language;  // a code block's
    QString plain;                    // a code block's characters, a task's label
    std::shared_ptr<const MarkdownImage> image;  // a picture piece's, shared with its block
};

struct ComposedReading {
    std::unique_ptr<QTextDocument> document;
    std::vector<ReaderMark> marks;
    std::int64_t tasks = 0;
    // For a part of a note read in parts: the units of the note read up to its end.
    std::optional<qsizetype> reach;
    bool isEmpty = true;

    ComposedReading();
    ComposedReading(ComposedReading&&) noexcept;
    ComposedReading& operator=(ComposedReading&&) noexcept;
    ~ComposedReading();
};

namespace ReaderComposer {

// The fonts of a role at the reader's size and face.
QFont font(const ReaderStyle& style, FontRole role);
QFont headingFont(const ReaderStyle& style, int level);
// The height of a code box's header row.
double codeHeaderHeight(const ReaderStyle& style);
// The marker of a list item that is not a task: "•", "3." or nothing.
QString markerText(const ListPlace& place);

// The document the reader shows, of the reading's first `pieces` pieces (all by default);
// safe off the GUI thread (the document then belongs to the composing thread until it is
// moved).
ComposedReading compose(const Reading& reading, const ReaderStyle& style,
                        std::size_t pieces = std::numeric_limits<std::size_t>::max());
// The document of pieces [`from`, `to`) of the reading alone, one of several that show a
// long note down one column. Below the column's start its first piece keeps only the space
// above it, not the column's margin; the margin below is the column's, for the caller to
// drop from all but the last. Safe off the GUI thread as `compose` is.
ComposedReading composeRun(const Reading& reading, const ReaderStyle& style, std::size_t from, std::size_t to);

// The block where a picture stands, made to show it at `size` under `name` (a resource the
// caller added), or the quiet placeholder row for a picture that is missing.
void showPicture(QTextDocument& document, const ReaderMark& mark, const QString& name, QSizeF size);
void showPicturePlaceholder(QTextDocument& document, const ReaderMark& mark, const ReaderStyle& style,
                            const QString& label);

}  // namespace ReaderComposer

}  // namespace pennwick

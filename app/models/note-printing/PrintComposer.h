#pragma once

#include "app/models/browsing/StyleColours.h"
#include "core/markdown/MarkdownBlock.h"

#include <QColor>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>
#include <vector>

namespace pennwick {

struct MarkdownImage;
struct PrintedNote;

// Lays a printed note out as a text document one page wide, in points: the title over a
// thin rule, headings and paragraphs, lists with their markers, quotes in continuous
// bordered boxes, code in filled boxes, tables, the properties and pictures fitted to the
// page. Fixed colours and the medium text size, whatever the screen shows.
class PrintComposer {
public:
    static std::unique_ptr<QTextDocument> compose(const PrintedNote& note, double pageWidth, double pageHeight);

    struct Colors {
        static QColor text();       // paper's text ink
        static QColor secondary();  // paper's secondary ink
        static QColor rule();       // grey, white 0.7
        static QColor fill();       // grey, white 0.94
    };

private:
    PrintComposer(const PrintedNote& note, double pageWidth, double pageHeight, QTextDocument& document);
    void appendTitle();
    void appendBlock(const MarkdownBlock& block);
    QTextBlockFormat paragraphStyle(const MarkdownBlock& block, double* spacingBefore);
    void syncQuotes(std::int64_t level);
    void closeQuotes();
    // Where the next paragraph goes: a fresh block after the last frame or paragraph.
    void startParagraph(const QTextBlockFormat& format);
    // Moves the cursor under `box`, where the next block starts.
    void continueAfter(QTextTable* box);
    // The runs in `font` and `color`, each in its style's look over the block's own (a
    // heading's).
    void appendInline(const AttributedText& text, const QFont& font, const QColor& color, const StyleLook& block = {});
    void appendMarker(const MarkdownBlock& block);
    void appendCode(const MarkdownBlock& block, double spacingBefore);
    void appendRule(double spacingBefore);
    void appendTable(const MarkdownTable& table, double spacingBefore);
    void appendProperties(const std::vector<NoteProperty>& properties, double spacingBefore);
    void appendPicture(const MarkdownBlock& block, const MarkdownImage& image);
    QTextCursor boxAt(QTextCursor& at, const QTextFrameFormat& frame, double spacingBefore, const QColor& fill,
                      double padding, double leftBorder, double bottomBorder);

    const PrintedNote& note_;
    double pageWidth_;
    double pageHeight_;
    QTextDocument& document_;
    QTextCursor cursor_;
    QFont body_;
    QFont code_;
    StyleColours colours_ = StyleColours::paper();
    bool first_ = true;
    // The box the cursor's block follows, while nothing has been written after it.
    QTextTable* above_ = nullptr;
    // The cell of each open quote level, outermost first; paragraphs of that level go in.
    std::vector<QTextCursor> quotes_;
    int pictures_ = 0;
};

}  // namespace pennwick

#pragma once

// A reading column of a note read in two parts, for the tests of what the column gives as
// one text.

#include "app/views/note-reader/tests/PartsHere.h"
#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReadingParts.h"
#include "core/project-model/Paths.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace pennwick::columntest {

// Paragraphs that wrap in a narrow column, each ending with a word of its own, in a note
// long enough to be read in two parts.
inline QString twoPartNote()
{
    QString text;
    for (int i = 0; text.size() < 2 * ReadingParts::firstScreensUnits; ++i)
        text += QStringLiteral("Paragraph %1 has a **strong** word and enough others after it to wrap in a "
                               "narrow column, and it ends with closing%1\n\n")
                    .arg(i);
    return text;
}

// The document's text, one character for each position, as the column's reads.
inline QString plainText(const QTextDocument& document)
{
    QTextCursor all(document.begin());
    all.select(QTextCursor::Document);
    return all.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// A column of the note's two parts, shown.
struct TwoParts {
    bool started = (pennwick::testing::application<QApplication>(), true);
    QString text = twoPartNote();
    std::vector<qsizetype> starts = ReadingParts::starts(text, 1);
    ReaderColumn view;

    TwoParts()
    {
        view.resize(400, 300);
        view.setReaderStyle(readertest::plainStyle());
        view.show();
        pennwick::testing::settle();
    }
    ComposedReading part(std::size_t k) const
    {
        return readertest::partHere(view, text, starts, k);
    }
    void place()
    {
        const std::uint64_t started = view.start(starts.size());
        for (std::size_t k = 0; k < starts.size(); ++k)
            view.addPart(started, k, part(k));
    }
    QAccessibleInterface* spoken() { return QAccessible::queryAccessibleInterface(&view); }
    QAccessibleTextInterface* spokenText() { return spoken()->textInterface(); }
    // The offset of the break between the two parts.
    int seam() const { return view.part(0).document->characterCount() - 1; }
    // The note as one document laid out at the column's width.
    std::unique_ptr<QTextDocument> whole() const
    {
        const ReaderStyle style = readertest::plainStyle();
        ComposedReading one =
            ReaderComposer::compose(Reading::make(text, FolderPath{}, nullptr, style.size, style.face), style);
        LaidOutAway::layOut(*one.document, view.documentWidth());
        return std::move(one.document);
    }
};

}  // namespace pennwick::columntest

#pragma once

// A reading column of two parts of one note, shown offscreen with the focus, beside the same
// note's one document laid out at the same width, to hold the column's moves against.

#include "app/views/note-reader/tests/ColumnStyle.h"
#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/Reading.h"
#include "core/project-model/Paths.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

namespace pennwick::columntest {

// `chapters` chapters, each a heading, a paragraph that wraps with a link in it, and a list.
inline QString chapters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("# Chapter %1\n\nA paragraph long enough to wrap in a narrow column, with **strong** "
                               "words and [the site](https://example.org/%1) in it, number %1.\n\n- one\n- two\n\n")
                    .arg(i);
    return text;
}

// An empty column in an active window, with the focus, a line edit after it in the focus chain.
struct FocusedColumn {
    bool started = (testing::application<QApplication>(), true);
    QWidget window;
    ReaderColumn* view = new ReaderColumn;
    QLineEdit* after = new QLineEdit;

    FocusedColumn()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(after);
        window.resize(420, 340);
        window.show();
        window.activateWindow();
        testing::waitUntil([&] { return QApplication::activeWindow() == &window; }, 2000);
        view->setFocus();
        testing::settle();
        view->setReaderStyle(readertest::plainStyle());
    }
};

// The column in that window holding the note in two parts.
struct KeyedParts : FocusedColumn {
    Reading reading;
    ComposedReading whole;

    explicit KeyedParts(const QString& text = chapters(8))
        : reading(Reading::make(text, FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face))
    {
        // The width of a column of two parts, its scroll bar beside them.
        const double width = view->documentWidth(2);
        const std::uint64_t begun = view->start(2);
        const std::size_t pieces = reading.pieces.size();
        for (std::size_t k = 0; k < 2; ++k) {
            ComposedReading run = ReaderComposer::composeRun(reading, readertest::plainStyle(), pieces * k / 2, pieces * (k + 1) / 2);
            LaidOutAway::layOut(*run.document, width);
            view->addPart(begun, k, std::move(run));
        }
        whole = ReaderComposer::compose(reading, readertest::plainStyle());
        LaidOutAway::layOut(*whole.document, width);
    }

    int end(std::size_t part) const { return view->part(part).document->characterCount() - 1; }
    // Where a place of the column is in the note's one document, and the other way.
    int wholePosition(ReaderColumn::Place place) const
    {
        return place.part == 0 ? place.position : view->part(0).document->characterCount() + place.position;
    }
    ReaderColumn::Place place(int wholePosition) const
    {
        const int first = view->part(0).document->characterCount();
        return wholePosition < first ? ReaderColumn::Place{0, wholePosition}
                                     : ReaderColumn::Place{1, wholePosition - first};
    }
    QString wholeText(int from, int to) const
    {
        QTextCursor cursor(whole.document.get());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        return cursor.selection().toPlainText();
    }

    // Where `place` shows in the viewport: the middle of its line, at its x.
    QPointF shown(ReaderColumn::Place place) const
    {
        const QTextDocument& document = *view->part(place.part).document;
        const QTextBlock block = document.findBlock(place.position);
        const int inBlock = place.position - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(inBlock);
        const QPointF inPart = document.documentLayout()->blockBoundingRect(block).topLeft() +
                               QPointF(line.cursorToX(inBlock), line.y() + line.height() / 2);
        return view->toViewport(inPart + QPointF(0, view->partTop(place.part)));
    }
    // Scrolls so that `place` shows some way down the viewport.
    void scrollTo(ReaderColumn::Place place)
    {
        const QTextBlock block = view->part(place.part).document->findBlock(place.position);
        const double y = view->partTop(place.part) +
                         view->part(place.part).document->documentLayout()->blockBoundingRect(block).top();
        view->verticalScrollBar()->setValue(int(y) - 80);
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void click(QPointF at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    void doubleClick(QPointF at)
    {
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
};

}  // namespace pennwick::columntest

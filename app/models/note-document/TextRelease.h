#pragma once

#include <QTextDocument>

#include <chrono>
#include <memory>

class QAbstractTextDocumentLayout;

namespace pennwick {

// Lets go of text documents a slice at a time on the window's thread. Freeing a long note
// that was laid out frees every line's text layout, over a second for a big one: done at
// once, the window freezes as the user switches to the next note. A document handed here
// says nothing to anyone from then on; its blocks are taken off from the end a few
// milliseconds per turn of the event loop, and the document goes once it is short. Qt's
// text objects and the font engines they hold stay on the thread they belong to.
//
// Every document still waiting is freed at once as the application object goes.
class TextRelease {
public:
    // Takes `text` and frees it over the next turns (at once when there is no event loop to
    // do it on). Its layout, if it has one, must lay nothing out: see markQuiet().
    static void release(std::unique_ptr<QTextDocument> text);
    // Says that `layout` lays nothing out and ignores the text's changes, so that a document
    // with it can be taken apart a slice at a time; a document with any other layout is
    // freed in one go, as before.
    static void markQuiet(QAbstractTextDocumentLayout* layout);
    static bool isQuiet(const QAbstractTextDocumentLayout* layout);

    // Documents handed over and not freed yet.
    static int pending();
    // Frees every waiting document now.
    static void finishAll();
    // How long one turn of the event loop may spend freeing (zero: one slice a turn); gives
    // the budget before.
    static std::chrono::microseconds setTurnBudget(std::chrono::microseconds budget);
};

}  // namespace pennwick

/*
 * Gives the note tests a project folder on disk and short ways to open, edit and inspect notes in
 * it. Paths given as text become locations below root, and an open runs to its end before the
 * helper returns. Edits go through a cursor on the text document, so the note has to learn of them
 * as it would from an editor. SetUp must run before a note is made, since it creates the
 * application first.
 */
#pragma once

#include "app/models/note-document/NoteDocument.h"
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"
#include "testing/AwaitTask.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <qcoro/qcorotask.h>

#include <QGuiApplication>

#include <optional>
#include <QTextCursor>

namespace pennwick::testing {

class NoteFixture : public FolderFixture {
protected:
    void SetUp() override
    {
        // The text document needs a GUI application (fonts); offscreen is enough.
        application<QGuiApplication>();
        FolderFixture::SetUp();
    }

    NoteLocation location(const QString& name) const
    {
        // Splits on slashes, so "sub/n.md" becomes the components "sub" and "n.md".
        return NoteLocation{root, RootedPath(name.split(u'/'))};
    }
    QUrl url(const QByteArray& name) const { return QUrl::fromLocalFile(QFile::decodeName(inProject(name))); }

    std::unique_ptr<NoteDocument> open(const QString& name)
    {
        auto opened = awaitTask(NoteDocument::open(location(name)));
        if (!opened) {
            // Records the failure without ending the test, so callers must check for null before
            // using the result.
            ADD_FAILURE() << "could not open " << name.toStdString();
            return nullptr;
        }
        return std::move(*opened);
    }

    // As the editor sends typing: straight into the text document.
    static void type(NoteDocument& document, int position, const QString& text)
    {
        QTextCursor cursor(document.textDocument());
        cursor.setPosition(position);
        cursor.insertText(text);
    }
    static void erase(NoteDocument& document, int position, int length)
    {
        QTextCursor cursor(document.textDocument());
        cursor.setPosition(position);
        // Keeping the anchor turns the move into a selection: position 7 with length 1 selects
        // from 7 to 8.
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // The document's own text must always be the text document's.
    static void expectInStep(const NoteDocument& document)
    {
        QString raw = document.textDocument()->toRawText();
        // Qt's raw text separates blocks with U+2029 where the note's text has \n; without this
        // swap a note of two lines would never match.
        raw.replace(QChar(u'\u2029'), u'\n');
        EXPECT_EQ(raw, document.text());
    }

    QStringList leftovers(const QString& folder = {}) const
    {
        QStringList out;
        const auto listed = root->names(folder.isEmpty() ? RootedPath() : RootedPath(folder.split(u'/')));
        for (const QString& name : listed->names) {
            if (RootedFolder::isSaveLeftoverName(name.toUtf8()))
                out.append(name);
        }
        return out;
    }
};

}  // namespace pennwick::testing

#pragma once

#include "app/models/commands/CommandRegistry.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/EditorLink.h"
#include "app/views/note-editor/FindBar.h"
#include "app/views/note-editor/NoteEditor.h"
#include "app/views/note-view/LiveEditor.h"
#include "app/views/note-view/NoteImages.h"
#include "app/models/note-document/tests/NoteTestSupport.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "platform/rooted-fs/RootedFolder.h"
#include "testing/ProjectPaths.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace pennwick::editortest {

// A note file "n.md" in a folder of its own, which another program may write meanwhile.
struct NoteOnDisk {
    QTemporaryDir dir;

    void write(const QByteArray& bytes) const
    {
        QFile file(dir.filePath(QStringLiteral("n.md")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    // Opened as the window opens notes; none when it cannot be.
    std::unique_ptr<NoteDocument> open() const
    {
        auto root = RootedFolder::open(dir.path());
        if (!root)
            return nullptr;
        auto opened = testing::awaitTask(NoteDocument::open(NoteLocation{*root, RootedPath({QStringLiteral("n.md")})}));
        return opened ? std::move(*opened) : nullptr;
    }
};

// One note open in an editor on screen (offscreen), with the text view focused; the
// window's command keys reach it as they do in the program's window.
struct Harness {
    std::unique_ptr<NoteDocument> document;
    EditorLink link{[this] { return editor.get(); }};
    std::unique_ptr<CommandRegistry> commands;
    std::unique_ptr<NoteEditor> editor;

    explicit Harness(const QString& text, EditorInputs inputs = {}, std::optional<EditorProject> project = {},
                     QSize size = {640, 480})
        : Harness(((void)pennwick::testing::application<QApplication>(), NoteDocument::fromText(text)), std::move(inputs), std::move(project), size)
    {
    }
    // A document opened from a file.
    explicit Harness(std::unique_ptr<NoteDocument> opened, EditorInputs inputs = {},
                     std::optional<EditorProject> project = {}, QSize size = {640, 480})
    {
        pennwick::testing::application<QApplication>();
        document = std::move(opened);
        if (!inputs.note)
            inputs.note = testpaths::note("Notes/Today.md");
        commands = std::make_unique<CommandRegistry>();
        editor = std::make_unique<NoteEditor>(document.get(), std::move(inputs), std::move(project));
        for (QAction* item : commands->actions())
            editor->addAction(item);
        editor->resize(size);
        editor->show();
        view().setFocus();
        QApplication::setActiveWindow(editor.get());
        settle();
        commands->refresh();
    }

    NoteTextView& view() const { return *editor->textView(); }
    QString text() const { return document->text(); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void select(qsizetype location, qsizetype length = 0) { view().select({location, length}); }
    // The caret just after the first occurrence of `marker`.
    void caretAfter(const QString& marker) { select(text().indexOf(marker) + marker.size()); }
    text::TextRange selection() const
    {
        const QTextCursor c = view().textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view(), key, modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(&view(), text); }
    void click(QPoint viewportPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view().viewport(), Qt::LeftButton, modifiers, viewportPoint);
    }
    // Where a document point shows in the viewport.
    QPoint onScreen(QPointF documentPoint) const
    {
        return (documentPoint - QPointF(view().horizontalScrollBar()->value(), view().verticalScrollBar()->value()))
            .toPoint();
    }
};

}  // namespace pennwick::editortest

#include "app/models/note-document/NoteDocument.h"
#include "app/models/note-document/TextRelease.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>

#include <chrono>
#include <memory>

using namespace pennwick;

namespace textReleaseTest {

constexpr int lines = 3000;

// A note of `lines` lines behind a quiet layout, each line laid out as a view that
// showed all of it leaves it.
std::unique_ptr<QTextDocument> readThrough()
{
    auto text = std::make_unique<QTextDocument>();
    text->setUndoRedoEnabled(false);
    QString raw;
    for (int i = 0; i < lines; ++i)
        raw += QStringLiteral("- line %1 with *emphasis* and `code`\n").arg(i);
    text->setPlainText(raw);
    NoteDocument::giveQuietLayout(text.get());
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        layout->beginLayout();
        while (layout->createLine().isValid()) {
        }
        layout->endLayout();
    }
    return text;
}

// Counts what a document and its layout tell after it was let go.
struct Told {
    int count = 0;
    void watch(QTextDocument* text)
    {
        auto tell = [this] { ++count; };
        QObject::connect(text, &QTextDocument::contentsChange, tell);
        QObject::connect(text, &QTextDocument::contentsChanged, tell);
        QObject::connect(text, &QTextDocument::blockCountChanged, tell);
        QObject::connect(text, &QTextDocument::modificationChanged, tell);
        QObject::connect(text, &QTextDocument::undoAvailable, tell);
        QObject::connect(text, &QTextDocument::cursorPositionChanged, tell);
        QObject::connect(text->documentLayout(), &QAbstractTextDocumentLayout::update, tell);
        QObject::connect(text->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, tell);
    }
};

class TextReleasing : public ::testing::Test {
protected:
    void SetUp() override
    {
        pennwick::testing::application<QGuiApplication>();
        // What earlier tests of the program let go of is no part of these.
        TextRelease::finishAll();
    }
    void TearDown() override
    {
        TextRelease::finishAll();
        TextRelease::setTurnBudget(budget_);
    }
    // Turns until nothing waits; whether `text` was seen part taken apart meanwhile.
    static bool runUntilReleased(const QPointer<QTextDocument>& text)
    {
        bool seenInPart = false;
        for (int turn = 0; turn < 10000 && TextRelease::pending() > 0; ++turn) {
            QCoreApplication::processEvents();
            if (text && text->blockCount() > 1 && text->blockCount() < lines)
                seenInPart = true;
        }
        return seenInPart;
    }

private:
    std::chrono::microseconds budget_ = TextRelease::setTurnBudget(std::chrono::microseconds(0));
};

TEST_F(TextReleasing, ALaidOutNoteIsTakenApartOverLaterTurnsSayingNothing)
{
    auto text = readThrough();
    QPointer<QTextDocument> watched(text.get());
    Told told;
    told.watch(text.get());

    TextRelease::release(std::move(text));
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->blockCount(), lines + 1);  // nothing done before the caller goes on
    EXPECT_EQ(TextRelease::pending(), 1);

    EXPECT_TRUE(runUntilReleased(watched));
    EXPECT_FALSE(watched);
    EXPECT_EQ(TextRelease::pending(), 0);
    EXPECT_EQ(told.count, 0);
}

TEST_F(TextReleasing, WhatNoSliceCanTakeApartGoesWhole)
{
    // Never laid out: nothing to free a line at a time, so it goes at once.
    auto unshown = std::make_unique<QTextDocument>(QStringLiteral("a\nb"));
    QPointer<QTextDocument> unshownWatched(unshown.get());
    TextRelease::release(std::move(unshown));
    EXPECT_FALSE(unshownWatched);

    // A layout that lays out would follow every slice: a view may still be drawing the
    // document this turn, so it goes whole on the next.
    auto shown = std::make_unique<QTextDocument>(QStringLiteral("a\nb\nc"));
    shown->documentLayout();
    QPointer<QTextDocument> shownWatched(shown.get());
    TextRelease::release(std::move(shown));
    EXPECT_TRUE(shownWatched);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownWatched);
}

TEST_F(TextReleasing, WhatStillWaitsIsFreedWhenTheApplicationEnds)
{
    auto first = readThrough();
    auto second = readThrough();
    QPointer<QTextDocument> firstWatched(first.get());
    QPointer<QTextDocument> secondWatched(second.get());
    TextRelease::release(std::move(first));
    TextRelease::release(std::move(second));
    QCoreApplication::processEvents();
    ASSERT_EQ(TextRelease::pending(), 2);

    TextRelease::finishAll();
    EXPECT_FALSE(firstWatched);
    EXPECT_FALSE(secondWatched);
    EXPECT_EQ(TextRelease::pending(), 0);
}

TEST_F(TextReleasing, AClosedNoteLetsGoOfItsTextThisWay)
{
    auto note = NoteDocument::fromText(QStringLiteral("one\ntwo\nthree"));
    QPointer<QTextDocument> watched(note->textDocument());
    note.reset();
    EXPECT_TRUE(watched);
    EXPECT_EQ(TextRelease::pending(), 1);
    runUntilReleased(watched);
    EXPECT_FALSE(watched);
}

}  // namespace textReleaseTest

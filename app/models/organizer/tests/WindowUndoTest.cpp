/*
 * Checks the window's undo list on its own, with plain QObjects as owners and lambdas as handlers.
 * Undo runs the newest handler and drops it; what a handler registers while it runs becomes the
 * redo, and what a redo registers can be undone again.
 */
#include "app/models/organizer/WindowUndo.h"
#include "testing/QtPrinters.h"
#include "testing/SignalValues.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pennwick;

TEST(WindowUndo, UndoesTheNewestActionOnceAndKeepsNoRedo)
{
    WindowUndo undo;
    QObject owner;
    QStringList ran;
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.undoName(), "");
    undo.add(&owner, "Move", [&] { ran << "move"; });
    undo.add(&owner, "Rename", [&] { ran << "rename"; });
    EXPECT_EQ(undo.undoName(), "Rename");
    undo.undo();
    EXPECT_EQ(undo.undoName(), "Move");
    undo.undo();
    // One more undo than there are actions: it must do nothing, so ran still holds two entries.
    undo.undo();
    EXPECT_EQ(ran, (QStringList{"rename", "move"}));
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

// A ticked box: each handler puts the other state back and registers the way back in turn.
struct Box {
    WindowUndo& undo;
    QObject& owner;
    bool ticked = false;
    void set(bool to)
    {
        ticked = to;
        // The opposite value is fixed when the step is added: set(true) registers set(false),
        // which in turn registers set(true).
        undo.add(&owner, "Check Task", [this, back = !to] { set(back); });
    }
};

TEST(WindowUndo, WhatAnUndoRegistersIsRedoneAndWhatARedoRegistersIsUndoneAgain)
{
    WindowUndo undo;
    QObject owner;
    Box box{undo, owner};
    box.set(true);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_FALSE(box.ticked);
    EXPECT_FALSE(undo.canUndo());
    ASSERT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_TRUE(box.ticked);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_FALSE(box.ticked);
    undo.redo();
    EXPECT_TRUE(box.ticked);
}

TEST(WindowUndo, ANewActionForgetsWhatCouldBeRedone)
{
    WindowUndo undo;
    QObject owner;
    Box box{undo, owner};
    box.set(true);
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    // Added from outside an undo, so it counts as a new action and the redo below finds nothing to
    // run.
    undo.add(&owner, "Move", [] {});
    EXPECT_FALSE(undo.canRedo());
    undo.redo();
    EXPECT_FALSE(box.ticked);
}

TEST(WindowUndo, AnOwnersActionsLeaveWithItOrOnRequest)
{
    WindowUndo undo;
    QObject keeper;
    auto leaver = std::make_unique<QObject>();
    // Each handler adds a different amount, so a wrong total would tell which one ran.
    int ran = 0;
    undo.add(&keeper, "Move", [&] { ++ran; });
    undo.add(leaver.get(), "Move to Trash", [&] { ran += 10; });
    // Destroying the owner takes its step off the list, so Move is the newest again.
    leaver.reset();
    EXPECT_EQ(undo.undoName(), "Move");
    undo.add(&keeper, "Rename", [&] { ran += 100; });
    undo.removeAll(&keeper);
    EXPECT_FALSE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(ran, 0);
}

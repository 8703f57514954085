// The reading column's context menu: its entries, and what they put on the clipboard.

#include "app/views/note-reader/tests/ColumnTesting.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::columntest;

namespace {

// Sends the event straight to the widget, `at` being in viewport coordinates, and takes the popup
// open once the handler has returned; null when none opened. The column must therefore show its
// menu without blocking: a menu that waited for a choice would keep sendEvent from returning.
QMenu* openMenu(KeyedParts& column, QPointF at, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
{
    QContextMenuEvent event(reason, at.toPoint(), column.view->viewport()->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(reason == QContextMenuEvent::Mouse ? column.view->viewport() : column.view, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Looked up by object name, so mnemonics and shortcut texts in the labels do not matter.
QAction* entry(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

TEST(ColumnMenu, TheMenuCopiesTheSelectionOrALinksAddressAndSelectsAll)
{
    KeyedParts column;
    const QTextCursor link = column.view->part(1).document->find(QStringLiteral("the site"));
    ASSERT_FALSE(link.isNull());
    // Three characters into the words, so the point falls inside the link and not on its edge.
    const ReaderColumn::Place onLink{1, link.selectionStart() + 3};
    column.scrollTo(onLink);
    // Over a link, text selected across the seam.
    column.view->select({0, column.end(0) - 10}, {1, 8});
    QMenu* menu = openMenu(column, column.shown(onLink));
    ASSERT_TRUE(menu);
    QStringList texts;
    // Only the label before the tab is kept: "&Copy\tCtrl+C" is compared as "&Copy", whatever the
    // platform's shortcut.
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text().section(u'\t', 0, 0));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Copy"), QStringLiteral("Copy &Link Location"), QStringLiteral("-"),
                                  QStringLiteral("Select All")}));
    EXPECT_TRUE(entry(menu, "edit-copy")->text().endsWith(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
    ASSERT_TRUE(entry(menu, "edit-copy")->isEnabled());
    ASSERT_TRUE(entry(menu, "link-copy")->isEnabled());
    // Triggering an action directly leaves the menu open, so both entries are tried on one menu.
    // Each replaces the clipboard, which is read before the next.
    entry(menu, "link-copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org/4"));
    entry(menu, "edit-copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), column.view->selectedText());
    // The selection crosses from the first part into the second; the break between them must be a
    // plain newline, not the U+2029 that QTextCursor gives.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(u'\n'));
    // Closed first, so that the next popup found is the new one.
    menu->close();
    // Over plain text, nothing selected: only Select All.
    column.view->select({1, 2}, {1, 2});
    menu = openMenu(column, QPointF(4, 4));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(entry(menu, "edit-copy")->isEnabled());
    EXPECT_FALSE(entry(menu, "link-copy")->isEnabled());
    ASSERT_TRUE(entry(menu, "select-all")->isEnabled());
    entry(menu, "select-all")->trigger();
    EXPECT_EQ(column.view->selection().from, (ReaderColumn::Place{}));
    EXPECT_EQ(column.view->selection().to, (ReaderColumn::Place{1, column.end(1)}));
    menu->close();
}

TEST(ColumnMenu, TheMenuKeyOpensItAtTheCaretForTheFocusedLink)
{
    KeyedParts column;
    // From the start of the second part, Tab reaches that part's first link, number 4 counted from
    // 0 down the column.
    column.view->select({1, 0}, {1, 0});
    QTest::keyClick(column.view, Qt::Key_Tab);
    ASSERT_EQ(column.view->selectedText(), QStringLiteral("the site"));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::keyClick(column.view, key, modifiers);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << key;
        // Beside the caret.
        const QPoint caret = column.view->viewport()->mapToGlobal(column.shown(column.view->caret()).toPoint());
        // Across and down added together: 12 and 7 pass, 10 and 10 do not.
        EXPECT_LT((menu->pos() - caret).manhattanLength(), 20) << key;
        ASSERT_TRUE(entry(menu, "link-copy")->isEnabled()) << key;
        entry(menu, "link-copy")->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org/4")) << key;
        // Tab selected the link's words, so Copy gives those and not the address.
        entry(menu, "edit-copy")->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the site")) << key;
        menu->close();
        // Lets the closing finish before the next key is pressed; the second round needs the link
        // still selected.
        pennwick::testing::settle();
    }
}

}  // namespace

// The Edit menu opened by its key over the note's text: its items act on the text the user
// was working in, although the menu bar holds the focus while the menu is open.
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/shell/MenuCommands.h"
#include "app/views/note-editor/NoteTextView.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

using namespace pennwick;
using namespace pennwick::journeys;
using C = MenuCommands::Command;

namespace editMenuJourney {

QStringList enabledItems(const QMenu& menu)
{
    QStringList enabled;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text().remove(u'&');
    return enabled;
}

TEST(EditMenuJourney, TheMenuOpenedByItsKeyActsOnTheSelectedText)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Trip.md")));
    ASSERT_TRUE(j.focusText());
    j.press(QKeySequence::SelectAll);
    ASSERT_TRUE(j.textView()->textCursor().hasSelection());

    QMenu* edit = j.menu(QStringLiteral("Edit"));
    ASSERT_TRUE(edit);
    j.press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(Journey::waitFor([&] { return edit->isVisible(); }));
    const QStringList enabled = enabledItems(*edit);
    for (const char* item : {"Cut", "Copy", "Delete", "Select All"})
        EXPECT_TRUE(enabled.contains(QString::fromUtf8(item))) << item << " in " << enabled.join(u", ").toStdString();
    EXPECT_FALSE(enabled.contains(QStringLiteral("Redo"))) << "nothing was undone";

    // Chosen from the open menu, Copy takes the note's text.
    QApplication::clipboard()->clear();
    j.commands().action(C::copy)->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"- [ ] passport"));
    j.press(Qt::Key_Escape);
    j.press(Qt::Key_Escape);
}

}  // namespace editMenuJourney

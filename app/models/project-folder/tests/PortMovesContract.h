/*
 * Runs a port's moves and trash operations and checks what they leave behind. A test awaits
 * relocate, trash, putBack or emptyTrash, then compares the listener's state and the stored note
 * text with the expected outcome. The seeded notes link to each other, so a relocation must also
 * carry its link rewriting through. The macros here only define test patterns; they run once a
 * suite is instantiated with a factory.
 */
#pragma once

// Moves, renames and the trash as every FolderPort performs them, as a typed test suite
// beside PortContract, over its own seed and with the same factories:
//
//     INSTANTIATE_TYPED_TEST_SUITE_P(Mine, PortMovesContract, ::testing::Types<MyPorts>);

#include "app/models/project-folder/tests/PortContract.h"
#include "core/markdown/WikiTargets.h"

#include <QFile>

namespace pennwick {

// The base class depends on Factory, so its members are reached through this-> or
// PortContract<Factory>::; a bare name such as port would not be looked up there.
template <typename Factory>
class PortMovesContract : public PortContract<Factory> {
protected:
    // Ideas/Plan.md, Work/Index.md linking to it, and Welcome.md at the root.
    PortSeed projectSeed() const override
    {
        // Index.md names the plan twice, by relative path and by wiki name, because a move may
        // change one form and leave the other. The tests compare this text whole, so a change here
        // has to be made there too.
        return PortSeed{{this->ideas(), this->work()},
                        {{FolderPath::root(), QStringLiteral("Welcome.md"), QStringLiteral("# Welcome")},
                         {this->ideas(), QStringLiteral("Plan.md"), QStringLiteral("Plan the trip.")},
                         {this->work(), QStringLiteral("Index.md"),
                          QStringLiteral("[the plan](../Ideas/Plan.md) and [[Plan]]\n")}}};
    }
    static NotePath workIndex() { return port_contract::note(PortContract<Factory>::work(), "Index.md"); }

    // The note's text, wherever the port keeps it.
    QString text(const NotePath& note) const
    {
        // A source gives either a file URL or the text itself. A file that cannot be opened yields
        // an empty string, which fails against the non-empty texts the tests expect.
        const NoteSource source = this->port->source(note);
        if (const QUrl* url = source.fileIf()) {
            QFile file(url->toLocalFile());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }
        return *source.textIf();
    }

    // The rewriting of a relocation over the notes the listener knows.
    LinkRewriting rewriting(const Relocation& relocation) const
    {
        // Taken from the listener's state when called, so it has to be built before the relocation
        // starts, while the old paths are still listed.
        std::vector<NotePath> notes;
        LinkRewriting::NoteSet set;
        for (const auto& [path, entry] : this->listener->state.notes()) {
            notes.push_back(path);
            set.insert(path);
        }
        return LinkRewriting(relocation, WikiTargets(notes, {}), set, {}, {});
    }
};

TYPED_TEST_SUITE_P(PortMovesContract);

TYPED_TEST_P(PortMovesContract, RenamingANoteRewritesTheLinksToIt)
{
    const NotePath renamed = port_contract::note(this->ideas(), "Trip.md");
    const Relocation relocation = Relocation::notes({{this->ideasPlan(), renamed}});
    ASSERT_TRUE(this->await(this->port->relocate({{ProjectItem::note(this->ideasPlan()), ProjectItem::note(renamed)}},
                                                 {{this->ideasPlan(), renamed}}, this->rewriting(relocation), {})));
    EXPECT_TRUE(this->listener->holds(renamed));
    EXPECT_FALSE(this->listener->holds(this->ideasPlan()));
    // Both link forms follow the new name: ../Ideas/Plan.md becomes ../Ideas/Trip.md, and [[Plan]]
    // becomes [[Trip]].
    EXPECT_EQ(this->text(this->workIndex()), QStringLiteral("[the plan](../Ideas/Trip.md) and [[Trip]]\n"));
    EXPECT_EQ(this->text(renamed), QStringLiteral("Plan the trip."));
}

TYPED_TEST_P(PortMovesContract, MovingAFolderRewritesTheLinksIntoIt)
{
    const FolderPath moved = port_contract::folder({"Work", "Ideas"});
    const Relocation relocation = Relocation::folder(this->ideas(), moved);
    // A folder move passes no note pairs; the notes inside are covered by the folder item and by
    // the folder relocation.
    ASSERT_TRUE(this->await(this->port->relocate({{ProjectItem::folder(this->ideas()), ProjectItem::folder(moved)}}, {},
                                                 this->rewriting(relocation), {})));
    EXPECT_TRUE(this->listener->holds(port_contract::note(moved, "Plan.md")));
    // Index.md stays in Work while Ideas moves in beside it, so the path loses its "../". The wiki
    // link goes by the note's name, which has not changed, and stays as it was.
    EXPECT_EQ(this->text(this->workIndex()), QStringLiteral("[the plan](Ideas/Plan.md) and [[Plan]]\n"));
}

TYPED_TEST_P(PortMovesContract, ATrashedFolderComesBackWithEverythingInIt)
{
    const auto trashed = this->await(this->port->trash({ProjectItem::folder(this->work())}, {}));
    ASSERT_TRUE(trashed);
    ASSERT_EQ(trashed->size(), 1u);
    EXPECT_EQ(trashed->front().location, ProjectItem::folder(ProjectTrash::destinationFolder(this->work())));
    EXPECT_FALSE(this->listener->holds(this->workIndex()));
    // The one note listed is Index.md, which went into the trash inside its folder.
    EXPECT_EQ(this->listener->trash.notes.size(), 1u);

    ASSERT_TRUE(this->await(this->port->putBack(*trashed, {})));
    EXPECT_TRUE(this->listener->holds(this->workIndex()));
    EXPECT_TRUE(this->listener->trash.notes.empty());
    EXPECT_EQ(this->text(this->workIndex()), QStringLiteral("[the plan](../Ideas/Plan.md) and [[Plan]]\n"));
}

TYPED_TEST_P(PortMovesContract, PuttingANoteBackMakesItsFolderAgain)
{
    const auto note = this->await(this->port->trash({ProjectItem::note(this->ideasPlan())}, {}));
    ASSERT_TRUE(note);
    // The emptied folder follows it; its name is taken in the trash, so it takes the next.
    const auto folder = this->await(this->port->trash({ProjectItem::folder(this->ideas())}, {}));
    ASSERT_TRUE(folder);
    // Trashing the note first already made .trash/Ideas to hold it, so the folder itself lands at
    // .trash/Ideas 2.
    EXPECT_EQ(folder->front().location, ProjectItem::folder(port_contract::folder({".trash", "Ideas 2"})));
    EXPECT_FALSE(this->listener->state.folders().contains(this->ideas()));

    // Only the note is put back, so Ideas can reappear only by being made anew for it.
    ASSERT_TRUE(this->await(this->port->putBack(*note, {})));
    EXPECT_TRUE(this->listener->holds(this->ideasPlan()));
    EXPECT_TRUE(this->listener->state.folders().contains(this->ideas()));
}

TYPED_TEST_P(PortMovesContract, EmptyingAnEmptyTrashSucceeds)
{
    ASSERT_TRUE(this->await(this->port->emptyTrash({})));
    EXPECT_TRUE(this->listener->trash.notes.empty());
    EXPECT_EQ(this->listener->state.notes().size(), 3u);
}

// Every TYPED_TEST_P above must be listed here; googletest stops with an error over a test that is
// defined but not registered.
REGISTER_TYPED_TEST_SUITE_P(PortMovesContract, RenamingANoteRewritesTheLinksToIt, MovingAFolderRewritesTheLinksIntoIt,
                            ATrashedFolderComesBackWithEverythingInIt, PuttingANoteBackMakesItsFolderAgain,
                            EmptyingAnEmptyTrashSucceeds);

}  // namespace pennwick

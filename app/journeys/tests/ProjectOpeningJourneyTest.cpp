// Opening projects of many notes one after another in the same window, as File > Open
// Folder does.
#include "app/journeys/tests/Journey.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/preferences/Preferences.h"
#include "app/views/browsing-views/NoteList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pennwick;
using namespace pennwick::journeys;

namespace projectOpeningJourney {

// `count` notes in the folder, each of a minute of its own, named after `word`.
std::vector<ProjectFile> notesOf(const QString& word, int count)
{
    std::vector<ProjectFile> files;
    for (int n = 0; n < count; ++n)
        files.push_back({QStringLiteral("%1 %2.md").arg(word).arg(n, 3, 10, QChar(u'0')),
                         QStringLiteral("# %1 %2\n\nA note among many.\n").arg(word).arg(n).toUtf8()});
    return files;
}

void write(const QString& root, const std::vector<ProjectFile>& files)
{
    for (const ProjectFile& file : files) {
        QFile out(QDir(root).filePath(file.path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
    }
}

// The paths the list shows, in its order.
std::vector<NotePath> listed(const Journey& j)
{
    std::vector<NotePath> paths;
    const NoteListRows& rows = j.list().rows();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (const NoteEntry* entry = rows.rowAt(row).entry)
            paths.push_back(entry->path);
    return paths;
}

// A project of 400 notes opened after another one: the list shows its first notes before
// it holds them all, and then every one of them in the order the sort gives, none of the
// project before among them.
TEST(ProjectOpeningJourney, AProjectOpenedAfterAnotherListsEveryNoteInTheSortsOrder)
{
    Journey j(notesOf(QStringLiteral("Apple"), 400));
    ASSERT_TRUE(Journey::waitFor([&] { return listed(j).size() == 400; }));

    QTemporaryDir other;
    write(other.path(), notesOf(QStringLiteral("Birch"), 400));
    std::vector<int> counts;
    const auto count = [&] { counts.push_back(j.list().rows().rowCount()); };
    QObject::connect(&j.list().rows(), &QAbstractItemModel::rowsInserted, count);
    QObject::connect(&j.list().rows(), &QAbstractItemModel::modelReset, count);
    j.model().chooseFolder(other.path());
    ASSERT_TRUE(Journey::waitFor([&] {
        const std::vector<NotePath> paths = listed(j);
        return j.model().library().state().phase() == LibraryState::Phase::ready() && paths.size() == 400
            && paths.front().filename.startsWith(u"Birch");
    })) << "the second project never listed";

    const auto first = std::find_if(counts.begin(), counts.end(), [](int rows) { return rows > 0; });
    ASSERT_NE(first, counts.end());
    EXPECT_LT(*first, 400) << "the first rows came only with the last";
    std::vector<NotePath> sorted;
    const Library& library = j.model().library();
    for (const NoteEntry& entry :
         library.state().notes(library.selection().folder, j.model().preferences().values().noteSort))
        sorted.push_back(entry.path);
    EXPECT_EQ(listed(j), sorted);
}

}  // namespace projectOpeningJourney

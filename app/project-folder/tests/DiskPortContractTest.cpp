#include "app/project-folder/ProjectFolder.h"
#include "app/project-folder/tests/PortMovesContract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace pennwick {
namespace {

// A project folder on disk, seeded in a temporary folder that lives as long as the test.
struct DiskPorts {
    std::shared_ptr<FolderPort> open(const PortSeed& seed)
    {
        const QString root = QDir(temporary.path()).canonicalPath();
        for (const FolderPath& f : seed.folders)
            QDir().mkpath(root + u'/' + f.description());
        for (const PortSeed::Note& n : seed.notes) {
            const QString path = root + u'/' + NotePath(n.folder, n.filename).description();
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return nullptr;
            file.write(n.text.toUtf8());
        }
        auto opened = ProjectFolder::openNow(root);
        if (!opened)
            return nullptr;
        folder = *opened;
        return folder;
    }
    ~DiskPorts()
    {
        // Nothing of this test's folder may still be watching when the next one starts.
        if (folder)
            folder->close();
        EXPECT_TRUE(testing::processEventsUntil([] { return FolderWatcher::runningCount() == 0; }));
    }

    QTemporaryDir temporary;
    std::shared_ptr<ProjectFolder> folder;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Disk, PortMovesContract, ::testing::Types<DiskPorts>);
// The folder on disk runs the whole PortContract once every write it asks for is built.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PortContract);

}  // namespace pennwick

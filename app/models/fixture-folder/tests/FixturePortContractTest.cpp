/*
 * Runs the shared port contract suites against the in-memory folder, with open() turning each seed
 * into a fixture.
 */
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/project-folder/tests/PortContract.h"
#include "app/models/project-folder/tests/PortMovesContract.h"

namespace pennwick {
namespace {

struct FixturePorts {
    std::shared_ptr<FolderPort> open(const PortSeed& seed)
    {
        std::vector<FixtureFolder::Note> notes;
        std::unordered_set<FolderPath> holding;
        for (const PortSeed::Note& n : seed.notes) {
            const NotePath path(n.folder, n.filename);
            // The constructor adds ".md" to the title itself, so the extension is taken off here.
            notes.push_back({n.folder, path.title(), n.text, 0, NoteColor::none, {}});
            for (FolderPath& f : n.folder.ancestors())
                holding.insert(std::move(f));
        }
        auto port = std::make_shared<FixtureFolder>(QStringLiteral("Contract"), notes, Instant::fromSeconds(1'700'000'000));
        // Folders that the notes already brought along are skipped. The others are created one by
        // one, so a seed must list a parent before its children and must not list the root, which
        // has no parent.
        for (const FolderPath& f : seed.folders)
            if (!holding.contains(f))
                (void)port_contract::await(port->createFolder(*f.parent(), *f.name(), {}));
        return port;
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Fixture, PortContract, ::testing::Types<FixturePorts>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fixture, PortOrganizingContract, ::testing::Types<FixturePorts>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fixture, PortMovesContract, ::testing::Types<FixturePorts>);

}  // namespace pennwick

#include "app/models/application/tests/AppModelHarness.h"
#include "app/models/note-printing/PrintedNote.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace printingTest {

const NotePath trip(FolderPath::root(), QStringLiteral("Trip.md"));
const ImageFile boat(testpaths::folder({"Attachments"}), QStringLiteral("boat.png"));
const ImageFile missing(testpaths::folder({"Attachments"}), QStringLiteral("missing.png"));

// The first note has three picture blocks over two files, boat twice and missing once. That is why
// the tests expect three blocks, two decodings and one image.
std::vector<NoteSpec> notes()
{
    return {{FolderPath::root(), QStringLiteral("Trip"),
             QStringLiteral("# Trip\n\n![boat](Attachments/boat.png)\n\nwords\n\n![again](Attachments/boat.png)\n\n"
                            "![gone](Attachments/missing.png)\n"),
             1},
            {FolderPath::root(), QStringLiteral("Other"), QStringLiteral("text"), 2}};
}

// Keeps what it was asked to print.
struct Printer final : NotePrinter {
    struct Job {
        PrintedNote note;
        Way way;
    };
    std::vector<Job> jobs;
    // The job keeps its own copy of the note, so it can be read after the call has returned.
    void print(NoteDocument&, const PrintedNote& note, Way way) override { jobs.push_back({note, way}); }
};

// Counts blocks and not files, so a picture shown twice counts twice.
std::size_t imageBlocks(const PrintedNote& note)
{
    return std::size_t(std::count_if(note.blocks.begin(), note.blocks.end(),
                                     [](const MarkdownBlock& b) { return b.kind.image() != nullptr; }));
}

TEST(Printing, EachPictureIsDecodedOnceAndCached)
{
    auto printer = std::make_shared<Printer>();
    ModelFixture f(printer);
    auto port = f.openProject(notes());
    // Set for reading mode only; the printed face below must follow it.
    f.model->preferences().setFont(NoteFont::serif, NoteMode::read);
    f.openNote(trip);

    f.model->print(AppModel::PrintWay::pdf);
    ASSERT_TRUE(waitUntil([&] { return !f.model->printing(); }));
    ASSERT_EQ(printer->jobs.size(), 1u);
    const PrintedNote& printed = printer->jobs[0].note;
    EXPECT_EQ(printer->jobs[0].way, NotePrinter::Way::pdf);
    EXPECT_EQ(printed.title, QStringLiteral("Trip"));
    EXPECT_EQ(printed.face, NoteFont::serif);
    EXPECT_EQ(imageBlocks(printed), 3u);
    EXPECT_EQ(printed.images.size(), 1u) << "the unreadable picture prints without its image";
    EXPECT_TRUE(printed.images.contains(boat));
    EXPECT_EQ(port->decoded, (std::vector{boat, missing}));
    // The cache is asked with the size that printing uses, as a picture is looked up by file and
    // size together.
    EXPECT_TRUE(f.pictures->image(boat, NotePrinting::imagePixels()));

    // Printing again decodes nothing that was decoded before.
    f.model->print(AppModel::PrintWay::printer);
    ASSERT_TRUE(waitUntil([&] { return !f.model->printing(); }));
    ASSERT_EQ(printer->jobs.size(), 2u);
    // Boat now comes from the cache. A failed decoding is not remembered, so missing is tried
    // again and the list grows from two entries to three.
    EXPECT_EQ(port->decoded, (std::vector{boat, missing, missing}));
}

TEST(Printing, ASecondCommandWhilePreparingDoesNothing)
{
    auto printer = std::make_shared<Printer>();
    ModelFixture f(printer);
    f.openProject(notes());
    f.openNote(trip);
    f.model->print(AppModel::PrintWay::printer);
    const auto first = f.model->printing();
    f.model->print(AppModel::PrintWay::pdf);
    // The running preparation is neither replaced nor followed by another: one job comes out, with
    // the first command's way.
    EXPECT_EQ(f.model->printing(), first);
    ASSERT_TRUE(waitUntil([&] { return !f.model->printing(); }));
    ASSERT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(printer->jobs[0].way, NotePrinter::Way::printer);
}

TEST(Printing, ChoosingAnotherNoteMeanwhilePrintsNothing)
{
    auto printer = std::make_shared<Printer>();
    ModelFixture f(printer);
    auto port = f.openProject(notes());
    Gate gate;
    // Stops the preparation at its first picture, which leaves time to open another note before it
    // can reach the printer.
    port->thumbnailGate = &gate;
    f.openNote(trip);
    f.model->print(AppModel::PrintWay::printer);
    ASSERT_TRUE(waitUntil([&] { return gate.isWaitedFor(); }));
    f.openNote(NotePath(FolderPath::root(), QStringLiteral("Other.md")));
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !f.model->printing(); }));
    EXPECT_TRUE(printer->jobs.empty());
}

TEST(Printing, NothingIsPreparedWithoutAnOpenNote)
{
    ModelFixture f;
    f.openProject(notes());
    f.model->print(AppModel::PrintWay::printer);
    // Checked without waiting: the command must not even start a preparation.
    EXPECT_FALSE(f.model->printing());
}

}  // namespace printingTest

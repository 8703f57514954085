/*
 * Checks packTexts, which moves the names of a batch of notes into one shared character array
 * without changing what the notes say. The tests compare packed notes with an untouched copy, look
 * at the array's layout through raw pointers, and then edit or drop single notes to show that the
 * shared storage does not leak from one into another.
 */
#include "core/project-model/PackedTexts.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// Folder, time and color are the same for each note, so the samples differ in name and preview
// alone.
NoteEntry packedNote(const QString& name, NotePreview preview)
{
    return NoteEntry(NotePath(FolderPath({u"Ideas"_qs}), name), Instant::fromSeconds(1'700'000'000), std::nullopt,
                     std::move(preview), NoteColor::none);
}

std::vector<NoteEntry> notesAsRead()
{
    // A high surrogate with no low one after it is not valid UTF-16. A detour through UTF-8 would
    // lose it, so packing has to carry the code units as they are.
    const QString loneSurrogate = u"half "_qs + QChar(0xD800) + u" of a pair"_qs;
    // The tests below rely on this order by index, such as "Plan.md" at 0 and the name in several
    // scripts at 1.
    return {packedNote(u"Plan.md"_qs, NotePreview::text(u"First line, then more"_qs)),
            packedNote(u"Ünïcödé 日本語.md"_qs, NotePreview::text(u"Grüße aus 東京 🙂"_qs)),
            packedNote(u"Empty.md"_qs, NotePreview::text({})),
            packedNote(u"Cloud.md"_qs, NotePreview::cloudOnly()),
            packedNote(u"Broken.md"_qs, NotePreview::unreadable()),
            packedNote(u"Odd.md"_qs, NotePreview::text(loneSurrogate)),
            packedNote(u"Last.txt"_qs, NotePreview::text(u"z"_qs))};
}

}  // namespace

TEST(PackedTexts, NotesKeepEveryNameAndPreviewAsRead)
{
    const std::vector<NoteEntry> read = notesAsRead();
    std::vector<NoteEntry> packed = read;
    packTexts(packed);
    ASSERT_EQ(packed, read);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(packed[i].preview.excerpt(), read[i].preview.excerpt()) << i;
        EXPECT_EQ(packed[i].preview.kind(), read[i].preview.kind()) << i;
        // Text handed on as a C string ends where the name ends.
        const QString& name = packed[i].path.filename;
        EXPECT_EQ(name.utf16()[name.size()], u'\0') << i;
        // Without a length, fromUtf16 reads up to the terminator; were it missing, the next name
        // in the array would be read as part of this one.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(name.utf16())), read[i].path.filename) << i;
    }
}

TEST(PackedTexts, NamesOfOneReadingShareOneArray)
{
    std::vector<NoteEntry> packed = notesAsRead();
    packTexts(packed);
    const QString& first = packed[0].path.filename;
    // The extra 1 is the terminator: "Plan.md" has 7 code units, so the next name begins 8 units
    // after its start.
    EXPECT_EQ(first.constData() + first.size() + 1, packed[1].path.filename.constData());
}

TEST(PackedTexts, ChangingOnePieceLeavesTheOthersAlone)
{
    const std::vector<NoteEntry> read = notesAsRead();
    std::vector<NoteEntry> packed = read;
    packTexts(packed);
    // Growing this name in place would write over the start of the next one, so an edit must first
    // move the text to storage of its own.
    packed[0].path.filename.append(u" (copy)"_qs);
    packed[1].path.filename.replace(0, 1, u"X"_qs);
    packed[2].path.filename.prepend(u"Very "_qs);
    EXPECT_EQ(packed[0].path.filename, u"Plan.md (copy)"_qs);
    EXPECT_EQ(packed[1].path.filename, u"Xnïcödé 日本語.md"_qs);
    EXPECT_EQ(packed[2].path.filename, u"Very Empty.md"_qs);
    for (std::size_t i = 3; i < read.size(); ++i)
        EXPECT_EQ(packed[i], read[i]) << i;
}

TEST(PackedTexts, TheLastPieceLeftOutlivesItsNeighboursAndStillChanges)
{
    std::vector<NoteEntry> packed = notesAsRead();
    packTexts(packed);
    // The copy must keep the shared array alive by itself once clear() has destroyed the notes it
    // was packed with.
    NoteEntry kept = packed[1];
    packed.clear();
    EXPECT_EQ(kept.path.filename, u"Ünïcödé 日本語.md"_qs);
    EXPECT_EQ(kept.preview.excerpt(), u"Grüße aus 東京 🙂"_qs);
    // Adding 200 characters outgrows the piece's place in the array, and the prepend then changes
    // the text at its other end.
    kept.path.filename.append(QString(200, u'a'));
    kept.path.filename.prepend(u"b"_qs);
    EXPECT_EQ(kept.path.filename, u"bÜnïcödé 日本語.md"_qs + QString(200, u'a'));
}

/*
 * Resolves a table of link addresses from one folder against a library of two notes and checks
 * what a click on each does.
 */
#include "core/note-session/LinkOpening.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

TEST(LinkOpening, DecidesWhatAClickDoes)
{
    const FolderPath inbox({u"Inbox"_qs});
    const NotePath inboxIdea(inbox, u"Idea.md"_qs);
    // Shares its filename with the note in Inbox, so a link resolved from the wrong folder shows
    // up as the wrong note.
    const NotePath rootIdea(FolderPath(), u"Idea.md"_qs);
    LibraryState library;
    for (const NotePath& p : {inboxIdea, rootIdea})
        library.apply(LibraryEvent::noteRead(NoteEntry(p, Instant{}, std::nullopt, NotePreview::text({}), NoteColor::none)));
    // If the library had not taken the notes in, the note rows below would fail for a misleading
    // reason.
    ASSERT_TRUE(library.notes().contains(inboxIdea));

    struct Case { const char* url; LinkOpening opening; };
    const Case cases[] = {
        {"HTTPS://example.org/a", LinkOpening::outside()},
        {"MailTo:someone@example.org", LinkOpening::outside()},
        {"http://example.org", LinkOpening::outside()},
        {"ftp://example.org/Idea.md", LinkOpening::ignored()},
        {"file:///Inbox/Idea.md", LinkOpening::ignored()},
        {"Idea.md", LinkOpening::note(inboxIdea)},
        {"../Idea.md", LinkOpening::note(rootIdea)},
        {"../../Idea.md", LinkOpening::ignored()},
        {"Idea.txt", LinkOpening::ignored()},
        {".Idea.md", LinkOpening::ignored()},
        {"Idea", LinkOpening::ignored()},
        {"idea.md", LinkOpening::unavailable()},  // letter case counts
        {"Missing.md", LinkOpening::unavailable()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkOpening::forUrl(QUrl(QString::fromUtf8(c.url)), inbox, library), c.opening) << c.url;
}

// The printed note, checked where a reader of the PDF sees it: word boxes from pdftotext.

#include "app/models/note-printing/NotePrinting.h"
#include "app/models/note-printing/PrintComposer.h"
#include "app/models/note-printing/PrintedNote.h"
#include "testing/EveryMarkdownStyle.h"
#include "testing/ProjectPaths.h"
#include "testing/QtApplication.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <map>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace printingTest {

// Has an open and a done task, a bullet, a nested item and a numbered one, so that each marker
// prints. "open" and "nested" stand in it once, because find() stops at the first match.
const QString fixture = QStringLiteral("Some words before the list.\n"
                                       "\n"
                                       "- [ ] open task\n"
                                       "- [x] done task\n"
                                       "- bullet item\n"
                                       "  - nested item\n"
                                       "1. first\n"
                                       "\n"
                                       "> A quoted line\n"
                                       "> and more\n"
                                       "\n"
                                       "```\n"
                                       "let x = 1\n"
                                       "```\n"
                                       "\n"
                                       "![Tall](Tall.png)\n"
                                       "\n"
                                       "| Name | Size |\n"
                                       "| :--- | ---: |\n"
                                       "| one | 1 |\n");

// The path given to add() has to match the one in the fixture's text, or the word "Tall" prints in
// place of the picture. At 3000 pixels the picture is far higher than a page and has to be scaled
// down.
PrintedNote printedFixture()
{
    PrintedNote note {
        QStringLiteral("Packing list"), MarkdownBlock::blocks(fixture, FolderPath::root()), {}, NoteFont::system};
    QImage tall(200, 3000, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    note.images.add(image("Tall.png"), tall);
    return note;
}

// In points from the page's top left corner with y growing downwards, so yMin is a word's upper
// edge.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of one page of the PDF (the first by default) with their boxes, in reading order.
std::vector<Word> words(const QString& pdf, int page = 1)
{
    QProcess process;
    const QString number = QString::number(page);
    // -f and -l with the same number pick out a single page, -bbox gives each word with its box,
    // and the last "-" sends the result to standard output.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        // The expression captures the box before the word, so the text is group 5.
        out.push_back({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                       w.captured(4).toDouble()});
    }
    return out;
}

// The page of each picture the PDF holds, in order.
QStringList pictures(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(process.waitForFinished(30000));
    QStringList pages;
    // The list begins with two heading lines, which mid(2) skips. The page number is the first
    // column, padded with spaces on the left, hence SectionSkipEmpty; the empty piece after the
    // last line break is left out.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n').mid(2))
        if (const QString page = line.section(u' ', 0, 0, QString::SectionSkipEmpty); !page.isEmpty())
            pages << page;
    return pages;
}

// Compares whole words and gives the first match, or null. The pointer leads into `all`, so the
// vector has to live as long as the pointer is used.
const Word* find(const std::vector<Word>& all, const QString& text)
{
    for (const Word& w : all)
        if (w.text == text)
            return &w;
    return nullptr;
}

TEST(Printing, ThePdfStartsAtTheMarginWithTheTitleAndItsMarkers)
{
    // Fonts and text layout need a QGuiApplication before the first document is made.
    pennwick::testing::application<QGuiApplication>();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Packing list.pdf"));
    ASSERT_TRUE(NotePrinting::exportPdf(printedFixture(), path));
    // `dir` deletes its folder at the end of the test; with PENNWICK_SHOT_DIR set, the PDF is
    // copied out before that.
    if (const QString shots = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !shots.isEmpty())
        QFile::copy(path, QDir(shots).filePath(QStringLiteral("printed.pdf")));

    const std::vector<Word> all = words(path);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].text, QStringLiteral("Packing")) << "the title comes first";
    // A picture drawn on two pages would be listed once for each.
    EXPECT_EQ(pictures(path), (QStringList{QStringLiteral("2")})) << "the tall picture only on the page it starts";
    EXPECT_NEAR(all[0].xMin, 56, 1.5);
    EXPECT_NEAR(all[0].yMin, 56, 8);
    double left = 1e9;
    for (const Word& w : all)
        left = std::min(left, w.xMin);
    EXPECT_NEAR(left, 56, 1.5) << "nothing prints in the margin";

    for (const char16_t* marker : {u"\u2610", u"\u2611", u"\u2022", u"1."})
        EXPECT_NE(find(all, QString::fromUtf16(marker)), nullptr) << QString::fromUtf16(marker).toStdString();

    // A nested item: its bullet ends 40 points in, its text starts 48 points in.
    const Word* nested = find(all, QStringLiteral("nested"));
    ASSERT_NE(nested, nullptr);
    // 104 points from the paper's edge: the margin of 56 plus the text column of an item one level
    // down.
    EXPECT_NEAR(nested->xMin, 56 + 48, 1.5);
    const Word* open = find(all, QStringLiteral("open"));
    ASSERT_NE(open, nullptr);
    EXPECT_NEAR(open->xMin, 56 + 24, 1.5);
    const Word* box = find(all, QString::fromUtf16(u"\u2610"));
    // The right edge is checked, since markers of different widths end at the same tab stop: 56 +
    // 16 = 72, which is 8 points before the text at 80.
    EXPECT_NEAR(box->xMax, 56 + 16, 1.5);
}

TEST(Printing, EveryStyle)
{
    pennwick::testing::application<QGuiApplication>();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Styles.pdf"));
    const PrintedNote note {QStringLiteral("Styles"),
                            MarkdownBlock::blocks(pennwick::testing::everyMarkdownStyle(), FolderPath::root()),
                            {},
                            NoteFont::system};
    ASSERT_TRUE(NotePrinting::exportPdf(note, path));
    // words() reads the first page unless told otherwise, so "struck" has to land there.
    EXPECT_NE(find(words(path), QStringLiteral("struck")), nullptr);
    if (const QString shots = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !shots.isEmpty())
        QFile::copy(path, QDir(shots).filePath(QStringLiteral("printed-styles.pdf")));
}

// A paragraph after a rule, a code box or a table keeps the paragraph's space above it, as
// one after a paragraph does; the line would otherwise sit on the rule.
TEST(Printing, AParagraphAfterABoxKeepsItsSpaceAbove)
{
    pennwick::testing::application<QGuiApplication>();
    struct Case {
        const char* name;
        const char16_t* text;
        double gapAbove;  // between the box's last word, or its bottom edge, and "after"
    };
    // Points: a paragraph's space above, and a code box's padding under its text.
    const double paragraph = 12;
    // The gaps add up from what lies between the two words: 12 + 8 = 20 after a code box, whose
    // padding lies under its text, and 2 * 12 = 24 around a rule.
    const Case cases[] = {
        {"after a paragraph", u"before\n\nafter", paragraph},
        {"after a code box", u"```\nbefore\n```\n\nafter", paragraph + 8},
        {"after a table", u"| before |\n| --- |\n| one |\n\nafter", paragraph},
        // Above and under the rule: the space of a paragraph each.
        {"after a rule", u"before\n\n---\n\nafter", 2 * paragraph},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Gaps.pdf"));
        const PrintedNote note {QStringLiteral("Gaps"), MarkdownBlock::blocks(QString::fromUtf16(c.text), FolderPath::root()),
                                {}, NoteFont::system};
        ASSERT_TRUE(NotePrinting::exportPdf(note, path));
        const std::vector<Word> all = words(path);
        const Word* after = find(all, QStringLiteral("after"));
        // Only the table case holds "one", in its last row. It has to be looked up first, because
        // "before" is there too, as the heading.
        const Word* last = find(all, QStringLiteral("one"));
        if (!last)
            last = find(all, QStringLiteral("before"));
        ASSERT_TRUE(after && last);
        // A lower bound with one point of slack; wider gaps pass.
        EXPECT_GE(after->yMin - last->yMax, c.gapAbove - 1);
    }
}

TEST(Printing, EachLineIsOnExactlyOnePageInsideItsMargins)
{
    pennwick::testing::application<QGuiApplication>();
    // One paragraph that runs over several pages, every word told apart.
    QStringList text;
    // Numbered words make a lost, doubled or misplaced line at a page break show up in the
    // comparison at the end.
    for (int n = 0; n < 1200; ++n)
        text << QStringLiteral("word%1").arg(n);
    const PrintedNote note = PrintedNote::fromText(QStringLiteral("Long"), text.join(u' '));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Long.pdf"));
    ASSERT_TRUE(NotePrinting::exportPdf(note, path));

    const double pageHeight = QPageSize(QPageSize::A4).size(QPageSize::Point).height();
    QStringList found;
    int pages = 0;
    // Stops at the first page without words, the one after the last; 20 only bounds the search.
    for (int page = 1; page <= 20; ++page) {
        SCOPED_TRACE(page);
        const std::vector<Word> all = words(path, page);
        if (all.empty())
            break;
        pages = page;
        for (const Word& w : all) {
            // On A4, 842 points high, the word boxes have to lie between 48 and 787.
            EXPECT_GE(w.yMin, 56 - 8) << w.text.toStdString() << " in the top margin";
            EXPECT_LE(w.yMax, pageHeight - 56 + 1) << w.text.toStdString() << " in the bottom margin";
            found << w.text;
        }
    }
    EXPECT_GE(pages, 3);
    // The title leads the list; a printed page number would fail this too.
    EXPECT_EQ(found, QStringList{QStringLiteral("Long")} + text) << "every word once, in order";
}

TEST(Printing, PicturesFitThePageAndMissingOnesPrintTheirWords)
{
    pennwick::testing::application<QGuiApplication>();
    // An A4 page of 595 x 842 points less the margin of 56 on each side.
    const double width = 483, height = 730;
    PrintedNote note = printedFixture();
    // Only Tall.png has a picture in the fixture. Gone.png has no alt text and Lost.png has some,
    // which gives the two ways a missing picture prints.
    note.blocks = MarkdownBlock::blocks(u"![Tall](Tall.png)\n\n![](Gone.png)\n\n![Lost](Lost.png)", FolderPath::root());
    const auto document = PrintComposer::compose(note, width, height);
    std::vector<QTextImageFormat> pictures;
    QStringList grey;
    // Walks the blocks and, in each, the fragments of one format. Text counts only in the
    // secondary colour, which keeps the title out of `grey`.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                pictures.push_back(f.charFormat().toImageFormat());
            else if (f.charFormat().foreground().color() == PrintComposer::Colors::secondary())
                grey.append(f.text());
        }
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_DOUBLE_EQ(pictures[0].height(), height - 24) << "scaled to the page height less 24 points";
    // The width follows the height: 200 * 706 / 3000 is about 47.07.
    EXPECT_NEAR(pictures[0].width(), 200 * (height - 24) / 3000, 0.01);
    EXPECT_EQ(grey, (QStringList {QStringLiteral("Image"), QStringLiteral("Lost")}));
}

// Paper has no link colour: a link prints underlined in the colour around it, black in a
// paragraph and grey in a quote; nothing else is underlined.
TEST(Printing, ALinkPrintsUnderlinedInTheColourAroundIt)
{
    pennwick::testing::application<QGuiApplication>();
    PrintedNote note = printedFixture();
    note.blocks = MarkdownBlock::blocks(u"Plain and a [link](To.md).\n\n> Quoted and a [linked](Q.md) word.", FolderPath::root());
    const auto document = PrintComposer::compose(note, 483, 730);
    // Fragments end where the format changes, so a link stands apart from the words around it. The
    // trimmed text is the key, and a later fragment with the same words would overwrite an earlier
    // one.
    std::map<QString, std::pair<QColor, bool>> printed;  // a fragment's colour and underline
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            printed[it.fragment().text().trimmed()] = {it.fragment().charFormat().foreground().color(),
                                                       it.fragment().charFormat().fontUnderline()};
    const QColor black = PrintComposer::Colors::text(), grey = PrintComposer::Colors::secondary();
    // operator[] gives an invalid colour for words that were not found, so a missing fragment
    // fails the comparison too.
    EXPECT_EQ(printed[QStringLiteral("Plain and a")], std::pair(black, false));
    EXPECT_EQ(printed[QStringLiteral("link")], std::pair(black, true));
    EXPECT_EQ(printed[QStringLiteral("Quoted and a")], std::pair(grey, false));
    EXPECT_EQ(printed[QStringLiteral("linked")], std::pair(grey, true));
}

TEST(Printing, WithoutPreparationTheTextPrintsUnderItsName)
{
    pennwick::testing::application<QGuiApplication>();
    const PrintedNote note = PrintedNote::fromText(QStringLiteral("Plain"), u"# Head\n\n![Pic](a.png)");
    EXPECT_EQ(note.title, QStringLiteral("Plain"));
    EXPECT_TRUE(note.images.empty());
    EXPECT_EQ(note.blocks.size(), 2u);
}

TEST(Printing, AFailedExportLeavesNoFileAndSaysWhy)
{
    pennwick::testing::application<QGuiApplication>();
    QTemporaryDir dir;
    // The folder "missing" is never made, so the file cannot be opened.
    const auto failed = NotePrinting::exportPdf(printedFixture(), dir.filePath(QStringLiteral("missing/x.pdf")));
    // Ends the test on an unexpected success, before error() is asked of a result that has none.
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/x.pdf"))));
}

// On a full disk the export says so and leaves nothing where the PDF was to be.
TEST(Printing, AnExportOntoAFullDiskFailsAndLeavesNoFile)
{
    pennwick::testing::application<QGuiApplication>();
    QTemporaryDir place;
    // Declared after `place`, so it is destroyed first, while the folder it lies in still exists.
    const pennwick::testing::SmallDisk disk(place.filePath(QStringLiteral("disk")));
    if (!disk.isMounted())
        GTEST_SKIP() << "a full disk needs a tmpfs, which only root may mount: " << disk.why();
    // Has to come before the export, so that no room is left for the PDF.
    ASSERT_TRUE(disk.fill());
    const QString path = disk.path(QStringLiteral("note.pdf"));
    const auto failed = NotePrinting::exportPdf(printedFixture(), path);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace printingTest

/*
 * Checks how pictures enter a note: naming and placing a new file, refusing one that is too large,
 * writing its Markdown link, and deciding whether a paste holds picture files, image data or text.
 * The checks call static functions on plain values, so no file is read and no clipboard is
 * touched. The limit checks return a result that holds either success or a WriteFailure, and the
 * tests ask which before reading the error. The format table fixes the order in which paste
 * classification prefers image types.
 */
#include "core/markdown/ImageAttachment.h"
#include "core/project-model/Paths.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <limits>

using namespace pennwick;

TEST(ImageAttachment, NamesAndPlacesAddedPictures)
{
    // The folder is the note's own with Attachments appended, so a note at the project root gets a
    // top-level Attachments folder.
    EXPECT_EQ(ImageAttachment::folder(FolderPath({u"Notes"_qs, u"Work"_qs})),
              FolderPath({u"Notes"_qs, u"Work"_qs, u"Attachments"_qs}));
    EXPECT_EQ(ImageAttachment::folder(FolderPath()), FolderPath({u"Attachments"_qs}));

    // A fixed id makes the name exact. The id is written in upper case without braces, while the
    // extension keeps the case it was given: jpg and JPG give different names.
    const QUuid uuid = QUuid::fromString(u"{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}");
    const QString name = ImageAttachment::filename(uuid, u"jpg");
    EXPECT_EQ(name, u"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B.jpg");
    EXPECT_EQ(ImageAttachment::filename(uuid, u"JPG"), u"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B.JPG");
    EXPECT_EQ(ImageAttachment::linkPath(name), u"Attachments/6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B.jpg");

    // The overload without an id makes a fresh one on each call, so only its shape can be matched,
    // and two calls must differ.
    const QRegularExpression upperUuid(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"_qs);
    const QString fresh = ImageAttachment::filename(u"png");
    EXPECT_TRUE(upperUuid.match(fresh).hasMatch()) << fresh.toStdString();
    EXPECT_NE(fresh, ImageAttachment::filename(u"png"));
}

TEST(ImageAttachment, LimitsOfBytesAndPixels)
{
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    // The limit is 50 × 1024 × 1024 = 52,428,800 bytes and is inclusive; one byte more fails.
    EXPECT_TRUE(ImageAttachment::checkBytes(52'428'800));
    EXPECT_EQ(ImageAttachment::checkBytes(52'428'801).error(), WriteFailure::tooLarge);

    struct Case {
        std::int64_t width, height;
        bool passes;
    };
    // At most 100,000,000 pixels pass: 10000 × 10000 is exactly that, and one more row fails. The
    // last case multiplies to 2^64, which wraps to 0 in 64 bits, so a plain product would let it
    // through. Zero and negative sides pass this check, unlike ImageDecoding::allowsSize, which
    // refuses them.
    for (const Case& c : std::vector<Case>{{10000, 10000, true},
                                           {10000, 10001, false},
                                           {0, 5, true},
                                           {-1, big, true},
                                           {big, 2, false},
                                           {std::int64_t{1} << 32, std::int64_t{1} << 32, false}}) {
        const auto checked = ImageAttachment::checkPixels(c.width, c.height);
        EXPECT_EQ(checked.hasValue(), c.passes) << c.width << "x" << c.height;
        if (!checked) {
            EXPECT_EQ(checked.error(), WriteFailure::tooManyPixels);
        }
    }
}

TEST(ImageAttachment, MarkdownKeepsTheAlternativeTextInsideItsBrackets)
{
    struct Case {
        QString alt, expected;
    };
    // Brackets and backslashes gain a backslash so that the text cannot close its own brackets.
    // Each line break becomes one space, with \r\n counting as a single break. A combining accent
    // after a bracket must not hide that bracket from the escaping.
    const std::vector<Case> cases{
        {u"a [b] c\nd"_qs, u"![a \\[b\\] c d](Attachments/X.png)"_qs},
        {u"back\\slash"_qs, u"![back\\\\slash](Attachments/X.png)"_qs},
        {u"one\r\ntwo\rthree\u2028four"_qs, u"![one two three four](Attachments/X.png)"_qs},
        {u""_qs, u"![](Attachments/X.png)"_qs},
        {QStringLiteral("[\u0301"), QStringLiteral("![\\[\u0301](Attachments/X.png)")},
        {QStringLiteral("\U0001F600 Caf\u00e9"), QStringLiteral("![\U0001F600 Caf\u00e9](Attachments/X.png)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageAttachment::markdown(c.alt, u"Attachments/X.png"), c.expected);
}

TEST(ImageAttachment, InsertionPutsEveryImageOnALineOfItsOwn)
{
    // The characters on either side of the insertion point; nullopt means the text starts or ends
    // there.
    struct Case {
        std::optional<QChar> before, after;
        QString expected;
    };
    const std::vector<QString> two{u"![a](A.png)"_qs, u"![b](B.png)"_qs};
    // A newline is added on a side only when a character stands there that is not itself a line
    // break. U+2028 and U+2029 count as breaks, but a space does not, so it still gets a newline
    // after it.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, u"![a](A.png)\n![b](B.png)"_qs},
        {u'a', u'b', u"\n![a](A.png)\n![b](B.png)\n"_qs},
        {u'\n', u'\r', u"![a](A.png)\n![b](B.png)"_qs},
        {QChar(0x2029), QChar(0x2028), u"![a](A.png)\n![b](B.png)"_qs},
        {u' ', std::nullopt, u"\n![a](A.png)\n![b](B.png)"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageAttachment::insertion(two, c.before, c.after), c.expected);
    // With no images there is nothing to separate, so not even the newlines are inserted.
    EXPECT_EQ(ImageAttachment::insertion({}, u'a', u'b'), u"");

    EXPECT_EQ(ImageAttachment::name(u"Photo"_qs, u"Image"_qs), u"Photo");
    // An empty name falls back just as a missing one does.
    EXPECT_EQ(ImageAttachment::name(u""_qs, u"Image"_qs), u"Image");
    EXPECT_EQ(ImageAttachment::name(std::nullopt, u"Image"_qs), u"Image");
}

TEST(PastedImageFormat, TypesExtensionsAndConversion)
{
    struct Case {
        PastedImageFormat format;
        const char16_t* type;
        const char16_t* extension;
        bool needsPNG;
    };
    // TIFF is the one format that needs conversion, which is why its extension is png rather than
    // tiff.
    const std::vector<Case> cases{
        {PastedImageFormat::png, u"public.png", u"png", false},
        {PastedImageFormat::jpeg, u"public.jpeg", u"jpg", false},
        {PastedImageFormat::heic, u"public.heic", u"heic", false},
        {PastedImageFormat::gif, u"com.compuserve.gif", u"gif", false},
        {PastedImageFormat::tiff, u"public.tiff", u"png", true},
    };
    // A fatal check, because the loop indexes allCases() by the table's size. The order is
    // compared too, since classification depends on it.
    ASSERT_EQ(PastedImageFormats::allCases().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(PastedImageFormats::allCases()[i], c.format);
        EXPECT_EQ(PastedImageFormats::pasteboardType(c.format), QStringView(c.type));
        EXPECT_EQ(PastedImageFormats::fileExtension(c.format), QStringView(c.extension));
        EXPECT_EQ(PastedImageFormats::needsPNG(c.format), c.needsPNG);
    }
}

TEST(ImagePaste, ClassifiesWhatThePasteboardHolds)
{
    const QUrl photo = QUrl::fromLocalFile(u"/tmp/photo.JPG"_qs);
    const QUrl scan = QUrl::fromLocalFile(u"/tmp/scan.tiff"_qs);
    const QUrl notes = QUrl::fromLocalFile(u"/tmp/notes.txt"_qs);
    // This name is only a dot and letters, so it counts as a hidden file without an extension and
    // not as a picture.
    const QUrl hiddenLooking = QUrl::fromLocalFile(u"/tmp/.png"_qs);
    struct Case {
        std::vector<QUrl> files;
        QStringList types;
        ImagePaste expected;
    };
    // Files decide first: pictures among them are kept in order, and files without a picture give
    // text even when image data is present. With no files, plain text wins over an image.
    // Otherwise the format order chooses, not the pasteboard's: tiff listed before png still gives
    // png.
    const std::vector<Case> cases{
        {{notes, photo, scan}, {u"public.png"_qs}, ImagePaste::files({photo, scan})},
        {{notes}, {u"public.png"_qs}, ImagePaste::text()},
        {{hiddenLooking}, {}, ImagePaste::text()},
        {{}, {u"public.tiff"_qs, u"public.png"_qs}, ImagePaste::image(PastedImageFormat::png)},
        {{}, {u"com.compuserve.gif"_qs, u"public.tiff"_qs}, ImagePaste::image(PastedImageFormat::gif)},
        {{}, {u"public.utf8-plain-text"_qs, u"public.png"_qs}, ImagePaste::text()},
        {{}, {u"public.webp"_qs}, ImagePaste::text()},
        {{}, {}, ImagePaste::text()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ImagePaste::fromPasteboard(cases[i].files, cases[i].types), cases[i].expected) << "case " << i;
    // Equality looks at the files or the format carried, not just at the kind of paste.
    EXPECT_NE(ImagePaste::files({photo}), ImagePaste::files({scan}));
    EXPECT_NE(ImagePaste::image(PastedImageFormat::png), ImagePaste::image(PastedImageFormat::tiff));
}

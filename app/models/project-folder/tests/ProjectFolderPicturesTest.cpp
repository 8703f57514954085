/*
 * Stores pictures beside notes and reads them back as thumbnails, through a project on a real
 * disk. The helpers paste bytes or drop a file for a note in Trips, and the returned link,
 * relative to that folder, leads back to the stored file. Tables of cases cover accepted formats,
 * refused sources and the exact size limits. The thumbnail tests write straight into Attachments,
 * so that they can include files which adding a picture would refuse.
 */
#include "app/models/project-folder/tests/PortContract.h"
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include "platform/image-codec/tests/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <thread>

namespace pennwick {
namespace projectFolderPicturesTest {

using namespace testing;
using namespace fixtures;
using port_contract::await;

// Colours are compared loosely because JPEG is lossy. Each channel may differ by up to 59, so
// (255, 0, 0) matches (230, 20, 10) but not pure blue; alpha is ignored.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 && std::abs(qBlue(a) - qBlue(b)) < 60;
}

class ProjectFolderPicturesTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        write(QStringLiteral("Trips/Lisbon.md"), "# Lisbon");
        write(QStringLiteral("Trips/Porto.md"), "# Porto");
        project = open();
        ASSERT_TRUE(project);
    }

    // Waits for the result, so callers get either the link or the failure. The note decides where
    // the picture goes: the Attachments folder beside it.
    Expected<QString, WriteFailure> paste(QByteArray bytes, PastedImageFormat format, const char* note = "Lisbon.md")
    {
        return await(project->addImage(NewImage{NewImage::Source::bytes(std::move(bytes), format), {}},
                                       NotePath(folder({"Trips"}), QString::fromUtf8(note)), {}));
    }
    Expected<QString, WriteFailure> drop(QUrl url)
    {
        return await(project->addImage(NewImage{NewImage::Source::file(std::move(url)), {}},
                                       NotePath(folder({"Trips"}), QStringLiteral("Lisbon.md")), {}));
    }
    // A file outside the project, as a drop brings it.
    QUrl outside(const QString& name, const QByteArray& bytes)
    {
        const QString path = temporary.path() + QStringLiteral("/Desktop/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // EXPECT and not ASSERT, as googletest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. The file is closed, and its bytes written out,
        // when it goes out of scope on return.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    QByteArray stored(const QString& link) const
    {
        // The link is relative to the note's folder, so Trips/ has to be put in front of it. A
        // file that cannot be opened gives empty bytes.
        QFile file(at(QStringLiteral("Trips/") + link));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ImageThumbnail show(const QString& relative, int pixels)
    {
        // The last component is the file name and the rest is the folder:
        // Trips/Attachments/turned.jpg becomes the folder Trips, Attachments and the file
        // turned.jpg.
        const QStringList components = relative.split(u'/');
        return await(project->thumbnail(
            ImageFile(FolderPath(components.mid(0, components.size() - 1)), components.last()), pixels));
    }

    std::shared_ptr<ProjectFolder> project;
};

TEST_F(ProjectFolderPicturesTest, PastedBytesAreStoredAsTheyCameAndTiffAsPng)
{
    // Left half red, right half blue, so that a picture converted to another format can be checked
    // by one pixel.
    const QImage picture = halves(8, 4);
    const struct {
        const char* what;
        QByteArray bytes;
        PastedImageFormat format;
        const char* extension;
        bool sameBytes;
    } cases[] = {
        {"png", encoded(picture, "png"), PastedImageFormat::png, ".png", true},
        {"jpeg that is no picture", "not a jpeg", PastedImageFormat::jpeg, ".jpg", true},
        {"heic this system cannot read", "heic bytes", PastedImageFormat::heic, ".heic", true},
        {"gif that is no picture", "not a gif", PastedImageFormat::gif, ".gif", true},
        {"tiff", encoded(picture, "tiff"), PastedImageFormat::tiff, ".png", false},
    };
    // Bytes that are no picture are still stored under the extension of the stated format. TIFF
    // alone is decoded and written as PNG, so its content is compared by size and colour and not
    // byte by byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = paste(c.bytes, c.format);
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->startsWith(QStringLiteral("Attachments/")));
        EXPECT_TRUE(link->endsWith(QString::fromUtf8(c.extension)));
        const QByteArray bytes = stored(*link);
        if (c.sameBytes) {
            EXPECT_EQ(bytes, c.bytes);
        } else {
            EXPECT_TRUE(bytes.startsWith("\x89PNG"));
            const QImage back = QImage::fromData(bytes);
            EXPECT_EQ(back.size(), picture.size());
            // Column 7 is the last of the eight, well inside the blue half.
            EXPECT_TRUE(near(back.pixel(7, 0), qRgb(0, 0, 255)));
        }
    }
    // Every picture of the folder's notes shares one Attachments folder.
    ASSERT_TRUE(paste(encoded(picture, "png"), PastedImageFormat::png, "Porto.md"));
    // Five from the table and one for Porto.md. That last one has the same bytes as the first
    // case, so equal pictures are kept as separate files.
    EXPECT_EQ(QDir(at(QStringLiteral("Trips/Attachments"))).entryList(QDir::Files).size(), 6);

    // TIFF has to be decoded before it can be stored, so unlike the broken JPEG and GIF above,
    // broken bytes fail here.
    const auto broken = paste("not a tiff", PastedImageFormat::tiff);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), WriteFailure::failed);
}

TEST_F(ProjectFolderPicturesTest, ADroppedFileIsTakenOnlyWhenItIsALocalPicture)
{
    const QByteArray jpeg = encoded(halves(8, 4), "jpeg");
    const QUrl photo = outside(QStringLiteral("Photo.JPG"), jpeg);
    // The link points to a photo that is accepted when dropped directly, so its refusal can only
    // come from its being a link.
    ASSERT_TRUE(QFile::link(photo.toLocalFile(), temporary.path() + QStringLiteral("/Desktop/Linked.jpg")));
    QDir().mkpath(temporary.path() + QStringLiteral("/Desktop/Folder.png"));
    const auto desktop = [&](const char* name) {
        return QUrl::fromLocalFile(temporary.path() + QStringLiteral("/Desktop/") + QString::fromUtf8(name));
    };
    // An empty failure means the drop must succeed. Links, folders and absent files count as
    // missing, while a wrong kind of file or a remote address is not permitted.
    const struct {
        const char* what;
        QUrl url;
        std::optional<WriteFailure> failure;
    } cases[] = {
        {"a photo", photo, {}},
        {"a link to the photo", desktop("Linked.jpg"), WriteFailure::missing},
        {"a folder named as a picture", desktop("Folder.png"), WriteFailure::missing},
        {"a file that is gone", desktop("Gone.png"), WriteFailure::missing},
        {"no picture", outside(QStringLiteral("notes.txt"), "text"), WriteFailure::notPermitted},
        {"a remote address", QUrl(QStringLiteral("https://example.com/photo.png")), WriteFailure::notPermitted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = drop(c.url);
        if (c.failure) {
            ASSERT_FALSE(link);
            EXPECT_EQ(link.error(), *c.failure);
            continue;
        }
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->endsWith(QStringLiteral(".JPG")));  // the extension as written
        EXPECT_EQ(stored(*link), jpeg);
    }
}

TEST_F(ProjectFolderPicturesTest, PicturesAboveTheByteOrPixelLimitAreRefused)
{
    const qsizetype limit = qsizetype(ImageAttachment::maxImageBytes);
    // The bytes are no real picture, yet the drop succeeds: a file whose dimensions cannot be read
    // is held to the byte limit alone.
    const auto atLimit = drop(outside(QStringLiteral("big.png"), QByteArray(limit, 'x')));
    ASSERT_TRUE(atLimit);
    // The limit is inclusive: a file of exactly that size is stored whole, and one more byte is
    // refused below.
    EXPECT_EQ(QFileInfo(at(QStringLiteral("Trips/") + *atLimit)).size(), limit);

    // The pastes and drops run while this table is built, before the loop checks them. The pixel
    // cases sit on either side of the limit: 10,000 by 10,000 is 100,000,000 pixels and passes,
    // while 10,001 by 10,000 is 100,010,000 and is refused.
    const struct {
        const char* what;
        Expected<QString, WriteFailure> result;
        std::optional<WriteFailure> failure;
    } cases[] = {
        {"a dropped file one byte over", drop(outside(QStringLiteral("bigger.png"), QByteArray(limit + 1, 'x'))),
         WriteFailure::tooLarge},
        {"pasted bytes one byte over", paste(QByteArray(limit + 1, 'x'), PastedImageFormat::png), WriteFailure::tooLarge},
        {"10,001 by 10,000 pixels", paste(blackPng(10'001, 10'000), PastedImageFormat::png), WriteFailure::tooManyPixels},
        {"10,000 by 10,000 pixels", paste(blackPng(10'000, 10'000), PastedImageFormat::png), {}},
        // Only the signature and the header: no pixel to read, but a size too large.
        {"a pasted header of 10,001 by 10,000", paste(pngHeader(10'001, 10'000), PastedImageFormat::png),
         WriteFailure::tooManyPixels},
        {"a dropped header of 10,001 by 10,000", drop(outside(QStringLiteral("header.png"), pngHeader(10'001, 10'000))),
         WriteFailure::tooManyPixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failure) {
            ASSERT_FALSE(c.result);
            EXPECT_EQ(c.result.error(), *c.failure);
        } else {
            EXPECT_TRUE(c.result);
        }
    }
}

TEST_F(ProjectFolderPicturesTest, ThumbnailsAreUprightAndNeverFail)
{
    write(QStringLiteral("Trips/Attachments/turned.jpg"), jpegWithOrientation(halves(400, 200), 6));
    write(QStringLiteral("Trips/Attachments/broken.png"), "no picture");
    // Written directly into the folder, because pasting or dropping a picture of this size would
    // be refused.
    write(QStringLiteral("Trips/Attachments/huge.png"), blackPng(10'001, 10'000));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("Trips/Attachments/turned.jpg")), at(QStringLiteral("Trips/Attachments/link.jpg"))));

    const ImageThumbnail turned = show(QStringLiteral("Trips/Attachments/turned.jpg"), 100);
    ASSERT_EQ(turned.kind(), ImageThumbnail::Kind::image);
    // Orientation 6 calls for a quarter turn clockwise, so the stored 400 by 200 becomes 200 by
    // 400. The 100 pixels asked for then apply to the shorter side, giving 100 by 200.
    EXPECT_EQ(turned.picture().size(), QSize(100, 200));
    EXPECT_TRUE(near(turned.picture().pixel(50, 20), qRgb(255, 0, 0)));   // the stored left half on top
    EXPECT_TRUE(near(turned.picture().pixel(50, 180), qRgb(0, 0, 255)));

    // Bytes that do not decode, too many pixels, a link to a good picture and an absent file all
    // end the same way: a thumbnail of the kind unreadable, not an error the caller has to handle.
    for (const char* name : {"broken.png", "huge.png", "link.jpg", "gone.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(show(QStringLiteral("Trips/Attachments/") + QString::fromUtf8(name), 100).kind(),
                  ImageThumbnail::Kind::unreadable);
    }
}

TEST_F(ProjectFolderPicturesTest, ItsThumbnailSourceDecodesOnAnyThreadAsThePortDoes)
{
    write(QStringLiteral("Trips/Attachments/turned.jpg"), jpegWithOrientation(halves(400, 200), 6));
    const std::shared_ptr<const ThumbnailSource> source = project->thumbnailSource();
    ASSERT_TRUE(source);

    const ImageFile turned(folder({"Trips", "Attachments"}), QStringLiteral("turned.jpg"));
    const ImageFile broken(folder({"Trips", "Attachments"}), QStringLiteral("gone.png"));
    // Optional because the worker fills them in. They may be read only after the join, which also
    // makes its writes visible to this thread.
    std::optional<ImageThumbnail> decoded;
    std::optional<ImageThumbnail> missing;
    std::thread worker([&] {
        decoded = source->decodeThumbnail(turned, 100);
        missing = source->decodeThumbnail(broken, 100);
    });
    worker.join();
    ASSERT_EQ(decoded->kind(), ImageThumbnail::Kind::image);
    // Compared with the project's own thumbnail and not with fixed numbers, so the two ways of
    // decoding must agree on the size.
    EXPECT_EQ(decoded->picture().size(), show(QStringLiteral("Trips/Attachments/turned.jpg"), 100).picture().size());
    EXPECT_EQ(missing->kind(), ImageThumbnail::Kind::unreadable);
}

}  // namespace projectFolderPicturesTest
}  // namespace pennwick

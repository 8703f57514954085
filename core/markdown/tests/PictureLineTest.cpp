#include "core/markdown/PictureLine.h"
#include "testing/QtPrinters.h"
#include "testing/ReadingPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

const FolderPath pictureFolder(QStringList{u"Notes"_qs});

ImageFile inNotes(const char* name) { return ImageFile(pictureFolder, QString::fromUtf8(name)); }

}  // namespace

TEST(PictureLine, ShowsThePictureOfALineHoldingOnlyOneImage)
{
    struct Case {
        const char* line;
        bool fenceOpen;
        std::optional<ImageFile> file;
    };
    const std::vector<Case> cases{
        {"![a](x.png)", false, inNotes("x.png")},
        {"  ![a b](x%20y.png)\t\r\n", false, inNotes("x y.png")},
        {"    ![deep](x.png)", false, inNotes("x.png")},
        {"![a](x.png)", true, std::nullopt},
        {"> ![a](x.png)", false, std::nullopt},
        {"- ![a](x.png)", false, std::nullopt},
        {"1. ![a](x.png)", false, std::nullopt},
        {"![a](x.png) and text", false, std::nullopt},
        {"text ![a](x.png)", false, std::nullopt},
        {"![a](x.png) ![b](y.png)", false, std::nullopt},
        {"![a](https://example.com/x.png)", false, std::nullopt},
        {"![a](notes.txt)", false, std::nullopt},
        {"`![a](x.png)`", false, std::nullopt},
        {"![a](x.png", false, std::nullopt},
        {"![[x.png]]", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkdownImages::lineImage(QString::fromUtf8(c.line), c.fenceOpen, pictureFolder), c.file) << c.line;
}

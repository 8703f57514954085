/*
 * Checks the symbols from three sides: which names exist, what their outlines and pixels look
 * like, and whether the stored outlines equal the drawn ones. Pixel tests paint into small
 * transparent or coloured images and read the result back, so no window is needed. The stored
 * outlines are compared with fresh drawings made in the same run, which shows when the two have
 * drifted apart.
 */
#include "kit/ui/symbols/Symbols.h"

#include "kit/ui/symbols/StoredSymbols.h"
#include "kit/ui/symbols/SymbolDrawings.h"

#include "testing/LeakSuppressions.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

class SymbolsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Numbered symbols are made from font outlines,
    // and Qt's fonts need a QGuiApplication to exist.
    static void SetUpTestSuite()
    {
        testing::application<QGuiApplication>();
    }

    // Paints the symbol in black on a clear 40 by 40 image and counts the pixels with any alpha,
    // so faint edge pixels count as well. The result is 0 exactly when nothing was drawn.
    static int inkedPixels(QStringView name)
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintSymbol(painter, name, QRectF(0, 0, 40, 40), Qt::black);
        // Ends painting before the pixels are read, so that the image is complete and no longer in
        // use by the painter.
        painter.end();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        return inked;
    }
};

// Every name the application and the kit ask for.
TEST_F(SymbolsTest, EveryNamedSymbolDrawsInsideItsBox)
{
    const QStringList wanted{
        "network.slash", "hand.raised", "exclamationmark.triangle", "exclamationmark.circle", "clock",
        "info.circle", "checkmark", "checkmark.circle", "checkmark.circle.fill", "circle", "gearshape",
        "questionmark.circle", "power", "pencil", "arrow.up.forward.app", "arrow.down.circle", "doc.text",
        "doc.questionmark", "doc.on.doc", "icloud", "icloud.and.arrow.down", "photo", "lock", "trash",
        "tray.full", "folder", "folder.badge.questionmark", "book", "calendar", "list.bullet",
        "square.grid.2x2", "square.and.pencil", "character.cursor.ibeam", "arrow.up.arrow.down",
        "1.circle", "3.circle", "12.circle"};
    for (const QString& name : wanted) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(hasSymbol(name));
        const QRectF bounds = symbolPath(name).boundingRect();
        EXPECT_FALSE(bounds.isEmpty());
        EXPECT_TRUE(QRectF(0, 0, kSymbolGrid, kSymbolGrid).contains(bounds)) << bounds.x() << "," << bounds.y()
                                                                             << " " << bounds.width() << "x"
                                                                             << bounds.height();
        // Asks for more than 40 of the 1600 pixels, so an outline that exists but paints as a mere
        // speck fails.
        EXPECT_GT(inkedPixels(name), 40);
    }
    // The reverse check: a symbol added to the fixed names must also be added to the list above.
    // Numbered circles are accepted by pattern and are not among the fixed names, so they appear
    // only in that list.
    for (const QString& name : symbolNames())
        EXPECT_TRUE(wanted.contains(name)) << name.toStdString();
}

TEST_F(SymbolsTest, UnknownNamesDrawNothing)
{
    // Near misses of valid names: prefixes, extra parts, and numbers that are empty, signed, not
    // numeric or four digits long. Each must fail alike in the lookup, the outline and the
    // painting.
    for (const char* name : {"", "star", "network", "circle.fill", "0012.circle", "x.circle", "-1.circle",
                             "1234.circle", ".circle", "checkmark.circle.fill.extra"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hasSymbol(QString::fromUtf8(name)));
        EXPECT_TRUE(symbolPath(QString::fromUtf8(name)).isEmpty());
        EXPECT_EQ(inkedPixels(QString::fromUtf8(name)), 0);
    }
}

TEST_F(SymbolsTest, NumberedCirclesDifferByTheirNumber)
{
    EXPECT_NE(symbolPath(u"3.circle"), symbolPath(u"8.circle"));
    EXPECT_TRUE(hasSymbol(u"0.circle"));
}

TEST_F(SymbolsTest, AFilledDiscLeavesItsCheckmarkClear)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, u"checkmark.circle.fill", QRectF(0, 0, 40, 40), Qt::black);
    painter.end();
    // A 40 pixel box shows two pixels per unit, so pixel (20, 4) is the point (10, 2), inside the
    // disc because its radius exceeds 8.
    EXPECT_EQ(qAlpha(image.pixel(20, 4)), 255);                // the disc near its top
    // The point (8.9, 13.0) is where the two arms of the mark meet in checkmarkCircleFill, so
    // pixel (18, 26) lies inside the cut and must be fully clear.
    EXPECT_EQ(qAlpha(image.pixel(qRound(8.9 * 2), qRound(13.0 * 2))), 0); // the knocked-out corner of the mark
}

// A large symbol is filled a few rows at a time; its pixels are those of one fill, on a
// clear picture and on a coloured one, at whole and half pixels, under a clip and through
// a painter already moved.
TEST_F(SymbolsTest, ALargeSymbolHasThePixelsOfOneFill)
{
    // One picture to compare: the symbol, its box, the colour beneath, a shift made on the painter
    // beforehand, and a clip, where an empty rectangle means none.
    struct Case {
        const char* name;
        QRectF box;
        QColor below;
        QPoint moved;
        QRect clip;
    };
    const Case cases[] = {
        {"doc.text", {10, 10, 40, 40}, Qt::transparent, {}, {}},
        {"doc.text", {10.5, 9.5, 40, 40}, QColor(236, 236, 236), {}, {}},
        {"checkmark.circle.fill", {3.25, 7.75, 64, 64}, QColor(236, 236, 236), {}, {}},
        {"exclamationmark.triangle", {0, 0, 80, 72}, Qt::white, {}, {}},
        {"folder.badge.questionmark", {4, 4, 48, 48}, Qt::white, {6, -3}, {}},
        {"icloud.and.arrow.down", {4, 4, 56, 56}, Qt::white, {}, {10, 20, 50, 17}},
        {"12.circle", {0.5, 0.5, 30, 30}, Qt::transparent, {}, {}},
    };
    // Differs from every background in the table, so a drawn symbol changes pixels in each case.
    const QColor ink(128, 128, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paints the same case either through paintSymbol or by a single fillPath. Shift and clip
        // are set before the branch, so both ways start from the same painter state.
        const auto draw = [&](bool banded) {
            QImage image(90, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(c.below);
            QPainter painter(&image);
            painter.translate(c.moved);
            if (!c.clip.isEmpty())
                painter.setClipRect(c.clip);
            if (banded) {
                paintSymbol(painter, QString::fromUtf8(c.name), c.box, ink);
            } else {
                // The symbol keeps its square shape, centred in the box: for 80 by 72 the side is
                // 72 and the origin moves to (4, 0). Moving before scaling keeps that offset in
                // the box's own units.
                const qreal side = std::min(c.box.width(), c.box.height());
                painter.setRenderHint(QPainter::Antialiasing);
                painter.translate(c.box.center().x() - side / 2, c.box.center().y() - side / 2);
                painter.scale(side / kSymbolGrid, side / kSymbolGrid);
                painter.fillPath(symbolPath(QString::fromUtf8(c.name)), ink);
            }
            return image;
        };
        QImage below(90, 90, QImage::Format_ARGB32_Premultiplied);
        below.fill(c.below);
        const QImage banded = draw(true);
        // Without this check, two pictures left blank would pass as equal.
        EXPECT_NE(banded, below);
        EXPECT_EQ(banded, draw(false));
    }
}

// What the program stores is what the drawings make, to the last bit of every point.
TEST_F(SymbolsTest, StoredOutlinesAreTheDrawnOnesExactly)
{
    for (const QString& name : symbolNames()) {
        SCOPED_TRACE(name.toStdString());
        const auto stored = storedSymbolPath(name);
        // Stops the test here, because the lines below read the optional's value.
        ASSERT_TRUE(stored.has_value());
        const QPainterPath drawn = drawnSymbolPath(name);
        EXPECT_EQ(stored->fillRule(), drawn.fillRule());
        // The counts must agree before the loop, which uses the drawn path's indices on the stored
        // one.
        ASSERT_EQ(stored->elementCount(), drawn.elementCount());
        for (int i = 0; i < drawn.elementCount(); ++i) {
            const QPainterPath::Element a = stored->elementAt(i);
            const QPainterPath::Element b = drawn.elementAt(i);
            EXPECT_TRUE(a.type == b.type && a.x == b.x && a.y == b.y) << i;
        }
    }
    // A numbered circle has no stored outline, though symbolPath still supplies one for it.
    EXPECT_FALSE(storedSymbolPath(u"3.circle").has_value());
}

} // namespace
} // namespace pennwick

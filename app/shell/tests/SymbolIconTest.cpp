// A toolbar symbol drawn only at the side and in the mode asked hands out the pictures an
// icon of every side and mode drawn at once hands out.
#include "app/shell/SymbolIcon.h"
#include "app/shell/tests/ShellHarness.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

using namespace pennwick;
using namespace pennwick::testing;

namespace symbolIconTest {

TEST(SymbolIcon, HandsOutWhatAnIconOfEveryPictureDoes)
{
    widgetApplication();
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(30, 30, 30));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    for (const QString& name : {QStringLiteral("calendar"), QStringLiteral("trash")}) {
        QIcon whole;
        for (int side : {18, 36}) {
            whole.addPixmap(symbolPixmap(name, palette.color(QPalette::Active, QPalette::WindowText), side), QIcon::Normal);
            whole.addPixmap(symbolPixmap(name, palette.color(QPalette::Disabled, QPalette::WindowText), side),
                            QIcon::Disabled);
        }
        // Asked in an order where the large side comes before the small one, and back.
        for (const QSize size : {QSize(36, 36), QSize(18, 18), QSize(16, 16), QSize(24, 24), QSize(18, 20),
                                 QSize(48, 48)}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QIcon lazy = symbolIcon(name, palette);
                EXPECT_EQ(lazy.pixmap(size, 1.0, mode).toImage(), whole.pixmap(size, 1.0, mode).toImage())
                    << name.toStdString() << " " << size.width() << "×" << size.height() << " mode " << mode;
                EXPECT_EQ(lazy.actualSize(size, mode), whole.actualSize(size, mode));
            }
        }
        const QIcon lazy = symbolIcon(name, palette);
        EXPECT_EQ(lazy.availableSizes(QIcon::Normal), whole.availableSizes(QIcon::Normal));
    }
}

}  // namespace symbolIconTest

#include "app/shell/SymbolIcon.h"

#include "kit/ui/symbols/Symbols.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace pennwick {

QPixmap symbolPixmap(const QString& name, const QColor& color, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, name, QRectF(0, 0, side, side), color);
    return pixmap;
}

namespace {

// The symbol drawn the first time a mode of it is asked for, at the one side the request
// needs: a toolbar paints a handful of its buttons' pictures, in one mode and at one size
// each, and the window's first picture need not wait for the rest. What it hands out is
// what an icon of all the pictures drawn at once hands out.
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString name, QColor normal, QColor disabled)
        : name_(std::move(name)), normal_(std::move(normal)), disabled_(std::move(disabled))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnFor(mode, sideFor(size)).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnFor(mode, sideFor(size)).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        for (int side : sides)
            drawnFor(mode, side);
        return icon_.availableSizes(mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal scale = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }
    QIconEngine* clone() const override { return new SymbolEngine(*this); }
    QString key() const override { return QStringLiteral("PennwickSymbol"); }

private:
    static constexpr int sides[] = {18, 36};

    // The picture an icon of both sides hands out for `size`: the smaller one when both
    // are at least as large, the larger one otherwise.
    static int sideFor(const QSize& size)
    {
        const qint64 asked = qint64(size.width()) * size.height();
        return asked <= qint64(sides[0]) * sides[0] ? sides[0] : sides[1];
    }

    // Every mode but the disabled one shows the normal pictures, as when only those two
    // are given.
    const QIcon& drawnFor(QIcon::Mode mode, int side)
    {
        const bool disabled = mode == QIcon::Disabled;
        bool& done = drawn_[disabled ? 1 : 0][side == sides[0] ? 0 : 1];
        if (!done) {
            done = true;
            icon_.addPixmap(symbolPixmap(name_, disabled ? disabled_ : normal_, side), disabled ? QIcon::Disabled : QIcon::Normal);
        }
        return icon_;
    }

    QString name_;
    QColor normal_;
    QColor disabled_;
    QIcon icon_;
    bool drawn_[2][2] = {{false, false}, {false, false}};
};

}  // namespace

QIcon symbolIcon(const QString& name, const QPalette& palette)
{
    return QIcon(new SymbolEngine(name, palette.color(QPalette::Active, QPalette::WindowText),
                                  palette.color(QPalette::Disabled, QPalette::WindowText)));
}

}  // namespace pennwick

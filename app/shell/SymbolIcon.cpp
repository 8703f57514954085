#include "app/shell/SymbolIcon.h"

#include "kit/ui/symbols/Symbols.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace pennwick {

namespace {

QPixmap drawn(const QString& name, const QColor& color, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, name, QRectF(0, 0, side, side), color);
    return pixmap;
}

// The symbol drawn the first time a mode of it is asked for: a toolbar paints a handful of
// its buttons' pictures, in one mode each, and the window's first picture need not wait
// for the rest. What it hands out is what an icon of all the pictures drawn at once hands out.
class SymbolEngine final : public QIconEngine {
public:
    SymbolEngine(QString name, QColor normal, QColor disabled)
        : name_(std::move(name)), normal_(std::move(normal)), disabled_(std::move(disabled))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnFor(mode).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnFor(mode).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return drawnFor(mode).availableSizes(mode, state);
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
    // Every mode but the disabled one shows the normal pictures, as when only those two
    // are given.
    const QIcon& drawnFor(QIcon::Mode mode)
    {
        const bool disabled = mode == QIcon::Disabled;
        bool& done = disabled ? disabledDrawn_ : normalDrawn_;
        if (!done) {
            done = true;
            for (int side : {18, 36})
                icon_.addPixmap(drawn(name_, disabled ? disabled_ : normal_, side),
                                disabled ? QIcon::Disabled : QIcon::Normal);
        }
        return icon_;
    }

    QString name_;
    QColor normal_;
    QColor disabled_;
    QIcon icon_;
    bool normalDrawn_ = false;
    bool disabledDrawn_ = false;
};

}  // namespace

QIcon symbolIcon(const QString& name, const QPalette& palette)
{
    return QIcon(new SymbolEngine(name, palette.color(QPalette::Active, QPalette::WindowText),
                                  palette.color(QPalette::Disabled, QPalette::WindowText)));
}

}  // namespace pennwick

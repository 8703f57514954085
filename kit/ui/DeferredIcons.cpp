/*
 * Stands a light icon engine in for a real icon and builds the real one on demand. The engine
 * keeps a factory function; the first request that needs pictures goes through icon(), which runs
 * the factory, stores the result and forwards to it from then on. DeferringStyle hands out such
 * icons for three standard pictures and passes the rest to its base, while fromFile() uses the
 * same engine for a path.
 */
#include "kit/ui/DeferredIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <functional>

#include <optional>

namespace pennwick::DeferredIcons {

namespace {

// An icon that makes the real one the first time anything about its pictures is wanted.
class DeferredIcon final : public QIconEngine {
public:
    explicit DeferredIcon(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Qt passes `size` in device pixels, but QIcon::pixmap() with a ratio expects logical
        // ones: 32x32 at scale 2 is asked for as 16x16 at ratio 2. A scale of zero or less cannot
        // be divided by, so the size is then used as it is.
        return icon().pixmap(scale > 0 ? (QSizeF(size) / scale).toSize() : size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The style's own icon is never empty: asking must not read it.
    bool isNull() override { return loaded_ ? loaded_->isNull() : false; }
    QString key() const override { return QStringLiteral("pennwick-deferred"); }
    QIconEngine* clone() const override
    {
        auto* copy = new DeferredIcon(make_);
        // A clone takes over an icon already made; one cloned earlier runs the factory for itself.
        copy->loaded_ = loaded_;
        return copy;
    }

private:
    const QIcon& icon()
    {
        // The optional records that the factory has run, so even a null result is kept and not
        // tried again.
        if (!loaded_)
            loaded_ = make_();
        return *loaded_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> loaded_;
};

class DeferringStyle final : public QProxyStyle {
public:
    explicit DeferringStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // The factory runs after this call has returned, so it keeps its own copy of the option,
        // cut down to the QStyleOption base, and drops the widget. The QPointer covers a style
        // destroyed before the icon is drawn, which then yields an empty icon.
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton
            || which == SP_LineEditClearButton)
            // The option's direction picks the arrow.
            return QIcon(new DeferredIcon([base = QPointer<QStyle>(baseStyle()), which,
                                           kept = option ? std::optional<QStyleOption>(*option) : std::nullopt] {
                return base ? base->standardIcon(which, kept ? &*kept : nullptr) : QIcon();
            }));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

QStyle* over(QStyle* base) { return new DeferringStyle(base); }

// over() runs first and makes the current style the proxy's base, owned by it, so that replacing
// the application's style does not destroy it.
void install() { QApplication::setStyle(over(QApplication::style())); }

QIcon fromFile(const QString& path)
{
    // The path is captured by value and opened only at first use, so the file must still be there
    // then.
    return QIcon(new DeferredIcon([path] { return QIcon(path); }));
}

}  // namespace pennwick::DeferredIcons

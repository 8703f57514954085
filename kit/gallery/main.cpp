// The kit gallery: every kit surface in one window, or written to PNG files.
//
//   pennwick-kit-gallery                     browse the surfaces
//   pennwick-kit-gallery --surface NAME      show one surface (a welcome in its own window)
//   pennwick-kit-gallery --snapshot NAME     show one surface in a snapshot window
//   pennwick-kit-gallery --dark              start in the dark appearance
//   pennwick-kit-gallery --snapshot-update   panels show the sample update offer
//   pennwick-kit-gallery --render DIR        write every surface, light and dark, to DIR

#include "kit/gallery/Render.h"
#include "kit/gallery/Surfaces.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/KitWindows.h"
#include "kit/ui/Snapshot.h"
#include "kit/ui/SnapshotWindow.h"
#include "kit/ui/symbols/Symbols.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTextStream>
#include <QVBoxLayout>

using namespace pennwick;

namespace {

// Every measure is a fraction of `side`, so the three sizes show one drawing and the icon can
// serve small and large uses. At 96 the inset is 5.76, which leaves a square of 84.48 with a
// corner radius of 21.12.
QIcon galleryIcon()
{
    QIcon icon;
    for (int side : {48, 96, 192}) {
        QPixmap pixmap(side, side);
        // A new pixmap starts with undefined contents; without the fill the area outside the
        // rounded corners could show noise.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const qreal inset = side * 0.06;
        shape.addRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), side * 0.22, side * 0.22);
        painter.fillPath(shape, gallery::sampleBrand().color);
        paintSymbol(painter, u"square.and.pencil", QRectF(side * 0.22, side * 0.2, side * 0.56, side * 0.56),
                    contrastColor(gallery::sampleBrand()));
        // The painter lets go of the pixmap before the icon takes it, since a pixmap should not be
        // copied while it is being painted on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The scroll area takes ownership of the surface and leaves it at its own size, so a page looks
// the same however large the gallery window is.
QWidget* scrolled(QWidget* surface)
{
    auto* area = new QScrollArea;
    area->setWidget(surface);
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return area;
}

// List rows and stack pages both follow the order of `gallery::surfaces()`, which is what lets a
// row number serve directly as a page index. The window has no parent, so the caller owns it.
QWidget* galleryWindow()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Kit Gallery"));
    auto* row = new QHBoxLayout(window);
    auto* side = new QVBoxLayout;
    auto* list = new QListWidget;
    auto* dark = new QCheckBox(QStringLiteral("Dark"));
    // Set before `toggled` is connected, so the starting state does not set off a rebuild.
    dark->setChecked(colorSchemeOf(QApplication::palette()) == ColorScheme::dark);
    side->addWidget(list, 1);
    side->addWidget(dark);
    auto* stack = new QStackedWidget;
    auto rebuild = [list, stack] {
        while (stack->count() > 0) {
            QWidget* page = stack->widget(0);
            stack->removeWidget(page);
            // `removeWidget` takes the page out of the stack without deleting it; without this
            // call each rebuild would leave the old pages behind.
            page->deleteLater();
        }
        for (const gallery::Surface& surface : gallery::surfaces())
            stack->addWidget(scrolled(surface.make()));
        // Keeps the chosen surface across a rebuild. On the first run no row is current, and the
        // -1 becomes page 0.
        stack->setCurrentIndex(std::max(0, list->currentRow()));
    };
    for (const gallery::Surface& surface : gallery::surfaces())
        list->addItem(surface.title);
    list->setFixedWidth(220);
    QObject::connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    // The palette changes first, so the new pages are made under it.
    QObject::connect(dark, &QCheckBox::toggled, window, [rebuild](bool on) {
        QApplication::setPalette(kitPalette(on ? ColorScheme::dark : ColorScheme::light));
        rebuild();
    });
    rebuild();
    list->setCurrentRow(0);
    row->addLayout(side);
    row->addWidget(stack, 1);
    window->resize(1100, 760);
    return window;
}

// Exit code 2 tells a wrong name apart from a failed render, which ends with 1.
int unknownSurface(const QString& name)
{
    QTextStream err(stderr);
    err << "no surface named \"" << name << "\"; there are:";
    for (const gallery::Surface& surface : gallery::surfaces())
        err << " " << surface.name;
    err << "\n";
    return 2;
}

} // namespace

// The modes are tried in the order render, snapshot, surface, gallery, and the first one asked for
// wins.
int main(int argc, char* argv[])
{
    // Comes before QApplication, which removes the options it recognises from `argv`.
    CorvaloSnapshot::captureArguments(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pennwick-kit-gallery"));
    QApplication::setApplicationVersion(QStringLiteral(PENNWICK_GALLERY_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const bool dark = CorvaloSnapshot::has(u"--dark");
    // Must precede `galleryWindow`, which ticks its Dark box from this palette.
    QApplication::setPalette(kitPalette(dark ? ColorScheme::dark : ColorScheme::light));
    QApplication::setWindowIcon(galleryIcon());

    if (const auto directory = CorvaloSnapshot::value(u"--render")) {
        const int failures = gallery::renderAll(*directory);
        return failures == 0 ? 0 : 1;
    }
    if (const auto name = CorvaloSnapshot::value(u"--snapshot")) {
        const gallery::Surface* surface = gallery::findSurface(*name);
        if (!surface)
            return unknownSurface(*name);
        CorvaloSnapshot::show(surface->make(), gallery::sampleBrand(), CorvaloSnapshot::Surface::menu);
        return app.exec();
    }
    // Declared after `app` and so destroyed before it, as widgets must not outlive the application
    // object.
    std::unique_ptr<QWidget> window;
    if (const auto name = CorvaloSnapshot::value(u"--surface")) {
        const gallery::Surface* surface = gallery::findSurface(*name);
        if (!surface)
            return unknownSurface(*name);
        // The welcome screens in the kit's own windows, which size themselves to them.
        if (*name == u"welcome-page") {
            WelcomeWindow::show(QStringLiteral("Welcome"), surface->make);
            return app.exec();
        }
        if (name->startsWith(u"welcome-step")) {
            WelcomeStepsWindow::show(QStringLiteral("Welcome"), [] { QApplication::quit(); }, surface->make);
            return app.exec();
        }
        window.reset(surface->make());
    } else {
        window.reset(galleryWindow());
    }
    window->show();
    return app.exec();
}

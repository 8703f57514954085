#include "app/models/note-printing/NotePrinting.h"

#include "app/models/note-printing/PageDevice.h"
#include "app/models/note-printing/PrintComposer.h"
#include "app/models/note-printing/PrintedNote.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace pennwick::NotePrinting {

QPageLayout pageLayout(const QPageSize& paper)
{
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

void print(const PrintedNote& note, QPagedPaintDevice& device)
{
    device.setPageLayout(pageLayout(device.pageLayout().pageSize()));
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    const auto document = PrintComposer::compose(note, area.width(), area.height());
    QPainter target(&device);
    // The note is laid out in points; the device may count finer.
    const double scaleX = device.logicalDpiX() / 72.0;
    const double scaleY = device.logicalDpiY() / 72.0;
    const int pages = document->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        target.save();
        {
            PageDevice onePage(target, QRectF(0, 0, area.width() * scaleX, area.height() * scaleY));
            QPainter painter(&onePage);
            painter.scale(scaleX, scaleY);
            const QRectF shown(0, page * area.height(), area.width(), area.height());
            painter.translate(0, -shown.top());
            // Half a point short of the next page, whose first line starts exactly there.
            painter.setClipRect(shown.adjusted(0, 0, 0, -0.5));
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = shown;
            context.palette.setColor(QPalette::Text, PrintComposer::Colors::text());
            document->documentLayout()->draw(&painter, context);
        }
        target.restore();
    }
}

Expected<void, QString> exportPdf(const PrintedNote& note, const QString& path, const QPageSize& paper)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Unexpected(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(note.title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(72);
        writer.setPageLayout(pageLayout(paper));
        print(note, writer);
    }
    // Flushed before the commit, which does not see the error of bytes it still had to
    // write itself: on a full disk it would leave an empty PDF and report success.
    if (!file.flush() || !file.commit())
        return Unexpected(file.errorString());
    return {};
}

}  // namespace pennwick::NotePrinting

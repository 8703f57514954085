/*
 * Gives the editor tests a fixed body font and a picture decoder that reads no files, so expected
 * sizes depend on numbers the test chose. A test sets the size, passes the function from decoder()
 * to an editor and later reads the call count.
 */
#pragma once

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-view/LiveEditor.h"
#include "app/views/note-view/NoteImages.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <memory>

namespace pennwick::editortest {

inline QFont bodyFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(13);
    return f;
}

// A decoder that paints a picture of a fixed size and counts its calls.
struct FakeDecoder {
    // Shared, so the function handed out and this struct count in one place.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    QSize size{400, 200};

    PictureDecoder decoder() const
    {
        // The size is copied here: changing it later doesn't affect a function already handed out.
        return [calls = calls, size = size](const ImageFile& file, int pixels) -> DecodedPicture {
            ++*calls;
            if (file.filename.startsWith(u"missing"))
                return {QImage(), DecodedPicture::Failure::missing};
            // Never enlarges: 1000x2000 asked for at 512 pixels gives 512x1024, while 400x200
            // stays as it is. The width must not be zero, since the height is divided by it.
            const int width = std::min(size.width(), pixels);
            QImage image(width, size.height() * width / size.width(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            QLinearGradient g(0, 0, image.width(), image.height());
            g.setColorAt(0, QColor(40, 110, 200));
            g.setColorAt(1, QColor(250, 170, 60));
            p.fillRect(image.rect(), g);
            return {image, std::nullopt};
        };
    }
};

}  // namespace pennwick::editortest

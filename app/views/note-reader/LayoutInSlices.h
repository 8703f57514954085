#pragma once

#include <QObject>
#include <QPointer>

class QAbstractTextDocumentLayout;
class QTextDocument;

namespace pennwick {

// Qt's text layout lays a long document out lazily once it changes width or comes new, on a
// timer of its own and in steps that double up to 200,000 characters: on a long note one
// step holds the window for a hundred milliseconds and more. This takes those steps over
// and lays out, at each turn of that timer, only as many blocks as the time given allows.
class LayoutInSlices final : public QObject {
    Q_OBJECT
public:
    explicit LayoutInSlices(double milliseconds, QObject* parent = nullptr);

    // Takes over the lazy layout of `document` (none: of no document).
    void watch(QTextDocument* document);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool layOutSlice();

    QPointer<QTextDocument> document_;
    QPointer<QAbstractTextDocumentLayout> layout_;
    double milliseconds_;
    // How fast the last slice laid blocks out, to size the next one.
    double blocksPerMillisecond_ = 0;
};

}  // namespace pennwick

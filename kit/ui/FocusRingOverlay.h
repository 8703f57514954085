#pragma once

// Lies over a host page and draws the focus ring around its focused control, so the
// ring is never covered by a sibling and never changes anyone's layout.

#include <QPointer>
#include <QWidget>

namespace pennwick {

class FocusRingOverlay : public QWidget {
public:
    explicit FocusRingOverlay(QWidget* host);

    // The focused control's bounds in the host, when it should have a ring now.
    QRectF ringedControlBounds() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* now);

    QWidget* host_;
    QPointer<QWidget> watched_;
};

} // namespace pennwick

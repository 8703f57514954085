#pragma once

// An on/off switch: a rounded track, filled with the tint while on, and a round knob
// that sits at the end the value names.

#include <QAbstractButton>
#include <QColor>

namespace pennwick {

class KitSwitch : public QAbstractButton {
public:
    enum class Size { regular, small };

    explicit KitSwitch(Size size = Size::regular, QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QRectF track() const;

    Size m_size;
    QColor m_tint;
};

} // namespace pennwick

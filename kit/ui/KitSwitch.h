#pragma once

// An on/off switch: a rounded track, filled with the tint while on, and a round knob
// that sits at the end the value names.

#include "kit/ui/BoolBinding.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace pennwick {

class KitSwitch : public QAbstractButton {
public:
    enum class Size { regular, small };

    explicit KitSwitch(Size size = Size::regular, QWidget* parent = nullptr);

    // Without a tint of its own the switch takes the page's accent (the highlight).
    void setTint(const QColor& tint);
    QColor tint() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QRectF track() const;

    Size size_;
    std::optional<QColor> tint_;
};

class LoginItem;

// Shows `binding`'s value; a flip writes it and then shows what `get` reads back, so a
// write that did not take leaves the switch where the value is.
void bindSwitch(QAbstractButton* toggle, BoolBinding binding);
// Binds to the login item and follows its changes from anywhere.
void bindSwitch(QAbstractButton* toggle, LoginItem& item);

} // namespace pennwick

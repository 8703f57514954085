/*
 * Declares a header whose switch mirrors a BoolBinding instead of owning the value. The dot colour
 * is stored here and can be replaced later.
 */
#pragma once

#include "kit/ui/BoolBinding.h"
#include "kit/ui/Brand.h"
#include "kit/ui/KitSwitch.h"

#include <QColor>
#include <QEvent>
#include <QString>
#include <QWidget>

class QLabel;

namespace pennwick {

class KitSwitch;

// The head of a panel: the application's icon, name, status dot and on/off switch.
class PanelHeader : public QWidget {
public:
    static constexpr int kSpacing = 12;
    static constexpr int kIconSize = 40;
    static constexpr int kDot = 8;
    // Least width and height of the switch widget, in logical pixels.
    static constexpr int kSwitchArea = 44;

    PanelHeader(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                bool isSwitchEnabled, QWidget* parent = nullptr);

    KitSwitch* toggle() const { return toggle_; }
    QLabel* statusLabel() const { return status_; }
    QColor dotColor() const { return dotColor_; }
    void setDotColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();
    void showValue();

    CorvaloBrand brand_;
    // Read by the dot at paint time, so a change must be followed by a repaint.
    QColor dotColor_;
    // Either function may be empty: no getter reads as off, and no setter ignores the toggle.
    BoolBinding isOn_;
    QWidget* dot_;
    QLabel* status_;
    KitSwitch* toggle_;
};

}  // namespace pennwick

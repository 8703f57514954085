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
    static constexpr int kSwitchArea = 44;

    PanelHeader(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                bool isSwitchEnabled, QWidget* parent = nullptr);

    KitSwitch* toggle() const { return m_toggle; }
    QLabel* statusLabel() const { return m_status; }
    QColor dotColor() const { return m_dotColor; }
    void setDotColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();
    void showValue();

    CorvaloBrand m_brand;
    QColor m_dotColor;
    BoolBinding m_isOn;
    QWidget* m_dot;
    QLabel* m_status;
    KitSwitch* m_toggle;
};

}  // namespace pennwick

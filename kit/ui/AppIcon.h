#pragma once

// The running application's icon, stretched into a square of the given side.

#include <QWidget>

namespace pennwick {

class AppIcon : public QWidget {
public:
    explicit AppIcon(qreal size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace pennwick

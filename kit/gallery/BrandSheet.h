#pragma once

// The brand values at a glance: the font roles, the fixed colours, the palette, the
// contrast colour on the brand and the brand gradient.

#include "kit/ui/Brand.h"

#include <QWidget>

namespace pennwick::gallery {

class BrandSheet : public QWidget {
public:
    explicit BrandSheet(CorvaloBrand brand, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CorvaloBrand brand_;
};

} // namespace pennwick::gallery

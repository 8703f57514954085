#pragma once

#include "kit/ui/Brand.h"

#include <QWidget>

namespace pennwick {

// The progress line's dots, one per step (at least one), the current one in the accent.
class StepDots : public QWidget {
public:
    static constexpr int kDot = 8;
    static constexpr int kSpacing = 8;

    StepDots(CorvaloBrand brand, int step, int stepCount, QWidget* parent = nullptr);

    int count() const { return count_; }
    QColor dotColor(int number) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CorvaloBrand brand_;
    int step_;
    int count_;
};

}  // namespace pennwick

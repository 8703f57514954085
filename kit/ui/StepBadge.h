#pragma once

#include "kit/ui/Brand.h"

#include <QString>
#include <QWidget>

namespace pennwick {

// The current step's number on a soft disc of the accent, or the green check once done.
class StepBadge : public QWidget {
public:
    static constexpr int kSide = 24;

    StepBadge(CorvaloBrand brand, int step, bool isDone, QWidget* parent = nullptr);

    bool showsCheck() const { return isDone_; }
    QString number() const { return isDone_ ? QString() : QString::number(step_); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CorvaloBrand brand_;
    int step_;
    bool isDone_;
};

}  // namespace pennwick

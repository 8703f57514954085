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

    bool showsCheck() const { return m_isDone; }
    QString number() const { return m_isDone ? QString() : QString::number(m_step); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CorvaloBrand m_brand;
    int m_step;
    bool m_isDone;
};

}  // namespace pennwick

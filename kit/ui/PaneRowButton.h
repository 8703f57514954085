#pragma once

#include "kit/ui/Brand.h"
#include "kit/ui/PreferencesPane.h"

#include <QAbstractButton>

namespace pennwick {

// One row of the pane list: a symbol and a one-line title on a 40-point rounded row.
class PaneRowButton : public QAbstractButton {
public:
    static constexpr int kHeight = 40;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 8;
    static constexpr qreal kCornerRadius = 12;
    static constexpr qreal kRingRadius = 16;
    static constexpr double kSelectedFillOpacity = 0.25;
    static constexpr double kMinimumTitleScale = 0.8;

    PaneRowButton(PreferencesPane pane, CorvaloBrand brand, QWidget* parent = nullptr);

    const PreferencesPane& pane() const { return pane_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QColor symbolColor() const;
    QFont titleFont() const;
    // The title's font after shrinking it toward 0.8 of its size to fit `width`.
    QFont fittedTitleFont(int width) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PreferencesPane pane_;
    CorvaloBrand brand_;
    bool selected_ = false;
};

}  // namespace pennwick

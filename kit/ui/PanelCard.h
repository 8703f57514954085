#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pennwick {

// A card of stacked views for panels: filled, or translucent "glass" for coloured
// backgrounds.
class PanelCard : public QWidget {
public:
    static constexpr int kPadding = 12;
    static constexpr qreal kCornerRadius = 16;

    enum class Fill { card, glass };

    explicit PanelCard(int spacing, Fill fill = Fill::card, QWidget* parent = nullptr);

    // Stacks the view (taken over) under the ones before it, at the leading edge.
    void addWidget(QWidget* view);
    Fill fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Fill fill_;
    QVBoxLayout* column_;
};

}  // namespace pennwick

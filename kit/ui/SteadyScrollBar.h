#pragma once

#include <QRect>
#include <QScrollBar>

#include <optional>

namespace pennwick {

// A scroll bar drawn again only when what it shows changes. Qt draws a scroll bar anew
// at every change of its range or value, and drawing one costs more than the rest of a
// Return in a long note; there the range is millions of pixels, and a new line changes
// it without moving the handle by a pixel. A long list filling in grows its range at every
// turn with its handle at its least length; the style's gradients down a tall bar are
// split among Qt's painting threads and waited for, which on a busy machine held the
// window tens of milliseconds a turn.
class SteadyScrollBar final : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a change of range or value can change in the drawing.
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    std::optional<Look> shown_;
};

}  // namespace pennwick

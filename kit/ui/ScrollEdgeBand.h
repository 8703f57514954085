#pragma once

// The band under a fixed window's title while its content is scrolled: a strip of the
// bar colour across the full width with a hairline along its bottom edge, so that the
// scrolled content does not run up to the title. It fades in and out (at once when the
// desktop turns animations off), takes no clicks and is not read out.

#include <QWidget>

class QAbstractScrollArea;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace pennwick {

class ScrollEdgeBand : public QWidget {
public:
    static constexpr int kHeight = 28;

    // Lies over the top of `area` and follows its vertical scrolling.
    explicit ScrollEdgeBand(QAbstractScrollArea* area);

    // Whether the content counts as scrolled: more than 1 point away from the top.
    bool isScrolled() const { return scrolled_; }
    // How much of the band shows now, from 0 to 1 (it may be fading).
    double shownOpacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void fit();

    QAbstractScrollArea* area_;
    QGraphicsOpacityEffect* effect_;
    QPropertyAnimation* fade_;
    bool scrolled_ = false;
};

// Whether the desktop asks for no animations: the style gives them no time.
bool animationsOff(const QWidget* widget);

} // namespace pennwick

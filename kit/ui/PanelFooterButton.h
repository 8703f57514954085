/*
 * Declares a fixed-size icon button that overrides QAbstractButton's painting, event, hiding and
 * hit-test hooks. The title is never painted; it serves as tooltip and accessible name.
 */
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

namespace pennwick {

// One of a panel footer's round buttons, with an optional dot.
class PanelFooterButton : public QAbstractButton {
public:
    static constexpr int kSide = 32;
    static constexpr int kDot = 8;

    PanelFooterButton(const QString& title, const QString& symbol, bool showsDot, const QColor& dotColor,
                      std::function<void()> action, std::function<void(bool)> focusChanged,
                      QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const QString& symbolName() const { return symbol_; }
    bool showsDot() const { return showsDot_; }
    bool isHovered() const { return isHovered_; }
    QColor dotColor() const { return dotColor_; }
    // Changes the colour alone: whether a dot is drawn is settled in the constructor.
    void setDotColor(const QColor& color);

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString title_;
    QString symbol_;
    bool showsDot_;
    QColor dotColor_;
    // May be empty. Otherwise it gets true on focus in, and false on focus out or on hiding.
    std::function<void(bool)> focusChanged_;
    // Kept by the enter and leave events, and read when painting.
    bool isHovered_ = false;
};

}  // namespace pennwick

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

    const QString& title() const { return m_title; }
    const QString& symbolName() const { return m_symbol; }
    bool showsDot() const { return m_showsDot; }
    bool isHovered() const { return m_isHovered; }
    QColor dotColor() const { return m_dotColor; }
    void setDotColor(const QColor& color);

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_title;
    QString m_symbol;
    bool m_showsDot;
    QColor m_dotColor;
    std::function<void(bool)> m_focusChanged;
    bool m_isHovered = false;
};

}  // namespace pennwick

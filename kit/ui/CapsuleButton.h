#pragma once

// A push button drawn as a capsule: prominent (filled with a colour, its label in white
// or black, whichever reads better) or bordered (a faint fill and a hairline, the label
// in the primary colour). It takes a capsule focus ring and never stretches.

#include <QAbstractButton>
#include <QColor>

#include <optional>

class QKeyEvent;

namespace pennwick {

class CapsuleButton : public QAbstractButton {
public:
    enum class Look { prominent, bordered };
    enum class Size { small, large, extraLarge };

    // `tint` fills a prominent button; a bordered one ignores it.
    CapsuleButton(const QString& text, Look look, Size size, const QColor& tint = {}, QWidget* parent = nullptr);

    Look look() const { return look_; }
    // What a prominent button is filled with now: the tint, at half opacity while disabled.
    QColor fill() const;
    QColor labelColor() const;
    void setMinimumLabelHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    int height() const;

    Look look_;
    Size size_;
    QColor tint_;
    int minimumLabelHeight_ = 0;
};

// Return or Enter without a modifier: the key that presses a page's default button.
bool isDefaultActionKey(const QKeyEvent* event);

} // namespace pennwick

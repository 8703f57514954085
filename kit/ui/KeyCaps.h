#pragma once

// Keyboard shortcuts on screen: a row of small rounded key caps. The views capture no
// keys: the caller edits and re-creates them as editing proceeds.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace pennwick {

class KeyCaps : public QWidget {
public:
    static constexpr int kSpacing = 4;
    static constexpr int kMinimumSide = 20;
    static constexpr int kWidePadding = 8;
    static constexpr qreal kCornerRadius = 4;

    explicit KeyCaps(QStringList keys, QWidget* parent = nullptr);

    const QStringList& keys() const { return keys_; }
    // Side padding of a cap: none for a single character, so "⌘" stays square.
    static int horizontalPadding(const QString& key);
    QList<QRect> capFrames() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList keys_;
};

} // namespace pennwick

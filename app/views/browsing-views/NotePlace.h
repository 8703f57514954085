#pragma once

#include "core/preferences/PreferenceValues.h"

#include <QWidget>

namespace pennwick {

// The folder line of a row or a card: the folder symbol and the folder's name, in the
// secondary colour, on one line. Rows and cards paint it; the widget shows the same.
class NotePlace final : public QWidget {
    Q_OBJECT

public:
    NotePlace(QString name, TextSize size, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QFont font(TextSize size);
    static double height(TextSize size);
    // Draws the line at the top of `rect`, the name cut at its end when it is too long.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, TextSize size, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    TextSize size_;
};

}  // namespace pennwick

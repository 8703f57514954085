#pragma once

// Shows one kit symbol, centred in a column of fixed width, in a colour of its own or
// in the widget's text colour.

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace pennwick {

class SymbolView : public QWidget {
public:
    explicit SymbolView(QString name, QWidget* parent = nullptr);

    const QString& symbolName() const { return name_; }
    void setSymbolName(QString name);

    // None: the palette's window-text colour.
    void setColor(std::optional<QColor> color);
    std::optional<QColor> color() const { return color_; }

    // The side of the symbol's square; by default the height of the font's line.
    void setSymbolSize(std::optional<qreal> side);

    // A symbol before a text: a column 20 points wide and one line of `font` tall, the
    // symbol filling the line, so it stays centred on the first line when the text wraps.
    void fitToFirstLine(const QFont& font);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal side() const;

    QString name_;
    std::optional<QColor> color_;
    std::optional<qreal> side_;
};

} // namespace pennwick

#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace pennwick {

// A text wrapped into at most a number of lines, the last shown line cut with an
// ellipsis when the text goes on. The first `leadLength` characters may take a colour of
// their own (a row's date before its excerpt).
struct ClampedText {
    QString text;
    QFont font;
    int maxLines = 1;
    int leadLength = 0;

    // The text broken into its lines for one width. Shaping text is the dear part of
    // drawing a row or a card, so what measures a text keeps its lines for drawing it.
    class Lines {
    public:
        Lines();
        ~Lines();
        Lines(Lines&&) noexcept;
        Lines& operator=(Lines&&) noexcept;

        // At most `maxLines`; 0 for no text.
        int count() const { return count_; }
        double height() const { return count_ * lineSpacing_; }
        void paint(QPainter& painter, QPointF topLeft, const QColor& color) const;

    private:
        friend struct ClampedText;
        std::unique_ptr<QTextLayout> layout_;
        // The last shown line with its ellipsis, when the text goes on after it.
        std::unique_ptr<QTextLayout> cutLine_;
        int count_ = 0;
        double lineSpacing_ = 0;
    };

    // `leadColor` colours the lead; an invalid colour leaves it as the rest.
    Lines layOut(double width, const QColor& leadColor = {}) const;

    void paint(QPainter& painter, QPointF topLeft, double width, const QColor& color,
               const QColor& leadColor = {}) const;
};

}  // namespace pennwick

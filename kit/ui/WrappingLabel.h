#pragma once

// A plain label that wraps, remembering the heights it gave for its last few widths.
// Box layouts ask a wrapping label its height for the same width many times while a
// window is laid out (for its minimum, its hint and its place), and a QLabel lays its
// whole text out again for every answer.

#include <QLabel>

#include <array>

namespace pennwick {

class WrappingLabel final : public QLabel {
public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Everything the answer depends on besides the font and the style, which change
    // through events.
    struct Asked {
        int width = -1;
        QString text;
        bool wraps = false;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        QMargins contents;
        int height = 0;
        bool operator==(const Asked& other) const
        {
            return width == other.width && wraps == other.wraps && margin == other.margin && indent == other.indent
                && alignment == other.alignment && contents == other.contents && text == other.text;
        }
    };

    mutable std::array<Asked, 4> asked_;
    mutable std::size_t next_ = 0;
};

} // namespace pennwick

#pragma once

// A plain label that wraps, measuring its text no more often than its answers need.
// Box layouts ask a wrapping label its height for the same width many times while a
// window is laid out (for its minimum, its hint and its place), and a QLabel lays its
// whole text out again for every answer; for its size hints it lays it out three to five
// times more, at widths where most short texts fit on one line anyway. This label gives
// the very answers of a QLabel, from one layout of its text on a single line wherever a
// width holds that line, and remembers them until its text, font or shape changes.

#include <QLabel>

#include <array>
#include <limits>
#include <optional>

namespace pennwick {

class WrappingLabel final : public QLabel {
public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Everything the answers depend on besides the font and the style, which change
    // through events.
    struct Look {
        QString text;
        bool measuredHere = false;
        int flags = 0;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        QMargins contents;
        QSize minimum;
        QSize maximum;
        bool operator==(const Look& other) const
        {
            return measuredHere == other.measuredHere && flags == other.flags && margin == other.margin
                && indent == other.indent && frame == other.frame && contents == other.contents
                && minimum == other.minimum && maximum == other.maximum && text == other.text;
        }
    };
    struct Hints {
        QSize preferred;
        QSize minimum;
    };
    struct Height {
        int width = std::numeric_limits<int>::min();
        int height = 0;
    };

    Look lookNow() const;
    void forgetIfChanged() const;
    void forget() const;
    QSize sizeFor(int width) const;
    QSize textSize(const QFontMetrics& metrics, int width, int flags) const;
    const Hints& hints() const;
    // The hints of a label measured here, or none when QLabel answers.
    const Hints* ownHints() const;

    mutable Look look_;
    mutable std::optional<QSize> oneLine_;
    mutable std::optional<Hints> hints_;
    mutable std::array<Height, 4> heights_{};
    mutable std::size_t next_ = 0;
};

} // namespace pennwick

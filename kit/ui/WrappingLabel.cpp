#include "kit/ui/WrappingLabel.h"

#include <QEvent>
#include <QStyle>

#include <algorithm>

namespace pennwick {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
}

WrappingLabel::Look WrappingLabel::lookNow() const
{
    Look look;
    look.text = text();
    // A label that shows a picture, selects its text or names a shortcut for a buddy
    // measures through a text document or with mnemonics: QLabel answers for those.
    look.measuredHere = textFormat() == Qt::PlainText && !look.text.isEmpty() && buddy() == nullptr
        && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
    look.flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    look.margin = margin();
    look.indent = indent();
    look.frame = frameWidth();
    look.contents = contentsMargins();
    look.minimum = minimumSize();
    look.maximum = maximumSize();
    return look;
}

void WrappingLabel::forget() const
{
    oneLine_.reset();
    hints_.reset();
    heights_ = {};
    look_ = Look();
}

void WrappingLabel::forgetIfChanged() const
{
    Look now = lookNow();
    if (now == look_)
        return;
    forget();
    look_ = std::move(now);
}

// The bounds of the text laid out at `width`. A text whose lines all fit is laid out
// the same at every width that holds them: its one layout on unbounded lines answers
// for all of those.
QSize WrappingLabel::textSize(const QFontMetrics& metrics, int width, int flags) const
{
    if (!oneLine_)
        oneLine_ = metrics.boundingRect(0, 0, QWIDGETSIZE_MAX, 2000, flags, look_.text).size();
    if (width > oneLine_->width() || !(flags & Qt::TextWordWrap))
        return *oneLine_;
    return metrics.boundingRect(0, 0, width, 2000, flags, look_.text).size();
}

// What QLabel answers for a plain text label at `width`, or at the width it would pick
// for itself when `width` is negative.
QSize WrappingLabel::sizeFor(int width) const
{
    if (look_.minimum.width() > 0)
        width = std::max(width, look_.minimum.width());
    const QSize contents(look_.contents.left() + look_.contents.right(),
                         look_.contents.top() + look_.contents.bottom());
    int hextra = 2 * look_.margin;
    int vextra = hextra;
    const QFontMetrics metrics = fontMetrics();
    const int align = QStyle::visualAlignment(look_.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                              Qt::Alignment(look_.flags));
    int indentation = look_.indent;
    if (indentation < 0 && look_.frame)
        indentation = metrics.horizontalAdvance(u'x') - look_.margin * 2;
    if (indentation > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += indentation;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += indentation;
    }
    // Centring is left out: it moves the lines, not their bounds, and rounds.
    const int flags = align & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const bool tryWidth = width < 0 && (align & Qt::TextWordWrap);
    if (tryWidth)
        width = std::min(metrics.averageCharWidth() * 80, look_.maximum.width());
    else if (width < 0)
        width = 2000;
    width -= hextra + contents.width();
    QSize bounds = textSize(metrics, width, flags);
    // A wide text is narrowed to a pleasing shape, as QLabel does.
    if (tryWidth && bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > width / 2)
        bounds = textSize(metrics, width / 2, flags);
    if (tryWidth && bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > width / 4)
        bounds = textSize(metrics, width / 4, flags);
    return (QSize(bounds.width() + hextra, bounds.height() + vextra) + contents).expandedTo(look_.minimum);
}

const WrappingLabel::Hints& WrappingLabel::hints() const
{
    if (!hints_) {
        const QSize preferred = sizeFor(-1);
        // At least its widest word wide and one line high.
        QSize minimum(sizeFor(0).width(), sizeFor(QWIDGETSIZE_MAX).height());
        minimum.setHeight(std::min(minimum.height(), preferred.height()));
        hints_ = Hints{preferred, minimum};
    }
    return *hints_;
}

const WrappingLabel::Hints* WrappingLabel::ownHints() const
{
    ensurePolished();
    forgetIfChanged();
    return look_.measuredHere ? &hints() : nullptr;
}

QSize WrappingLabel::sizeHint() const
{
    const Hints* own = ownHints();
    return own ? own->preferred : QLabel::sizeHint();
}

QSize WrappingLabel::minimumSizeHint() const
{
    const Hints* own = ownHints();
    return own ? own->minimum : QLabel::minimumSizeHint();
}

int WrappingLabel::heightForWidth(int width) const
{
    forgetIfChanged();
    for (const Height& before : heights_)
        if (before.width == width)
            return before.height;
    const int height = look_.measuredHere ? sizeFor(width).height() : QLabel::heightForWidth(width);
    heights_[next_] = {width, height};
    next_ = (next_ + 1) % heights_.size();
    return height;
}

void WrappingLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
        forget();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

} // namespace pennwick

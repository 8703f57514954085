#include "kit/ui/WrappingLabel.h"

#include <QEvent>

namespace pennwick {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
}

int WrappingLabel::heightForWidth(int width) const
{
    Asked now{width, text(), wordWrap(), margin(), indent(), alignment(), contentsMargins(), 0};
    for (const Asked& before : asked_)
        if (before == now)
            return before.height;
    const int height = QLabel::heightForWidth(width);
    now.height = height;
    asked_[next_] = std::move(now);
    next_ = (next_ + 1) % asked_.size();
    return height;
}

void WrappingLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
        asked_ = {};
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

} // namespace pennwick

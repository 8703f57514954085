#include "kit/ui/PanelActionRow.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pennwick {

class PanelActionRow::Button : public QAbstractButton {
public:
    explicit Button(PanelActionRow* row)
        : QAbstractButton(row)
        , m_row(row)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fillRounded(painter, QRectF(rect()), kCornerRadius, m_row->currentFill());
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            m_row->m_isHovered = event->type() == QEvent::Enter;
            update();
        }
        return QAbstractButton::event(event);
    }

    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    PanelActionRow* m_row;
};

PanelActionRow::PanelActionRow(const QString& title, const QString& symbol, CorvaloBrand brand, Options options,
                               Perform perform, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_options(std::move(options))
    , m_icon(new SymbolView(symbol))
    , m_texts(new QWidget)
    , m_title(wrappingLabel(title, m_texts))
    , m_trailing(trailing)
{
    if (perform) {
        m_button = new Button(this);
        m_main = m_button;
        connect(m_button, &QAbstractButton::clicked, this, [perform = std::move(perform)] { perform(); });
        m_button->setEnabled(!m_options.isDisabled);
        // Qt widgets have no separate accessible value; a reader announces it after the name.
        m_button->setAccessibleName(m_options.value && !m_options.value->isEmpty() ? title + QStringLiteral(", ") + *m_options.value
                                                                                    : title);
        m_button->setAccessibleDescription(m_options.hint.value_or(QString()));
    } else {
        m_main = new QWidget(this);
    }

    auto* inner = new QHBoxLayout(m_main);
    inner->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    inner->setSpacing(kSpacing);
    m_icon->setParent(m_main);
    m_icon->setFixedWidth(20);
    m_icon->setAccessibleName(QString());
    inner->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_texts->setParent(m_main);
    m_texts->setFont(textStyleFont(TextStyle::callout, font()));
    auto* textRow = new QHBoxLayout(m_texts);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(kTextSpacing);
    m_title->setMaximumHeight(QFontMetrics(m_texts->font()).lineSpacing() * 2);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textRow->addWidget(m_title, 1, Qt::AlignVCenter);
    if (m_options.badge) {
        m_badge = plainLabel(*m_options.badge, m_texts);
        textRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    m_texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    inner->addWidget(m_texts, 1);
    m_main->setMinimumHeight(kMinimumHeight);
    m_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_main, 1);
    if (m_trailing) {
        m_trailing->setParent(this);
        // The shortcut keeps its size; the title gives way.
        m_trailing->setSizePolicy(QSizePolicy::Fixed, m_trailing->sizePolicy().verticalPolicy());
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyScheme();
}

QColor PanelActionRow::fill(bool highlighted, bool isSuggested, bool isDisabled, const QColor& brandColor,
                            ColorScheme scheme)
{
    if (highlighted && !isDisabled)
        return withOpacity(BrandPalette::primary(scheme), highlightOpacity);
    if (isSuggested && !isDisabled)
        return withOpacity(brandColor, suggestedOpacity);
    return Qt::transparent;
}

bool PanelActionRow::isHighlighted() const
{
    return m_options.hovered.value_or(m_isHovered);
}

QColor PanelActionRow::currentFill() const
{
    if (!m_button)
        return Qt::transparent;
    return fill(isHighlighted(), m_options.isSuggested, m_options.isDisabled, m_brand.color, colorScheme(this));
}

void PanelActionRow::applyScheme()
{
    m_icon->setColor(m_brand.accent(colorScheme(this)));
    m_icon->fitToFirstLine(m_texts->font());
    m_icon->setFixedWidth(20);
}

void PanelActionRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

QRectF PanelActionRow::partFrame(PanelActionRowPart part) const
{
    const QWidget* widget = nullptr;
    switch (part) {
    case PanelActionRowPart::action: widget = m_main; break;
    case PanelActionRowPart::icon: widget = m_icon; break;
    case PanelActionRowPart::text: widget = m_texts; break;
    case PanelActionRowPart::shortcut: widget = m_trailing; break;
    }
    if (!widget)
        return {};
    return QRectF(QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()));
}

void PanelActionRow::setOnLayout(LayoutReport report)
{
    const bool watching = bool(m_report);
    m_report = std::move(report);
    if (watching || !m_report)
        return;
    for (QWidget* part : {m_main, static_cast<QWidget*>(m_icon), m_texts, m_trailing})
        if (part)
            part->installEventFilter(this);
    reportChangedFrames();
}

bool PanelActionRow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_report && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        reportChangedFrames();
    return QWidget::eventFilter(watched, event);
}

void PanelActionRow::reportChangedFrames()
{
    if (!m_report)
        return;
    constexpr std::array parts{PanelActionRowPart::action, PanelActionRowPart::icon, PanelActionRowPart::text,
                               PanelActionRowPart::shortcut};
    for (PanelActionRowPart part : parts) {
        if (part == PanelActionRowPart::shortcut && !m_trailing)
            continue;
        const QRectF frame = partFrame(part);
        std::optional<QRectF>& last = m_reported[size_t(part)];
        if (last == frame)
            continue;
        last = frame;
        m_report(part, frame);
    }
}

} // namespace pennwick

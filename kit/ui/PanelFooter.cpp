/*
 * Builds the bottom of a panel: a divider, two privacy lines, then a row with the version text and
 * the icon buttons. The constructor decides which buttons exist from the callbacks and action it
 * is given, and records labels and buttons in lists. applyScheme() walks those lists to recolour
 * them, at the end of construction and on each palette change.
 */
#include "kit/ui/PanelFooter.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PanelFooterButton.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PrivacyLine.h"
#include "kit/ui/symbols/Symbols.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// A hairline in the separator colour of the scheme.
class Divider : public QWidget {
public:
    // One pixel high at any width. The colour is looked up on each paint, so the line follows the
    // scheme without a handler.
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), BrandPalette::faint(colorScheme(this)));
    }
};

}  // namespace

// Leaves the original as it is and returns a copy with another callback, so one action description
// can serve several panels.
PanelFooterAction PanelFooterAction::performing(std::function<void()> action) const
{
    PanelFooterAction copy = *this;
    copy.perform = std::move(action);
    return copy;
}

QString PanelFooter::shortVersionFrom(const QString& applicationVersion)
{
    return applicationVersion.isEmpty() ? QStringLiteral("?") : applicationVersion;
}

QString PanelFooter::shortVersion()
{
    // Worked out on the first call and kept for the life of the process. The application version
    // must be set before the first footer is built, or "?" stays.
    static const QString version = shortVersionFrom(QCoreApplication::applicationVersion());
    return version;
}

// Gives one text without a badge and three with one: version "1.2" and badge "New" become "Corvalo
// (1.2)", the middle dot and "New". The constructor relies on this order.
QStringList PanelFooter::versionLineTexts(const QString& shortVersion, const std::optional<PanelFooterAction>& action)
{
    QStringList texts{QStringLiteral("Corvalo (") + shortVersion + QStringLiteral(")")};
    if (action && action->badge)
        texts << QStringLiteral("\u00B7") << *action->badge;
    return texts;
}

PanelFooter::PanelFooter(const CorvaloBrand& brand, const QString& privacy, const QString& privacySymbol,
                         std::function<void()> showGuide, std::function<void()> showPreferences,
                         std::function<void(bool)> preferencesFocusChanged,
                         std::optional<PanelFooterAction> footerAction, QWidget* parent)
    : QWidget(parent)
    , versionLine_(new QWidget(this))
    , brand_(brand)
    , quit_([] { QCoreApplication::quit(); })

{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);

    column->addWidget(new Divider(this));

    auto* privacyLines = new QVBoxLayout;
    privacyLines->setSpacing(kPrivacySpacing);
    for (PrivacyLine* line : {new PrivacyLine(brand, this), new PrivacyLine(privacy, privacySymbol, this)}) {
        line->setFont(textStyleFont(TextStyle::callout, font()));
        privacyLines->addWidget(line);
    }
    column->addLayout(privacyLines);

    auto* versionRow = new QHBoxLayout(versionLine_);
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->setSpacing(4);
    const QStringList texts = versionLineTexts(shortVersion(), footerAction);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QLabel* text = plainLabel(texts[i], versionLine_);
        text->setFont(textStyleFont(TextStyle::caption, font()));
        // Index 1 exists only when there is a badge, and is then the middle dot, which carries no
        // information of its own.
        if (i == 1)
            text->setAccessibleName(QString());
        versionRow->addWidget(text, 0, Qt::AlignBaseline);
        versionTexts_ << text;
    }
    versionLine_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addWidget(versionLine_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    const QColor accent = brand.accent(colorScheme(this));
    // Buttons must be added through this helper: it also records them in buttons_, and
    // applyScheme() would miss one placed straight in the layout. Returning the button lets the
    // caller chain a shortcut or keep the pointer.
    auto add = [&](PanelFooterButton* button) {
        buttons->addWidget(button, 0, Qt::AlignVCenter);
        buttons_ << button;
        return button;
    };
    // Without a callback there is neither a Preferences button nor its Ctrl+comma shortcut, and
    // preferencesFocusChanged goes unused.
    if (showPreferences) {
        add(new PanelFooterButton(QCoreApplication::translate("Kit", "Preferences"), QStringLiteral("gearshape"),
                                  false, accent, std::move(showPreferences), std::move(preferencesFocusChanged), this))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    }
    if (footerAction) {
        // The only button whose pointer is kept, since it is the one that may be absent and that
        // varies between panels.
        extra_ = add(new PanelFooterButton(footerAction->title, footerAction->symbol, footerAction->showsDot, accent,
                                            footerAction->perform, {}, this));
    }
    add(new PanelFooterButton(QCoreApplication::translate("Kit", "Getting Started"),
                              QStringLiteral("questionmark.circle"), false, accent, std::move(showGuide), {}, this));
    add(new PanelFooterButton(QCoreApplication::translate("Kit", "Quit"), QStringLiteral("power"), false, accent,
                              [this] {
                                  // quit_ is read at click time rather than captured, so replacing
                                  // it later takes effect. An empty function makes the button do
                                  // nothing.
                                  if (quit_)
                                      quit_();
                              },
                              {}, this))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    column->addLayout(buttons);
    // Has to come last, because it works on the labels and buttons collected above.
    applyScheme();
}

QString PanelFooter::versionLineText() const
{
    QStringList texts;
    for (const QLabel* text : versionTexts_)
        texts << text->text();
    // Joins the labels with spaces, so the example above reads "Corvalo (1.2) · New".
    return texts.join(QLatin1Char(' '));
}

void PanelFooter::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    for (QLabel* text : versionTexts_)
        setTextColor(text, BrandPalette::secondary(scheme));
    const QColor accent = brand_.accent(scheme);
    // The buttons received a fixed accent when they were made, so a new scheme has to be passed on
    // to them here.
    for (PanelFooterButton* button : buttons_)
        button->setDotColor(accent);
}

void PanelFooter::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick

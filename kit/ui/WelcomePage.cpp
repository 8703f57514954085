/*
 * Builds a fixed-width welcome page and the numbered permission rows that can fill its card. Both
 * widgets create their children once, in the constructor, and afterwards only recolour them: a
 * palette change reaches changeEvent, which runs applyScheme again. A row's granted state is set
 * at construction, so showing a changed permission takes a new row. The page refreshes the login
 * item on every showing, and a click on the start button and the default key both end in the same
 * callback.
 */
#include "kit/ui/WelcomePage.h"

#include "kit/ui/AppIcon.h"
#include "kit/ui/CapsuleButton.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PanelRows.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PrivacyLine.h"
#include "kit/ui/SymbolView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {


// The number matters only while the permission is missing: 2 gives "2.circle", but a granted row
// gives the check whatever its number.
QString PermissionRow::symbolName(int number, bool isGranted)
{
    return isGranted ? QStringLiteral("checkmark.circle.fill") : QString::number(number) + QStringLiteral(".circle");
}

QColor PermissionRow::grantedColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
}

PermissionRow::PermissionRow(int number, bool isGranted, bool isOptional, const QString& title,
                             const QString& message, const QString& action, const QColor& color,
                             std::function<void()> perform, QWidget* parent)
    : QWidget(parent)
    , m_isGranted(isGranted)
    , m_color(color)
    , m_symbol(new SymbolView(symbolName(number, isGranted)))
    , m_title(wrappingLabel(title))
    , m_message(wrappingLabel(message))
{
    const QFont symbolFont = textStyleFont(TextStyle::title2, font());
    // Sizing by the height of the title font keeps the symbol in proportion to the text beside it.
    m_symbol->setSymbolSize(QFontMetricsF(symbolFont).height());
    // The symbol shows the state by shape and colour alone, so a screen reader needs it in words.
    m_symbol->setAccessibleName(isGranted ? QCoreApplication::translate("Kit", "Allowed")
                                          : QCoreApplication::translate("Kit", "Not allowed yet"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_title->setFont(textStyleFont(TextStyle::headline, font(), QFont::DemiBold));
    heading->addWidget(m_title, 0, Qt::AlignBaseline);
    // m_optional stays null for a required permission, which is why applyScheme tests it before
    // dimming.
    if (isOptional) {
        m_optional = plainLabel(QCoreApplication::translate("Kit", "Optional"));
        m_optional->setFont(textStyleFont(TextStyle::callout, font()));
        heading->addWidget(m_optional, 0, Qt::AlignBaseline);
    }
    heading->addStretch(1);
    column->addLayout(heading);
    m_message->setFont(textStyleFont(TextStyle::callout, font()));
    column->addWidget(m_message);
    // A granted row has nothing left to ask for, so m_button stays null and callers of button()
    // must allow for that.
    if (!isGranted) {
        m_button = new CapsuleButton(action, CapsuleButton::Look::bordered, CapsuleButton::Size::small);
        m_button->setFont(textStyleFont(TextStyle::callout, font()));
        // The connection owns the moved callback and ends with the row. Calling an empty
        // std::function would throw, hence the test.
        connect(m_button, &QAbstractButton::clicked, this, [perform = std::move(perform)] {
            if (perform)
                perform();
        });
        column->addSpacing(4);
        column->addWidget(m_button, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    // Comes last because it colours the labels created above, including the optional one.
    applyScheme();
}

void PermissionRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    m_symbol->setColor(m_isGranted ? grantedColor(scheme) : m_color);
    dimLabel(m_message, scheme);
    if (m_optional)
        dimLabel(m_optional, scheme);
}

void PermissionRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

// Adds the shared login item and delegates, so both constructors build the page with the same
// code.
WelcomeLayout::WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle,
                             const QString& privacy, const QString& privacySymbol, std::function<void()> start,
                             QWidget* extra, QWidget* permissions, QWidget* parent)
    : WelcomeLayout(std::move(brand), title, subtitle, privacy, privacySymbol, std::move(start), extra, permissions,
                    LoginItem::shared(), parent)
{
}

// The login item is kept by reference and must outlive the page. The brand is moved into m_brand
// first, so the start button has to read its colour from m_brand and not from the parameter; that
// works because m_brand is declared before m_start, and members are initialised in declaration
// order.
WelcomeLayout::WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle,
                             const QString& privacy, const QString& privacySymbol, std::function<void()> start,
                             QWidget* extra, QWidget* permissions, LoginItem& login, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_item(login)
    , m_title(wrappingLabel(title))
    , m_subtitle(wrappingLabel(subtitle))
    , m_extra(extra)
    , m_card(new GlassCard(16))
    , m_privacy(new QWidget)
    , m_login(new KitSwitch(KitSwitch::Size::small))
    , m_start(new CapsuleButton(QCoreApplication::translate("Kit", "Get Started"), CapsuleButton::Look::prominent,
                                CapsuleButton::Size::large, m_brand.color))
{
    // With the width fixed, the line breaks of the wrapped labels follow from it, and sizeHint can
    // ask for the height at that one width.
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    page->setSpacing(kSpacing);

    page->addWidget(new AppIcon(kIconSize), 0, Qt::AlignHCenter);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    m_title->setFont(textStyleFont(TextStyle::title2, font(), QFont::Bold));
    m_title->setAlignment(Qt::AlignHCenter);
    m_subtitle->setAlignment(Qt::AlignHCenter);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    page->addLayout(header);

    if (m_extra)
        page->addWidget(m_extra);

    // The member is a plain QWidget pointer, but the initialiser list made a GlassCard, so the
    // cast holds. Changing the type there means changing it here.
    static_cast<GlassCard*>(m_card)->addWidget(permissions);
    page->addWidget(m_card);

    auto* lines = new QVBoxLayout(m_privacy);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(new PrivacyLine(m_brand));
    lines->addWidget(new PrivacyLine(privacy, privacySymbol));
    // Set on the container, so that children without a font of their own inherit it.
    m_privacy->setFont(textStyleFont(TextStyle::callout, font()));
    page->addWidget(m_privacy);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    const QString loginTitle = QCoreApplication::translate("Kit", "Open at Login");
    auto* loginLabel = plainLabel(loginTitle);
    // The visible text is a separate widget: the buddy ties it to the switch, and the accessible
    // name gives the switch the same words.
    loginLabel->setBuddy(m_login);
    m_login->setAccessibleName(loginTitle);
    m_login->setTint(m_brand.color);
    bindSwitch(m_login, m_item);
    buttons->addWidget(m_login, 0, Qt::AlignVCenter);
    buttons->addWidget(loginLabel, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    // An empty callback is allowed and makes the button do nothing.
    connect(m_start, &QAbstractButton::clicked, this, [start = std::move(start)] {
        if (start)
            start();
    });
    buttons->addWidget(m_start, 0, Qt::AlignVCenter);
    page->addLayout(buttons);
    applyScheme();
}

QSize WelcomeLayout::sizeHint() const
{
    // The layout works out the height with the labels wrapped at 480, the width the page really
    // has.
    return {kWidth, heightForWidth(kWidth)};
}

void WelcomeLayout::applyScheme()
{
    dimLabel(m_subtitle, colorScheme(this));
}

void WelcomeLayout::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void WelcomeLayout::showEvent(QShowEvent* event)
{
    // The switch shows what the system says now, even when it was changed elsewhere.
    m_item.refresh();
    QWidget::showEvent(event);
}

void WelcomeLayout::keyPressEvent(QKeyEvent* event)
{
    // Going through click() uses the button's own connection and respects its enabled state. Other
    // keys go to the base class, which lets the parent have them.
    if (isDefaultActionKey(event)) {
        m_start->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pennwick

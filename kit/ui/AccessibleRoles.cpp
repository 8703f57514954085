/*
 * Replaces Qt's accessible interface of chosen widgets with one that reports another role, text,
 * state and press action. setAccessibleRole stores the role as a property on the widget and
 * registers a MarkedWidget for it; should Qt later ask for an interface anew, the installed
 * factory can read the property and build the same kind again. The property is thus the lasting
 * record, and a MarkedWidget keeps the role it was made with.
 */
#include "kit/ui/AccessibleRoles.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

namespace pennwick {

namespace {

constexpr char kRoleProperty[] = "pennwickAccessibleRole";

// Skipping an "&" and copying what follows turns "Cut && &Paste" into "Cut & Paste". An "&" at the
// very end has no next letter and is kept.
QString withoutMnemonics(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the next letter.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain.append(text[i]);
    }
    return plain;
}

class MarkedWidget : public QAccessibleWidget {
public:
    MarkedWidget(QWidget* widget, AccessibleRole kind) : QAccessibleWidget(widget, roleOf(kind, widget)), kind_(kind)
    {
        if (kind == AccessibleRole::choiceOfOne || kind == AccessibleRole::popUpChoice)
            addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    // Answers the texts that depend on the role and leaves the others to Qt. An accessible name
    // set on the widget wins over the button's text, the label or the window title. For
    // popUpChoice the shown text goes out as the value, so the name stays free to say what is
    // being chosen.
    QString text(QAccessible::Text t) const override
    {
        QWidget* w = widget();
        auto* button = qobject_cast<QAbstractButton*>(w);
        switch (kind_) {
        case AccessibleRole::choiceOfOne:
            if (t == QAccessible::Name && w->accessibleName().isEmpty() && button)
                return withoutMnemonics(button->text());
            break;
        case AccessibleRole::popUpChoice:
            if (t == QAccessible::Value && button)
                return withoutMnemonics(button->text());
            break;
        case AccessibleRole::heading:
            if (t == QAccessible::Name && w->accessibleName().isEmpty())
                if (auto* label = qobject_cast<QLabel*>(w))
                    return label->text();
            break;
        case AccessibleRole::dialog:
            if (t == QAccessible::Name && w->accessibleName().isEmpty())
                return w->windowTitle();
            break;
        case AccessibleRole::separator:
        case AccessibleRole::group:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        auto* button = qobject_cast<QAbstractButton*>(widget());
        if (kind_ == AccessibleRole::choiceOfOne && button) {
            s.checkable = true;
            s.checked = button->isChecked();
        } else if (kind_ == AccessibleRole::popUpChoice) {
            s.hasPopup = true;
            s.expandable = true;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (kind_ == AccessibleRole::choiceOfOne || kind_ == AccessibleRole::popUpChoice)
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        auto* button = qobject_cast<QAbstractButton*>(widget());
        if (name == pressAction() && button && button->isEnabled()) {
            // showMenu() does not return until the menu is closed, so this call can last as long
            // as the user takes.
            if (auto* popUp = qobject_cast<QPushButton*>(button); popUp && popUp->menu())
                popUp->showMenu();
            else
                button->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    static QAccessible::Role roleOf(AccessibleRole kind, QWidget*)
    {
        switch (kind) {
        case AccessibleRole::choiceOfOne:
            return QAccessible::RadioButton;
        case AccessibleRole::popUpChoice:
            return QAccessible::ComboBox;
        case AccessibleRole::heading:
            return QAccessible::Heading;
        case AccessibleRole::dialog:
            return QAccessible::Dialog;
        case AccessibleRole::separator:
            return QAccessible::Separator;
        case AccessibleRole::group:
            return QAccessible::Grouping;
        }
        // The factory casts a stored int to the enum, so a value outside the enumerators would end
        // here.
        return QAccessible::Client;
    }

    AccessibleRole kind_;
};

QAccessibleInterface* markedInterface(const QString&, QObject* object)
{
    // Null tells Qt that this factory has no interface for the object. The type check has to come
    // before the static cast to QWidget below.
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant kind = object->property(kRoleProperty);
    if (!kind.isValid())
        return nullptr;
    return new MarkedWidget(static_cast<QWidget*>(object), AccessibleRole(kind.toInt()));
}

}  // namespace

void setAccessibleRole(QWidget* widget, AccessibleRole role)
{
    static const bool installed = [] {
        QAccessible::installFactory(markedInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // Set before the query below, as that may run the factory, which finds the role in this
    // property.
    widget->setProperty(kRoleProperty, int(role));
    // The factory answers for our own classes. Qt's factory, asked first, answers for
    // its own (a label, a tool button): the interface already made for the widget, if
    // any, makes way for ours.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && dynamic_cast<MarkedWidget*>(made))
        return;
    // The old interface leaves Qt's cache before the new one enters; registering hands ours to
    // that cache, which then manages its lifetime.
    if (made)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessible::registerAccessibleInterface(new MarkedWidget(widget, role));
}

// Call this after the clear button is enabled: before that the field has no such child and nothing
// is named.
void setClearButtonName(QLineEdit* field, const QString& name)
{
    // The clear button is the field's one tool button, made when clearing was enabled.
    for (QAbstractButton* button : field->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        button->setAccessibleName(name);
}

}  // namespace pennwick

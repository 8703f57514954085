#pragma once

// Ready-made lines for the kit's settings pages: a status with its symbol and an
// optional action, a read-only title and value, a pop-up menu that picks one value, and
// the red of destructive actions.

#include "kit/ui/ChoiceMenu.h"
#include "kit/ui/ColorScheme.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;

namespace pennwick {

class SymbolView;

enum class PreferencesStatus { good, info, warning, waiting };

QString statusSymbol(PreferencesStatus status);
// `tint` is the page's accent, which a good status follows.
QColor statusSymbolColor(PreferencesStatus status, ColorScheme scheme, const QColor& tint);

// The red of destructive actions' labels.
QColor destructiveColor(ColorScheme scheme);

class PreferencesStatusRow : public QWidget {
public:
    static constexpr int kVerticalPadding = 12;
    static constexpr int kSpacing = 12;
    static constexpr int kActionGap = 8;

    // `action` (taken over) shows under the texts; none leaves no gap for it.
    PreferencesStatusRow(PreferencesStatus status, const QString& title, const std::optional<QString>& detail,
                         QWidget* action = nullptr, QWidget* parent = nullptr);

    SymbolView* symbol() const { return m_symbol; }
    QLabel* title() const { return m_title; }
    QLabel* detail() const { return m_detail; }
    QWidget* action() const { return m_action; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    PreferencesStatus m_status;
    SymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_detail = nullptr;
    QWidget* m_action = nullptr;
};

class PreferencesValueRow : public QWidget {
public:
    static constexpr int kMinimumHeight = 32;

    PreferencesValueRow(const QString& title, const QString& value, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* value() const { return m_value; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_value;
};

// The settings page's pop-up: the platform's own button look, a title for assistive
// technology and a keyboard focus ring.
class PreferencesChoiceMenu : public ChoiceMenu {
public:
    PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection, Label label,
                          QWidget* parent = nullptr);

    QSize sizeHint() const override { return QPushButton::sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override { QPushButton::paintEvent(event); }
};

} // namespace pennwick

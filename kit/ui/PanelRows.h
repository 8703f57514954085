#pragma once

// Compact cards and rows for panels: a card of stacked views (filled, or translucent
// "glass" for coloured backgrounds), a row of symbol, one-line title and control, the
// same with a coloured symbol and any trailing view, and the "Open at Login" row.

#include "kit/ui/Brand.h"

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

namespace pennwick {

class KitSwitch;
class LoginItem;
class SymbolView;

class PanelCard : public QWidget {
public:
    static constexpr int kPadding = 12;
    static constexpr qreal kCornerRadius = 16;

    enum class Fill { card, glass };

    explicit PanelCard(int spacing, Fill fill = Fill::card, QWidget* parent = nullptr);

    // Stacks the view (taken over) under the ones before it, at the leading edge.
    void addWidget(QWidget* view);
    Fill fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Fill m_fill;
    QVBoxLayout* m_column;
};

class GlassCard : public PanelCard {
public:
    explicit GlassCard(int spacing, QWidget* parent = nullptr)
        : PanelCard(spacing, Fill::glass, parent)
    {
    }
};

// A label of one line that ends in "…" when it does not fit.
class OneLineLabel : public QLabel {
public:
    explicit OneLineLabel(const QString& text, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

class SettingRow : public QWidget {
public:
    static constexpr int kMinimumHeight = 32;
    static constexpr int kSpacing = 8;
    static constexpr int kMinimumGap = 8;
    static constexpr int kSymbolColumn = 20;

    // `control` (taken over) sits at the trailing edge.
    SettingRow(const QString& title, const QString& symbol, QWidget* control, QWidget* parent = nullptr);

    SymbolView* symbol() const { return m_symbol; }
    OneLineLabel* title() const { return m_title; }
    QWidget* control() const { return m_control; }

protected:
    void changeEvent(QEvent* event) override;
    // None: the secondary colour of the scheme.
    void setSymbolColor(std::optional<QColor> color);

private:
    void applyScheme();

    SymbolView* m_symbol;
    OneLineLabel* m_title;
    QWidget* m_control;
    std::optional<QColor> m_symbolColor;
};

class ActionRow : public SettingRow {
public:
    ActionRow(const QString& title, const QString& symbol, const QColor& color, QWidget* trailing,
              QWidget* parent = nullptr);
};

// Follows the shared login item unless a test gives it another.
class OpenAtLoginRow : public SettingRow {
public:
    explicit OpenAtLoginRow(const QColor& color, QWidget* parent = nullptr);
    OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent = nullptr);

    KitSwitch* toggle() const;
};

} // namespace pennwick

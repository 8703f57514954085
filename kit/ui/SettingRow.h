#pragma once

#include "kit/ui/OneLineLabel.h"
#include "kit/ui/SymbolView.h"

#include <QColor>
#include <QEvent>
#include <QString>
#include <QWidget>

namespace pennwick {

class SymbolView;

// A panel row: a symbol, a one-line title and a control at its trailing edge.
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

}  // namespace pennwick

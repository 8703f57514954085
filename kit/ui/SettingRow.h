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

    SymbolView* symbol() const { return symbol_; }
    OneLineLabel* title() const { return title_; }
    QWidget* control() const { return control_; }

protected:
    void changeEvent(QEvent* event) override;
    // None: the secondary colour of the scheme.
    void setSymbolColor(std::optional<QColor> color);

private:
    void applyScheme();

    SymbolView* symbol_;
    OneLineLabel* title_;
    QWidget* control_;
    std::optional<QColor> symbolColor_;
};

}  // namespace pennwick

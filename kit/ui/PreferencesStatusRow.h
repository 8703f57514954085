#pragma once

#include "kit/ui/ControlRows.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace pennwick {

class SymbolView;

// A status line of a settings page: its symbol, a title, an optional detail and action.
class PreferencesStatusRow : public QWidget {
public:
    static constexpr int kVerticalPadding = 12;
    static constexpr int kSpacing = 12;
    static constexpr int kActionGap = 8;

    // `action` (taken over) shows under the texts; none leaves no gap for it.
    PreferencesStatusRow(PreferencesStatus status, const QString& title, const std::optional<QString>& detail,
                         QWidget* action = nullptr, QWidget* parent = nullptr);

    SymbolView* symbol() const { return symbol_; }
    QLabel* title() const { return title_; }
    QLabel* detail() const { return detail_; }
    QWidget* action() const { return action_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    PreferencesStatus status_;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* detail_ = nullptr;
    QWidget* action_ = nullptr;
};

}  // namespace pennwick

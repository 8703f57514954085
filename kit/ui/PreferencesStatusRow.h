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

}  // namespace pennwick

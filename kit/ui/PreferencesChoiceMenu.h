#pragma once

#include "kit/ui/ChoiceMenu.h"

#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

namespace pennwick {

// The settings page's pop-up: the platform's own button look, a title for assistive
// technology and a keyboard focus ring.
class PreferencesChoiceMenu : public ChoiceMenu {
public:
    PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection, Label label,
                          QWidget* parent = nullptr);

    // The platform button's size, widened so that the label keeps its padding on both sides,
    // clear of the arrow.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override { QPushButton::paintEvent(event); }
};

}  // namespace pennwick

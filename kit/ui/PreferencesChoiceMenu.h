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

    QSize sizeHint() const override { return QPushButton::sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override { QPushButton::paintEvent(event); }
};

}  // namespace pennwick

/*
 * Lays out one setting as a title, an optional note under it and a control, either side by side or
 * with the control below at the right. When the control already carries the name, both labels are
 * marked as hidden from assistive technology and the note becomes the control's description
 * instead.
 */
#include "kit/ui/PreferencesRow.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// Keeps the label's text out of assistive technologies when its row's control says it.
void hideFromAccessibility(QLabel* label)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(QString());
    label->setProperty("accessibilityHidden", true);
}

}  // namespace

PreferencesRow::PreferencesRow(const QString& title, const std::optional<QString>& note, bool controlIsNamed,
                               QWidget* control, Arrangement arrangement, QWidget* parent)
    : QWidget(parent)
    , title_(wrappingLabel(title))
    , control_(control)
{
    const QFont rowFont = textStyleFont(TextStyle::title3, font());
    auto* labels = new QVBoxLayout;
    labels->setSpacing(kLabelSpacing);
    title_->setFont(rowFont);
    labels->addWidget(title_);
    if (note) {
        note_ = wrappingLabel(*note);
        note_->setFont(rowFont);
        dimLabel(note_, colorScheme(this));
        labels->addWidget(note_);
    }
    if (controlIsNamed) {
        hideFromAccessibility(title_);
        if (note_)
            hideFromAccessibility(note_);
    }
    // Written in every case, so a description the control brought along is cleared when there is
    // no note or the control is not named.
    control_->setAccessibleDescription(controlIsNamed && note ? *note : QString());

    control_->setFont(kitFont(CorvaloFont::support, control_->font()));
    // The control keeps its size hint in both directions, leaving spare width to the labels.
    control_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    const int padding = note ? kPaddingWithNote : kPadding;
    QBoxLayout* arranged = nullptr;
    if (arrangement == Arrangement::stacked) {
        arranged = new QVBoxLayout(this);
        arranged->setSpacing(kStackedSpacing);
        arranged->addLayout(labels);
        arranged->addWidget(control_, 0, Qt::AlignRight);
    } else {
        arranged = new QHBoxLayout(this);
        arranged->setSpacing(kSpacing);
        arranged->addLayout(labels, 1);
        arranged->addWidget(control_, 0, Qt::AlignVCenter);
    }
    arranged->setContentsMargins(0, padding, 0, padding);
    // Only a lower bound: a title or note that wraps onto more lines can make the row taller.
    setMinimumHeight(kMinimumHeight);
}

void PreferencesRow::changeEvent(QEvent* event)
{
    // Only the note has a colour of its own to refresh; the title inherits its colour from the
    // palette.
    if (event->type() == QEvent::PaletteChange && note_)
        dimLabel(note_, colorScheme(this));
    QWidget::changeEvent(event);
}

}  // namespace pennwick

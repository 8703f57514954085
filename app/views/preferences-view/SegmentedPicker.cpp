#include "app/views/preferences-view/SegmentedPicker.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/PlainText.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace pennwick {

SegmentedPicker::SegmentedPicker(const QString& title, const std::vector<QString>& labels, QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    setAccessibleName(title);
    setAccessibleRole(this, AccessibleRole::group);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group_->setExclusive(true);
    for (int i = 0; i < int(labels.size()); ++i) {
        auto* button = new QPushButton(actionText(labels[size_t(i)]));
        button->setCheckable(true);
        button->setAccessibleName(labels[size_t(i)]);
        setAccessibleRole(button, AccessibleRole::choiceOfOne);
        // One stop for Tab, the chosen segment; the arrows choose among them, as among
        // radio buttons (they reach a segment that Tab passes over only when auto-exclusive).
        button->setAutoExclusive(true);
        button->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        setFocusRing(button, FocusRingShape::capsule());
        // The chosen segment reads bold: the style's pressed shade alone is too faint.
        connect(button, &QPushButton::toggled, button, [button](bool on) {
            QFont font = button->font();
            font.setBold(on);
            button->setFont(font);
            button->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        });
        group_->addButton(button, i);
        row->addWidget(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (chosen)
            chosen(id);
    });
}

void SegmentedPicker::setSelected(int index)
{
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

int SegmentedPicker::selected() const
{
    return group_->checkedId();
}

QPushButton* SegmentedPicker::segment(int index) const
{
    return static_cast<QPushButton*>(group_->button(index));
}

} // namespace pennwick

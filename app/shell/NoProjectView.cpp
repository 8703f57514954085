/*
 * Builds the greeting as one centred column of two groups: the welcome words under an icon, and
 * the folder button over a privacy line. The constructor does all the work, and nothing in the
 * view changes afterwards. A click only sets the model's flag for choosing a folder; the view
 * opens no picker itself.
 */
#include "app/shell/NoProjectView.h"

#include "app/models/application/AppModel.h"
#include "app/shell/PennwickWindow.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/StartScreenLayout.h"
#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/AppIcon.h"
#include "kit/ui/Brand.h"
#include "kit/ui/PrivacyLine.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

NoProjectView::NoProjectView(AppModel& model, QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* stack = StartScreenLayout::column(this, 400, 24);
    // The layout's parent is the column widget; the contents are made as its children, so they are
    // placed and deleted with it.
    QWidget* column = stack->parentWidget();

    auto* first = new QVBoxLayout;
    first->setSpacing(16);
    auto* icon = new AppIcon(64, column);
    icon->setAccessibleName(QString());
    first->addWidget(icon, 0, Qt::AlignHCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    title_ = StartScreenLayout::centredText(ShellTexts::welcomeTitle(), column);
    // The title's size is scaled from the label's own font, so 10 points become 15.5 and a larger
    // desktop font gives a larger title.
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.55);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    setAccessibleRole(title_, AccessibleRole::heading);
    text_ = StartScreenLayout::centredText(ShellTexts::welcomeText(), column);
    text_->setForegroundRole(QPalette::PlaceholderText);
    words->addWidget(title_);
    words->addWidget(text_);
    first->addLayout(words);
    stack->addLayout(first);

    auto* second = new QVBoxLayout;
    second->setSpacing(16);
    choose_ = StartScreenLayout::prominentButton(ShellTexts::chooseNotesFolder(), column);
    choose_->setDefault(true);
    choose_->setAutoDefault(true);
    second->addWidget(choose_, 0, Qt::AlignHCenter);
    // Worded by the kit's rule for the brand: the update check reaches the network, so the
    // line claims no more than that no data is collected.
    privacy_ = new PrivacyLine(pennwickBrand(), column);
    second->addWidget(privacy_, 0, Qt::AlignHCenter);
    stack->addLayout(second);

    StartScreenLayout::centre(this, column);
    // The model is held by reference, so it must outlive the view; the connection itself ends with
    // the view.
    connect(choose_, &QPushButton::clicked, this, [&model] { model.setChoosingFolder(true); });
}

}  // namespace pennwick

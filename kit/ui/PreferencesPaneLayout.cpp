/*
 * Lists the panes in a sidebar and shows the selected one in a detail column. A click on a row
 * runs setSelection(), then showSelection(), which marks the rows, sets the title and swaps the
 * content; only after that is selectionChosen called. Calling setSelection() from code changes the
 * page without that callback. The constructor must create the header, the detail column and the
 * rows before its first showSelection(), which uses them all.
 */
#include "kit/ui/PreferencesPaneLayout.h"

#include "kit/ui/AppIcon.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/PaneRowButton.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesHeader.h"
#include "kit/ui/PreferencesPane.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// Runs before the members exist, so the constructor fetches the columns again by position: sidebar
// at 0, detail at 1. Their widths fill the frame: 176 + 32 + 496 = 704, which is 768 less two
// margins of 32.
QWidget* twoColumns()
{
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PreferencesPaneLayout::kColumnSpacing);
    auto* sidebar = new QWidget;
    sidebar->setFixedWidth(PreferencesPaneLayout::kSidebarWidth);
    auto* detail = new QWidget;
    detail->setFixedWidth(PreferencesPaneLayout::kDetailWidth);
    row->addWidget(sidebar, 0, Qt::AlignTop);
    row->addWidget(detail, 0, Qt::AlignTop);
    return columns;
}

}  // namespace

PreferencesPaneLayout::PreferencesPaneLayout(CorvaloBrand brand, std::vector<PreferencesPane> panes,
                                             QString selection, ContentMaker content, QWidget* parent)
    : PreferencesChrome(std::move(brand), kWidth, twoColumns(), parent)
    , panes_(std::move(panes))
    , selection_(std::move(selection))
    , makeContent_(std::move(content))
    , sidebar_(PreferencesChrome::content()->layout()->itemAt(0)->widget())
    , detail_(PreferencesChrome::content()->layout()->itemAt(1)->widget())
{
    auto* side = new QVBoxLayout(sidebar_);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(int(CorvaloMetrics::pageSpacing));
    side->addWidget(new AppIcon(CorvaloMetrics::headerIcon), 0, Qt::AlignLeft);
    list_ = new QVBoxLayout;
    list_->setSpacing(4);
    side->addLayout(list_);
    side->addStretch(1);

    detailColumn_ = new QVBoxLayout(detail_);
    detailColumn_->setContentsMargins(0, 0, 0, 0);
    detailColumn_->setSpacing(int(CorvaloMetrics::pageSpacing));
    header_ = new PreferencesHeader(QString(), false);
    detailColumn_->addWidget(header_);
    // Stays last: showSelection() inserts the content at index 1, between the header and this
    // stretch.
    detailColumn_->addStretch(1);

    buildList();
    showSelection();
}

void PreferencesPaneLayout::buildList()
{
    for (const PreferencesPane& pane : panes_) {
        // The heading goes above the pane that names a section; panes without one simply continue
        // the list.
        if (pane.section) {
            QLabel* heading = plainLabel(*pane.section);
            heading->setFont(textStyleFont(TextStyle::title3, font()));
            QPalette dimmed = heading->palette();
            dimmed.setColor(QPalette::WindowText, BrandPalette::secondary(colorScheme(this)));
            heading->setPalette(dimmed);
            heading->setContentsMargins(12, 8, 12, 0);
            list_->addWidget(heading);
            headings_.push_back(heading);
        }
        auto* row = new PaneRowButton(pane, brand());
        connect(row, &QAbstractButton::clicked, this, [this, id = pane.id] {
            setSelection(id);
            if (selectionChosen)
                selectionChosen(id);
        });
        list_->addWidget(row);
        rows_.push_back(row);
    }
}

void PreferencesPaneLayout::setSelection(const QString& id)
{
    // Choosing the shown pane again keeps its content widget, along with any state the widget
    // holds.
    if (id == selection_ && content_)
        return;
    selection_ = id;
    showSelection();
}

void PreferencesPaneLayout::showSelection()
{
    QString title;
    bool found = false;
    for (PaneRowButton* row : rows_) {
        const bool selected = row->pane().id == selection_;
        row->setSelected(selected);
        // If ids repeat, every matching row is marked but the first gives the title. An unknown id
        // leaves the title empty.
        if (selected && !found) {
            title = row->pane().title;
            found = true;
        }
    }
    header_->titleLabel()->setText(title);
    if (content_) {
        detailColumn_->removeWidget(content_);
        // Deferred, so the old content outlives the current event even if that event came from
        // inside it.
        content_->deleteLater();
    }
    content_ = makeContent_ ? makeContent_(selection_) : nullptr;
    // With no maker, or a null result, a blank widget stands in, so content_ is not null from here
    // on.
    if (!content_)
        content_ = new QWidget;
    detailColumn_->insertWidget(1, content_, 0, Qt::AlignLeft);
    // The chrome hears only of its own direct children being added, and this widget sits deeper.
    // If the page is hidden, the chrome's showEvent() makes the call for the page later.
    if (isVisible())
        disableFocusEffect(content_);
}

void PreferencesPaneLayout::changeEvent(QEvent* event)
{
    PreferencesChrome::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        const ColorScheme scheme = colorScheme(this);
        // Headings carry an explicit colour and need it replaced; the rows only need a repaint.
        for (QLabel* heading : headings_) {
            QPalette dimmed = heading->palette();
            dimmed.setColor(QPalette::WindowText, BrandPalette::secondary(scheme));
            heading->setPalette(dimmed);
        }
        for (PaneRowButton* row : rows_)
            row->update();
    }
}

}  // namespace pennwick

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
    , m_panes(std::move(panes))
    , m_selection(std::move(selection))
    , m_makeContent(std::move(content))
    , m_sidebar(PreferencesChrome::content()->layout()->itemAt(0)->widget())
    , m_detail(PreferencesChrome::content()->layout()->itemAt(1)->widget())
{
    auto* side = new QVBoxLayout(m_sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(int(CorvaloMetrics::pageSpacing));
    side->addWidget(new AppIcon(CorvaloMetrics::headerIcon), 0, Qt::AlignLeft);
    m_list = new QVBoxLayout;
    m_list->setSpacing(4);
    side->addLayout(m_list);
    side->addStretch(1);

    m_detailColumn = new QVBoxLayout(m_detail);
    m_detailColumn->setContentsMargins(0, 0, 0, 0);
    m_detailColumn->setSpacing(int(CorvaloMetrics::pageSpacing));
    m_header = new PreferencesHeader(QString(), false);
    m_detailColumn->addWidget(m_header);
    m_detailColumn->addStretch(1);

    buildList();
    showSelection();
}

void PreferencesPaneLayout::buildList()
{
    for (const PreferencesPane& pane : m_panes) {
        if (pane.section) {
            QLabel* heading = plainLabel(*pane.section);
            heading->setFont(textStyleFont(TextStyle::title3, font()));
            QPalette dimmed = heading->palette();
            dimmed.setColor(QPalette::WindowText, BrandPalette::secondary(colorScheme(this)));
            heading->setPalette(dimmed);
            heading->setContentsMargins(12, 8, 12, 0);
            m_list->addWidget(heading);
            m_headings.push_back(heading);
        }
        auto* row = new PaneRowButton(pane, brand());
        connect(row, &QAbstractButton::clicked, this, [this, id = pane.id] {
            setSelection(id);
            if (selectionChosen)
                selectionChosen(id);
        });
        m_list->addWidget(row);
        m_rows.push_back(row);
    }
}

void PreferencesPaneLayout::setSelection(const QString& id)
{
    if (id == m_selection && m_content)
        return;
    m_selection = id;
    showSelection();
}

void PreferencesPaneLayout::showSelection()
{
    QString title;
    bool found = false;
    for (PaneRowButton* row : m_rows) {
        const bool selected = row->pane().id == m_selection;
        row->setSelected(selected);
        if (selected && !found) {
            title = row->pane().title;
            found = true;
        }
    }
    m_header->titleLabel()->setText(title);
    if (m_content) {
        m_detailColumn->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = m_makeContent ? m_makeContent(m_selection) : nullptr;
    if (!m_content)
        m_content = new QWidget;
    m_detailColumn->insertWidget(1, m_content, 0, Qt::AlignLeft);
    if (isVisible())
        disableFocusEffect(m_content);
}

void PreferencesPaneLayout::changeEvent(QEvent* event)
{
    PreferencesChrome::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        const ColorScheme scheme = colorScheme(this);
        for (QLabel* heading : m_headings) {
            QPalette dimmed = heading->palette();
            dimmed.setColor(QPalette::WindowText, BrandPalette::secondary(scheme));
            heading->setPalette(dimmed);
        }
        for (PaneRowButton* row : m_rows)
            row->update();
    }
}

}  // namespace pennwick

#include "app/views/preferences-view/PreferencesView.h"

#include "app/views/preferences-view/SegmentedPicker.h"
#include "app/models/preferences/Preferences.h"
#include "kit/ui/InlineNotice.h"
#include "kit/ui/PreferencesChoiceMenu.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesGroup.h"
#include "kit/ui/PreferencesRow.h"
#include "kit/ui/PreferencesRows.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Preferences", text);
}

template <typename Enum, size_t N>
QVariantList optionsOf(const std::array<Enum, N>& cases)
{
    QVariantList options;
    for (Enum value : cases)
        options.append(int(value));
    return options;
}

template <typename Enum>
PreferencesChoiceMenu* menuOf(const QString& title, const QVariantList& options, QString (*label)(Enum))
{
    auto* menu = new PreferencesChoiceMenu(title, options, options.front(),
                                           [label](const QVariant& v) { return label(Enum(v.toInt())); });
    return menu;
}

} // namespace

QString textSizeLabel(TextSize size)
{
    switch (size) {
    case TextSize::small: return tr("Small");
    case TextSize::medium: return tr("Medium");
    case TextSize::large: return tr("Large");
    case TextSize::extraLarge: return tr("Extra Large");
    }
    return {};
}

QString noteFontLabel(NoteFont font)
{
    switch (font) {
    case NoteFont::system: return tr("System");
    case NoteFont::serif: return tr("Serif");
    case NoteFont::monospaced: return tr("Monospaced");
    case NoteFont::rounded: return tr("Rounded");
    }
    return {};
}

QString excerptLinesLabel(ExcerptLines lines)
{
    if (lines == ExcerptLines::none)
        return tr("None");
    return QString::number(ExcerptLineCounts::raw(lines)); // digits, never translated
}

QString syncFolderProblemText(SyncFolderProblem problem)
{
    switch (problem) {
    case SyncFolderProblem::notAbsolute:
        return tr("This folder is not used: its path must begin with “/” or “~/”.");
    case SyncFolderProblem::tooLong:
        return tr("This folder is not used: its path is longer than the system allows.");
    case SyncFolderProblem::notAFolder:
        return tr("This folder is not used: it names a file, not a folder.");
    case SyncFolderProblem::systemFolder:
        return tr("This folder is not used: it belongs to the system, which keeps no files there.");
    case SyncFolderProblem::projectFolder:
        return tr("This folder is not used: it is the notes folder, and the settings’ files would lie among the notes.");
    case SyncFolderProblem::insideProject:
        return tr("This folder is not used: it lies inside the notes folder, and the settings’ files would lie among the notes.");
    case SyncFolderProblem::holdsProject:
        return tr("This folder is not used: the notes folder lies inside it. Choose a folder of its own for the settings.");
    }
    return {};
}

PreferencesView::PreferencesView(Preferences& model, CorvaloBrand brand, DailyFolderChoices folders,
                                 SyncFolderSource syncFolder, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_folders(std::move(folders))
    , m_syncSource(std::move(syncFolder))
{
    m_page = new PreferencesLayout(std::move(brand), tr("Preferences"), makeGroups());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    connect(&m_model, &Preferences::valuesChanged, this, [this] { refresh(); });
    refresh();
}

QWidget* PreferencesView::makeGroups()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(PreferencesLayout::kSpacing);

    // Each write is followed by a refresh: a write the sync did not carry out puts the
    // control back to the value the model still holds.
    auto* general = new PreferencesGroup(tr("General"));
    m_openingLayout = new SegmentedPicker(tr("Open In"), {tr("List"), tr("Board")});
    m_openingLayout->chosen = [this](int index) {
        m_model.setOpeningLayout(index == 0 ? NotesLayout::list : NotesLayout::board);
        refresh();
    };
    general->addRow(new PreferencesRow(tr("Open In"),
                                       tr("The window always starts in the project’s folder, with no note open."),
                                       true, m_openingLayout));
    m_newNoteStart = new SegmentedPicker(tr("New Note Starts In"), {tr("Name"), tr("Text")});
    m_newNoteStart->chosen = [this](int index) {
        m_model.setNewNoteStart(index == 0 ? NoteStart::title : NoteStart::text);
        refresh();
    };
    general->addRow(new PreferencesRow(
        tr("New Note Starts In"),
        tr("Where the cursor waits in a new note. Today’s note always opens at the end of its text."), true,
        m_newNoteStart));
    column->addWidget(general);

    auto* sizes = new PreferencesGroup(tr("Text Size"));
    const std::array<QString, 4> areaTitles{tr("Folders"), tr("Note List"), tr("Board"), tr("Note Text")};
    for (TextArea area : TextAreas::allCases) {
        const QString& title = areaTitles[size_t(area)];
        PreferencesChoiceMenu* menu = menuOf(title, optionsOf(TextSizes::allCases), textSizeLabel);
        menu->selectionChosen = [this, area](const QVariant& v) {
            m_model.setTextSize(TextSize(v.toInt()), area);
            refresh();
        };
        m_textSizes[size_t(area)] = menu;
        sizes->addRow(new PreferencesRow(title, std::nullopt, true, menu));
    }
    column->addWidget(sizes);

    auto* fonts = new PreferencesGroup(tr("Font"));
    for (NoteMode mode : {NoteMode::edit, NoteMode::read}) {
        const QString title = mode == NoteMode::edit ? tr("When Editing") : tr("When Reading");
        PreferencesChoiceMenu* menu = menuOf(title, optionsOf(NoteFonts::allCases), noteFontLabel);
        menu->selectionChosen = [this, mode](const QVariant& v) {
            m_model.setFont(NoteFont(v.toInt()), mode);
            refresh();
        };
        (mode == NoteMode::edit ? m_editingFont : m_readingFont) = menu;
        fonts->addRow(new PreferencesRow(title, std::nullopt, true, menu));
    }
    column->addWidget(fonts);

    auto* list = new PreferencesGroup(tr("Note List"));
    m_excerptLines = menuOf(tr("Excerpt Lines"), optionsOf(ExcerptLineCounts::allCases), excerptLinesLabel);
    m_excerptLines->selectionChosen = [this](const QVariant& v) {
        m_model.setExcerptLines(ExcerptLines(v.toInt()));
        refresh();
    };
    list->addRow(new PreferencesRow(tr("Excerpt Lines"), tr("The lines under each note’s title, with its date."),
                                    true, m_excerptLines));
    column->addWidget(list);

    auto* today = new PreferencesGroup(tr("Today’s Note"));
    m_dailyFolder = new QPushButton;
    m_dailyFolder->setAccessibleName(tr("Folder"));
    applyPreferencesMenuStyle(m_dailyFolder);
    auto* menu = new QMenu(m_dailyFolder);
    m_dailyFolder->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] { fillFolderMenu(); });
    today->addRow(new PreferencesRow(tr("Folder"), tr("Where each day’s note goes, named by its date."), true,
                                     m_dailyFolder));
    column->addWidget(today);

    m_sync = new PreferencesGroup(tr("Sync"));
    m_syncFolder = new QLabel;
    m_syncFolder->setTextFormat(Qt::PlainText);
    m_syncFolder->setAccessibleName(tr("Sync Folder"));
    m_sync->addRow(new PreferencesRow(tr("Folder"), tr("Settings reach your other computers through it."), false,
                                      m_syncFolder));
    column->addWidget(m_sync);
    return content;
}

void PreferencesView::fillFolderMenu()
{
    QMenu* menu = m_dailyFolder->menu();
    menu->clear();
    const std::optional<QString> project = m_folders.projectName();
    for (const DailyFolderChoice& choice : m_folders.folders()) {
        const QString name = choice.folder.isRoot() ? project.value_or(choice.name) : choice.name;
        QAction* entry = menu->addAction(QString(choice.depth * 4, u' ') + actionText(name));
        entry->setCheckable(true);
        entry->setChecked(m_model.values().dailyFolder == choice.folder);
        const FolderPath folder = choice.folder;
        connect(entry, &QAction::triggered, this, [this, folder] {
            m_model.setDailyFolder(folder);
            refresh();
        });
    }
}

void PreferencesView::refresh()
{
    const PennwickPreferences& values = m_model.values();
    m_openingLayout->setSelected(values.openingLayout == NotesLayout::list ? 0 : 1);
    m_newNoteStart->setSelected(values.newNoteStart == NoteStart::title ? 0 : 1);
    for (TextArea area : TextAreas::allCases)
        m_textSizes[size_t(area)]->setSelection(int(values.size(area)));
    m_editingFont->setSelection(int(values.editingFont));
    m_readingFont->setSelection(int(values.readingFont));
    m_excerptLines->setSelection(int(values.excerptLines));
    m_dailyFolder->setText(actionText(dailyFolderLabel(values.dailyFolder, m_folders.projectName())));
    m_dailyFolder->setEnabled(m_folders.isAvailable());
    refreshSync();
}

void PreferencesView::refreshSync()
{
    const std::optional<SyncFolderShown> sync = m_syncSource ? m_syncSource() : std::nullopt;
    m_sync->setVisible(sync.has_value());
    if (!sync)
        return;
    // A path of any length the settings may hold, on one line of the row.
    m_syncFolder->setText(m_syncFolder->fontMetrics().elidedText(sync->path, Qt::ElideMiddle, 240));
    m_syncFolder->setToolTip(sync->path);
    const std::optional<QString> text = sync->problem ? std::optional(syncFolderProblemText(*sync->problem)) : std::nullopt;
    if (m_syncProblem && (!text || m_syncProblem->label()->text() != *text)) {
        delete m_syncProblem;
        m_syncProblem = nullptr;
    }
    if (text && !m_syncProblem) {
        m_syncProblem = new InlineNotice(NoticeKind::warning, *text);
        m_sync->addRow(m_syncProblem);
    }
}

} // namespace pennwick

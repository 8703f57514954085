#pragma once

#include "core/preferences/PreferenceValues.h"
#include "core/project-model/NoteEntry.h"

#include <QFont>
#include <QLocale>
#include <QTimeZone>
#include <QStyledItemDelegate>

#include <optional>

namespace pennwick {

class NoteListRows;

// Draws a row of the note list: the title with today's mark and the colour dot, the
// date followed by the excerpt, and the folder line where places are shown; or the
// invitation to start today's note. Coloured rows sit on a rounded tint.
class NoteRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Around the tint and the selection, inside the row.
    static constexpr double sideInset = 10;
    static constexpr double verticalInset = 2;
    // From the row's edge to its text.
    static constexpr double textInset = 18;
    // The list's own room above and below each row's content.
    static constexpr double rowSpacing = 8;

    NoteRowDelegate(NoteListRows& rows, QObject* parent = nullptr);

    void setLook(TextSize size, ExcerptLines lines);
    TextSize size() const { return size_; }
    ExcerptLines lines() const { return lines_; }

    // The height of a note row's content, with or without a folder line: what the
    // sample row measures.
    double contentHeight(bool withPlace) const;
    // Every row's height: the sample's height and the list's spacing.
    int rowHeight(bool placesShown) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The rows painted from one to the other tell their dates from one present, in the
    // locale and time zone of that moment; otherwise each row looks them up itself.
    void beginPaint();
    void endPaint();
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintNote(QPainter& painter, const QStyleOptionViewItem& option, int row, const NoteEntry& entry, bool isToday,
                   const std::optional<QString>& place, bool selected) const;
    void paintInvitation(QPainter& painter, const QStyleOptionViewItem& option, bool selected) const;
    double titleLineHeight() const;
    int dateLines() const;

    NoteListRows& rows_;
    TextSize size_ = TextSize::medium;
    ExcerptLines lines_ = ExcerptLines::two;
    QFont headline_;
    QFont subheadline_;
    struct DateMoment {
        Instant now;
        QLocale locale;
        QTimeZone zone;
    };
    std::optional<DateMoment> moment_;
};

}  // namespace pennwick

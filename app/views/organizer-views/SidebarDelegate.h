#pragma once

#include "core/project-model/TextSize.h"

#include <QStyledItemDelegate>

namespace pennwick {

// Draws a sidebar row: its symbol, its name on one line (names from disk as plain text),
// the warning mark of a folder that cannot be read, and the badge with the note count.
class SidebarDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SidebarDelegate(QObject* parent = nullptr);

    void setTextSize(TextSize size);
    TextSize textSize() const { return size_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badge's text: the count in the user's locale, or nothing.
    static QString badgeText(int count, bool unreadable, const QLocale& locale);

private:
    QFont rowFont(const QFont& base) const;
    QFont badgeFont(const QFont& base) const;

    TextSize size_ = TextSize::medium;
};

}  // namespace pennwick

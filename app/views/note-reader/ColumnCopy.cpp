#include "app/views/note-reader/ColumnCopy.h"

#include "app/views/note-reader/ReaderColumn.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace pennwick {

std::unique_ptr<QMimeData> ColumnCopy::mimeData(const ReaderColumn& column)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(html(column));
    data->setText(column.selectedText());
    return data;
}

QString ColumnCopy::html(const ReaderColumn& column)
{
    const ReaderColumn::Span selected = column.selection();
    if (!column.hasSelection() || selected.from.part >= column.placedParts())
        return {};
    QTextDocument joined;
    joined.setDefaultFont(column.part(selected.from.part).document->defaultFont());
    QTextCursor end(&joined);
    for (std::size_t i = selected.from.part; i <= selected.to.part && i < column.placedParts(); ++i) {
        QTextDocument& document = *column.part(i).document;
        const int last = document.characterCount() - 1;
        QTextCursor share(&document);
        share.setPosition(i == selected.from.part ? std::clamp(selected.from.position, 0, last) : 0);
        share.setPosition(i == selected.to.part ? std::clamp(selected.to.position, 0, last) : last,
                          QTextCursor::KeepAnchor);
        if (i != selected.from.part) {
            // The break between two parts starts the next part's first paragraph, in its
            // format, as a break within one document does. A list or a table it belongs to
            // is the part's own and means nothing here.
            QTextBlockFormat paragraph = document.begin().blockFormat();
            paragraph.clearProperty(QTextFormat::ObjectIndex);
            end.insertBlock(paragraph, document.begin().charFormat());
        }
        end.insertFragment(share.selection());
    }
    return QTextDocumentFragment(&joined).toHtml();
}

}  // namespace pennwick

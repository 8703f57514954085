#include "app/views/note-reader/LaidOutAway.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

namespace pennwick::LaidOutAway {

void layOut(QTextDocument& document, double width)
{
    document.setTextWidth(width);
    // The size of the whole asks the layout to finish, down to the last block.
    (void)document.documentLayout()->documentSize();
}

void handOver(QTextDocument& document, QThread* home)
{
    // Setting a layout's font again keeps its lines and forgets the fonts it shaped them in;
    // a block of the document takes its characters' fonts from their formats, not this one.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (QTextLayout* layout = block.layout())
            layout->setFont(layout->font());
    document.moveToThread(home);
}

}  // namespace pennwick::LaidOutAway

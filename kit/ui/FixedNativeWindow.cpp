/*
 * Handles the keys and the closing of a top-level window so that a text field gives up the focus
 * before the window goes. A key press closes the window, ends an edit or passes on to QWidget.
 * Closing by key goes through close() and so reaches closeEvent(), which ends the edit first and
 * then calls onClose.
 */
#include "kit/ui/FixedNativeWindow.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/FixedWindow.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pennwick {

namespace {

bool isTextEditor(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Takes the keyboard from a text field, which commits what it holds.
bool endEditing(QWidget* window)
{
    QWidget* focused = window->focusWidget();
    if (!focused || !isTextEditor(focused))
        return false;
    focused->clearFocus();
    return true;
}

}  // namespace

FixedNativeWindow::FixedNativeWindow(bool closesWithCtrlW)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , closesWithCtrlW_(closesWithCtrlW)
{
}

void FixedNativeWindow::keyPressEvent(QKeyEvent* event)
{
    // Only these four modifiers count, so the keypad flag does not stop a chord from matching.
    const Qt::KeyboardModifiers chord =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (closesWithCtrlW_ && chord == Qt::ControlModifier && event->key() == Qt::Key_W) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Escape && chord == Qt::NoModifier) {
        // The first Escape in a text field only ends the edit; the next one closes.
        if (!endEditing(this))
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FixedNativeWindow::closeEvent(QCloseEvent* event)
{
    endEditing(this);
    event->accept();
    if (onClose)
        onClose();
}

}  // namespace pennwick

#pragma once

// Where kit views find the object that offers updates: set on a widget, it holds for
// that widget and everything inside it, like an inherited setting. Nothing set means
// no notifier. The widget does not own the notifier and forgets it when it is deleted.

class QWidget;

namespace pennwick {

class UpdateNotifier;

void setUpdateNotifier(QWidget* widget, UpdateNotifier* notifier);
UpdateNotifier* updateNotifier(const QWidget* widget);

} // namespace pennwick

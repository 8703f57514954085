#pragma once

// One QApplication for all kit tests, made on first use, with the kit's light palette
// and the Fusion style so pixels and sizes do not depend on the desktop.

#include "kit/ui/ColorScheme.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QStyleFactory>

namespace pennwick::testing {

inline QApplication& kitTestApp()
{
    static QApplication* app = [] {
        QApplication* a = &application<QApplication>();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(kitPalette(ColorScheme::light));
        return a;
    }();
    return *app;
}

// The kit's widgets carry no meta-object of their own, so findChild cannot tell them
// apart from a plain QWidget; this asks C++ instead.
template <typename T>
T* findWidget(const QObject* root)
{
    for (QObject* child : root->findChildren<QObject*>())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

} // namespace pennwick::testing

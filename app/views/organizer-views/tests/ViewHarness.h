#pragma once

#include "app/views/organizer-views/FolderSidebar.h"
#include "app/models/organizer/tests/OrganizerHarness.h"

#include <QApplication>
#include <QDir>

namespace pennwick::testing {

// The widgets application, made before any model's and never destroyed: tearing it
// down at exit, after the windows these tests showed, crashes the offscreen platform.
inline QApplication& widgetsApplication()
{
    static int argc = 1;
    static char name[] = "pennwick-organizer-views-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
inline const bool widgetsFirst = (makeApplication = [] { widgetsApplication(); }, true);

class ViewHarness : public OrganizerHarness {
protected:
    OrganizeContext context() { return OrganizeContext{organizer, library, project, check}; }

    // With PENNWICK_SHOT_DIR set, the widget is saved there as a PNG to be looked at.
    static void shoot(QWidget& widget, const QString& name)
    {
        const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        widget.grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }
};

}  // namespace pennwick::testing

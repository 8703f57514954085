/*
 * Gives view tests the organizer fixture together with the commands and context a view is built
 * on, and a way to save a picture of it.
 */
#pragma once

#include "app/models/organizer/ItemCommands.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/models/organizer/tests/OrganizerHarness.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QDir>

namespace pennwick::testing {

class ViewHarness : public OrganizerHarness {
protected:
    OrganizeContext context()
    {
        // Bound on the first call only, so a test that makes several sidebars does not bind the
        // same registry twice.
        if (!bound_) {
            ItemCommands(organizer, library, project, check).bind(commands, &organizer);
            bound_ = true;
        }
        return OrganizeContext{organizer, library, project, check, commands};
    }
    CommandRegistry commands;

    // With PENNWICK_SHOT_DIR set, the widget is saved there as a PNG to be looked at.
    static void shoot(QWidget& widget, const QString& name)
    {
        const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Saving an image does not create missing folders.
        QDir().mkpath(dir);
        widget.grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }

private:
    bool bound_ = false;
};

}  // namespace pennwick::testing

#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace pennwick::testing {

// The records of running writes live in the user's state folder: a fresh one for as long
// as this lives, the user's own given back afterwards.
class FreshStateFolder {
public:
    FreshStateFolder() : previous_(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(folder_.path()));
    }
    FreshStateFolder(const FreshStateFolder&) = delete;
    FreshStateFolder& operator=(const FreshStateFolder&) = delete;
    ~FreshStateFolder()
    {
        if (previous_.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", previous_);
    }
    bool isValid() const { return folder_.isValid(); }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

}  // namespace pennwick::testing

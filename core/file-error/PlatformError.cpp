#include "core/file-error/PlatformError.h"

#include <QDebug>

namespace pennwick {

QDebug operator<<(QDebug debug, const PlatformError& error)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "PlatformError(" << error.domain << ", " << error.code << ')';
    return debug;
}

}  // namespace pennwick

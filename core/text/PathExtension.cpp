/*
 * Splits a name at its last period, found by one shared helper so that all three functions agree.
 */
#include "core/text/PathExtension.h"

namespace pennwick::text {
namespace {

qsizetype extensionDot(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

}  // namespace

QStringView pathExtension(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    // For "a." this is empty, though hasPathExtension is true.
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

QStringView deletingPathExtension(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

bool hasPathExtension(QStringView name) { return extensionDot(name) >= 0; }

}  // namespace pennwick::text

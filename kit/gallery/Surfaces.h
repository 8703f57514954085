#pragma once

// The surfaces the gallery shows, each made fresh for a colour scheme.

#include "kit/ui/Brand.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace pennwick::gallery {

struct Surface {
    QString name;  // for --surface and file names
    QString title; // in the gallery's list
    std::function<QWidget*()> make;
};

const std::vector<Surface>& surfaces();
const Surface* findSurface(const QString& name);

// The application's brand as the gallery shows it, and a light one to test contrast.
CorvaloBrand sampleBrand();
CorvaloBrand lightSampleBrand();

} // namespace pennwick::gallery

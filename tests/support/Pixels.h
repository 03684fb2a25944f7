// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace lectavo::testing {

// Light pixels in `area` of `img`: a white caption, antialiased, over the dark toolbar picture.
inline int whitePixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixelColor(x, y).lightness() > 160;
    return n;
}

}  // namespace lectavo::testing

#pragma once

#include <QVariantList>

// One eye's measured Zernike terms z0..z20 (µm), the input of the benches of result imaging.
inline QVariantList measuredZernikes()
{
    static const double values[] = {0,     0,    0,    0.12, -1.1, 0.3,   0.05, -0.08, 0.04,  0.02, 0.01,
                                    -0.02, 0.09, 0.01, 0.02, 0.01, -0.01, 0.02, 0.01,  -0.01, 0.005};
    QVariantList list;
    for (double v : values)
        list.append(v);
    return list;
}

#pragma once

// How the model's small value types read in test names and failure messages.

#include "model/figurestore.h"
#include "model/orient.h"

#include <ostream>

namespace kestrix {

inline std::ostream& operator<<(std::ostream& os, const ModelPoint& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, const Vec3d& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, ViewAxis axis)
{
    switch (axis) {
        case ViewAxis::Z:
            return os << "Z";
        case ViewAxis::Y:
            return os << "Y";
        case ViewAxis::X:
            return os << "X";
    }
    return os << "?";
}

}  // namespace kestrix

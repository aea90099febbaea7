/*
 * Stream operators that let googletest print points, vectors, rectangles and windows as readable
 * text instead of raw bytes. Each operator stands in the namespace of the type it prints, because
 * googletest finds it by argument-dependent lookup; moved elsewhere, it would no longer be picked
 * up. They are inline so that several test sources can include them.
 */
#pragma once

// How the program's small value types read in test names and failure messages.

#include "model/figurestore.h"
#include "model/orient.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"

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

namespace ws {

inline std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

inline const char* windowName(Window window)
{
    switch (window) {
        case Window::None:
            return "none";
        case Window::Main:
            return "main";
        case Window::Title:
            return "title";
        case Window::Top:
            return "top";
        case Window::Front:
            return "front";
        case Window::Side:
            return "side";
        case Window::Perspective:
            return "perspective";
        case Window::Mapping:
            return "mapping";
    }
    // Reached only by a value that matches no enumerator listed above, so a new window prints as
    // "?" until it gets its own case.
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, Window window)
{
    return os << windowName(window);
}

}  // namespace ws
}  // namespace kestrix

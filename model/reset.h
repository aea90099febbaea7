#pragma once

// Start-up state of the model core's globals.

namespace kestrix {

// The store, the sketch buffer, the backup figure, the rubber-band points, the three mode
// words, the scene, the point of move point and the turned point: as at start-up.
void resetModelState();

// Assigns a type's default value to a global without building a temporary on the stack (the
// store and the scene are large).
template <typename T>
void resetToDefault(T& object)
{
    static const T defaults{};
    object = defaults;
}

}  // namespace kestrix

#pragma once

// Putting a state object back to its start-up values.

namespace kestrix {

// Assigns a type's default value to an object without building a temporary on the stack (the
// store and the scene are large).
template <typename T>
void resetToDefault(T& object)
{
    static const T defaults{};
    object = defaults;
}

}  // namespace kestrix

/*
 * Two recursive walks share one switch on the type: plain values are changed or compared on the
 * spot, arrays and containers element by element, and other classes through their Fields
 * specialisation, which turns an object into a tuple of references to its members. A test can
 * dirty an object, reset it and compare it with a fresh one; the FieldComparison passed down the
 * recursion gathers the results. The lists at the end supply the member names, and fieldName cuts
 * one out for each step of a path.
 */
#pragma once

// Every field of a state object, down to its plain values, for the tests that prove a reset
// complete: `dirty` changes every value, `compareFields` reports every value that differs from
// another object's, by its path ("store.figures[3].kind"). A type's fields are listed once with
// KESTRIX_FIELDS as the names of a structured binding, so a field added to the type and not to
// the list stops the tests from compiling.

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrix::testing {

// The fields of T, given by a specialisation made with KESTRIX_FIELDS.
template <typename T>
struct Fields;

// The primary Fields template is only declared, so a type without a list has no `names` and fails
// this test instead of matching by accident.
template <typename T>
concept HasFields = requires
{
    Fields<std::remove_const_t<T>>::names;
};

// The bindings are aliases of the members, so the tuple from std::tie refers into the object
// itself and writing through it changes the object. The same arguments, turned into text, become
// `names`, which keeps names and tuple positions in step.
#define KESTRIX_FIELDS(Type, ...)                          \
    template <>                                            \
    struct Fields<Type> {                                  \
        static constexpr const char* names = #__VA_ARGS__; \
        template <typename S>                              \
        static auto tie(S& s)                              \
        {                                                  \
            auto& [__VA_ARGS__] = s;                       \
            return std::tie(__VA_ARGS__);                  \
        }                                                  \
    }

// The name of field i of a list "a, b, c".
inline std::string fieldName(const char* names, size_t index)
{
    // For "x, y, z" and index 1, the loop leaves start at 2, just past the first comma, the space
    // moves it to 3, and the next comma at 4 gives "y". The index must be below the number of
    // names: a failed search would wrap start to 0 and give the first name again.
    std::string list = names;
    size_t start = 0;
    for (size_t i = 0; i < index; ++i)
        start = list.find(',', start) + 1;
    while (start < list.size() && list[start] == ' ')
        ++start;
    const size_t end = list.find(',', start);
    return list.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A pointer field is made non-null with the address of this.
inline int dirtyTarget = 0;

// Declared ahead because dirtyEach and dirty call each other; a call on an int or std::string
// inside dirtyEach would not find a later declaration.
template <typename T>
void dirty(T& value);

template <typename Tuple, size_t... I>
void dirtyEach(Tuple&& fields, std::index_sequence<I...>)
{
    (dirty(std::get<I>(fields)), ...);
}

template <typename T>
struct IsVector : std::false_type {
};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
};
template <typename T>
struct IsUniquePointer : std::false_type {
};
template <typename T>
struct IsUniquePointer<std::unique_ptr<T>> : std::true_type {
};
// A deque takes the vector branches, which need only emplace_back, size, indexing and iteration.
template <typename T>
struct IsVector<std::deque<T>> : std::true_type {
};
// Shared pointers count here too; dirty tells the two kinds apart when it creates the object.
template <typename T>
struct IsUniquePointer<std::shared_ptr<T>> : std::true_type {
};
template <typename T>
struct IsDuration : std::false_type {
};
template <typename R, typename P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {
};

// Changes every value the object holds (from any value, so from the default too).
template <typename T>
void dirty(T& value)
{
    if constexpr (std::is_array_v<T>) {
        for (auto& element : value)
            dirty(element);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Bool must come before the arithmetic branch: true + 1 converts back to true and would
        // leave the value unchanged.
        value = !value;
    } else if constexpr (std::is_enum_v<T>) {
        // The result may match no enumerator; it only has to differ from the old value.
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) + 1);
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = static_cast<T>(value + 1);
    } else if constexpr (std::is_pointer_v<T>) {
        // The target is an int whatever T points to, so the pointer is fit for comparing, not for
        // dereferencing.
        value = reinterpret_cast<T>(&dirtyTarget);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value += "#";
    } else if constexpr (IsVector<T>::value) {
        // Growing first gives even an empty container an element to change, and makes the size
        // differ as well: {3, 5} becomes {4, 6, 1}.
        value.emplace_back();
        for (auto& element : value)
            dirty(element);
    } else if constexpr (IsUniquePointer<T>::value) {
        using Element = std::remove_const_t<typename T::element_type>;
        // The new object keeps its default values, as compareFields looks only at whether such a
        // pointer is null.
        if constexpr (std::is_same_v<T, std::unique_ptr<Element>>)
            value = std::make_unique<Element>();
        else
            value = std::make_shared<Element>();
    } else if constexpr (IsDuration<T>::value) {
        value += T{1};
    } else {
        static_assert(HasFields<T>, "list the type's fields with KESTRIX_FIELDS");
        auto fields = Fields<T>::tie(value);
        dirtyEach(fields, std::make_index_sequence<std::tuple_size_v<decltype(fields)>>{});
    }
}

// What a comparison found: how many plain values it compared, and the paths of those that
// differ.
struct FieldComparison {
    size_t compared = 0;
    std::vector<std::string> differing;
};

template <typename T>
void compareFields(const T& a, const T& b, const std::string& path, FieldComparison& out);

// At the top level the path is empty and no dot is added, giving "store"; one level down, "store"
// and "figures" give "store.figures".
template <typename Tuple, size_t... I>
void compareEach(const Tuple& a, const Tuple& b, const char* names, const std::string& path,
                 FieldComparison& out, std::index_sequence<I...>)
{
    (compareFields(std::get<I>(a), std::get<I>(b),
                   (path.empty() ? "" : path + ".") + fieldName(names, I), out),
     ...);
}

template <typename T>
void compareFields(const T& a, const T& b, const std::string& path, FieldComparison& out)
{
    const auto leaf = [&](bool same) {
        ++out.compared;
        if (!same)
            out.differing.push_back(path);
    };
    if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i)
            compareFields(a[i], b[i], path + "[" + std::to_string(i) + "]", out);
    } else if constexpr (std::is_scalar_v<T> || std::is_same_v<T, std::string> ||
                         IsDuration<T>::value) {
        leaf(a == b);
    } else if constexpr (IsVector<T>::value) {
        // Containers of unequal size yield one difference under the container's own path, and
        // their elements are not compared or counted.
        if (a.size() != b.size()) {
            leaf(false);
            return;
        }
        // The matching size counts as a value of its own, so two vectors of three ints add 4 to
        // `compared`.
        leaf(true);
        for (size_t i = 0; i < a.size(); ++i)
            compareFields(a[i], b[i], path + "[" + std::to_string(i) + "]", out);
    } else if constexpr (IsUniquePointer<T>::value) {
        // Two non-null pointers count as equal whatever they point to; raw pointers, being
        // scalars, are compared by address above.
        leaf((a == nullptr) == (b == nullptr));
    } else {
        static_assert(HasFields<T>, "list the type's fields with KESTRIX_FIELDS");
        // The tuples hold non-const references into const objects, so they must only be read.
        const auto fa = Fields<T>::tie(const_cast<T&>(a));
        const auto fb = Fields<T>::tie(const_cast<T&>(b));
        compareEach(fa, fb, Fields<T>::names, path, out,
                    std::make_index_sequence<std::tuple_size_v<decltype(fa)>>{});
    }
}

template <typename T>
FieldComparison compareFields(const T& a, const T& b)
{
    FieldComparison out;
    compareFields(a, b, "", out);
    return out;
}

// The model core's types.
KESTRIX_FIELDS(ModelPoint, x, y, z);
// Names bind by position, so each list must follow the declaration order of the type's members; a
// swapped pair would still compile but report differences under the wrong name. A member that is
// itself a class needs its own list.
KESTRIX_FIELDS(Figure, x, y, z, lastIndex, kind, selected);
// Turning the arguments into text reduces the line break to a single space, so a list may run over
// several lines.
KESTRIX_FIELDS(FigureStore, figures, figureCount, currentFigure, singleSelect, undoKind, undoFigure,
               undoSavedKind, undoKinds);
KESTRIX_FIELDS(SketchBuffer, sketchX, sketchY, sketchZ, sketchCount);
KESTRIX_FIELDS(BackupFigure, x, y, z);
KESTRIX_FIELDS(Material, mirror, trans, refract, diffuse, specular, hilight, smoothly, colorR,
               colorG, colorB);
KESTRIX_FIELDS(StoredTriple, x, z, y);
KESTRIX_FIELDS(StoredDoubles, x, z, y);
KESTRIX_FIELDS(Lights, position, target, intensity, on);
KESTRIX_FIELDS(ViewPoint, eye, lookAt);
KESTRIX_FIELDS(CreationParams, splineData, polygonData, sweepData, revoleData, revoleAngle,
               psweepData, coneData, coneRatio, cylinderData, cylinderRatio);
KESTRIX_FIELDS(MappingEntry, figure, face, kind, directory, fileName, placement, faceVertexCount,
               faceVertices);
KESTRIX_FIELDS(Scene, materials, lights, viewPoint, ambient, background, creation, mapping);
KESTRIX_FIELDS(FigureImage, lastIndex, kind, selected, entries);
KESTRIX_FIELDS(MaterialTable, materials);
KESTRIX_FIELDS(LightSet, lights, ambient);
KESTRIX_FIELDS(MappingTable, entries);
KESTRIX_FIELDS(ModelImage, figures, figureCount, currentFigure, singleSelect, undoKind, undoFigure,
               undoSavedKind, undoKinds, materials, lights, viewPoint, mapping);
KESTRIX_FIELDS(HistoryStep, name, parts, before, after);
KESTRIX_FIELDS(History, steps, done, baseline, started, savedAt, revision);
KESTRIX_FIELDS(ModelState, store, sketch, backupFigure, scene, cursorPoint, anchorPoint, workPoint,
               pointIndex, AppMode, EditMode, PickMode, feedback, history);

}  // namespace kestrix::testing

/*
 * Gathers the entries an operation is about to write as doubles and lets them reach a figure only
 * when all of them fit 16 bits. The setters fill slots of the draft, check() judges the filled
 * ones, and writeTo() runs check() again and aborts unless it gives None. A bad size or index
 * aborts too, since it is a programming error and not bad input.
 */
#include "model/capacity.h"

#include "model/check.h"

#include <cmath>

namespace kestrix {

namespace {

// Symmetric, so -32768 passes fitsInt16() but is refused as a coordinate.
constexpr double kCoordinateLimit = 32767.0;

bool fitsCoordinate(double value)
{
    return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}

}  // namespace

int16_t saturateToInt16(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value <= -32768.0)
        return -32768;
    if (value >= 32767.0)
        return 32767;
    // The cast drops the fraction: 12.9 gives 12 and -12.9 gives -12.
    return static_cast<int16_t>(value);
}

double roundHalfAway(double value)
{
    return std::round(value);
}

bool fitsInt16(double value)
{
    return value >= -32768.0 && value <= 32767.0;
}

bool isStorable(double x, double y, double z)
{
    return fitsCoordinate(x) && fitsCoordinate(y) && fitsCoordinate(z) && x != ROW_MARK;
}

void showRefusal(Refusal why)
{
    if (why == Refusal::None)
        return;
    feedback().refusal(why);
}

FigureDraft::FigureDraft(int size)
{
    KESTRIX_CHECK_GE(size, 0);
    KESTRIX_CHECK_LE(size, MAX_ENTRIES);
    entries_.resize(static_cast<size_t>(size));
}

void FigureDraft::setPoint(int index, ExactPoint point)
{
    KESTRIX_CHECK_GE(index, 0);
    KESTRIX_CHECK_LT(index, static_cast<int>(entries_.size()));
    // Replaces the whole entry, so a marker set here earlier is gone.
    entries_[static_cast<size_t>(index)] = {point, 0, true};
}

void FigureDraft::setPoint(int index, ModelPoint point)
{
    setPoint(index, ExactPoint{double(point.x), double(point.y), double(point.z)});
}

void FigureDraft::setMarker(int index, int16_t marker)
{
    KESTRIX_CHECK_GE(index, 0);
    KESTRIX_CHECK_LT(index, static_cast<int>(entries_.size()));
    // A marker of 0 would count as a point at the origin, because check() and writeTo() tell the
    // two apart by marker != 0.
    entries_[static_cast<size_t>(index)] = {{}, marker, true};
}

void FigureDraft::repeat(int index, int from)
{
    KESTRIX_CHECK_GE(from, 0);
    KESTRIX_CHECK_LT(from, static_cast<int>(entries_.size()));
    KESTRIX_CHECK_GE(index, 0);
    KESTRIX_CHECK_LT(index, static_cast<int>(entries_.size()));
    // The set flag is copied as well: repeating an unset entry makes this one unset, and writeTo()
    // then skips it.
    entries_[static_cast<size_t>(index)] = entries_[static_cast<size_t>(from)];
}

ExactPoint FigureDraft::point(int index) const
{
    KESTRIX_CHECK_GE(index, 0);
    KESTRIX_CHECK_LT(index, static_cast<int>(entries_.size()));
    return entries_[static_cast<size_t>(index)].point;
}

Refusal FigureDraft::check() const
{
    if (intermediateFailed_)
        return Refusal::OutOfRange;
    for (const Entry& entry : entries_) {
        if (entry.set && entry.marker == 0 &&
            !isStorable(entry.point.x, entry.point.y, entry.point.z))
            return Refusal::OutOfRange;
    }
    return Refusal::None;
}

void FigureDraft::writeTo(Figure& figure) const
{
    KESTRIX_CHECK_OP(static_cast<int>(check()), ==, static_cast<int>(Refusal::None));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!entry.set)
            continue;
        if (entry.marker != 0) {
            figure.setMarker(static_cast<int>(i), entry.marker);
        } else {
            // check() has bounded each coordinate to 32767 either way, so these casts cannot
            // overflow.
            figure.setEntry(static_cast<int>(i), {static_cast<int16_t>(entry.point.x),
                                                  static_cast<int16_t>(entry.point.y),
                                                  static_cast<int16_t>(entry.point.z)});
        }
    }
}

}  // namespace kestrix

#pragma once

// Invariant checks. A broken invariant is a programming error: the check prints what it
// compared and aborts. Bad input from a user or a file is never checked this way.

#include <cstdio>
#include <cstdlib>

namespace kestrix::detail {

[[noreturn]] inline void checkFailed(const char* file, int line, const char* expression,
                                     long long left, long long right)
{
    std::fprintf(stderr, "%s:%d: check failed: %s (%lld vs. %lld)\n", file, line, expression, left,
                 right);
    std::abort();
}

}  // namespace kestrix::detail

#define KESTRIX_CHECK_OP(a, op, b)                                                             \
    do {                                                                                       \
        const long long kestrixLeft = static_cast<long long>(a);                               \
        const long long kestrixRight = static_cast<long long>(b);                              \
        if (!(kestrixLeft op kestrixRight))                                                    \
            ::kestrix::detail::checkFailed(__FILE__, __LINE__, #a " " #op " " #b, kestrixLeft, \
                                           kestrixRight);                                      \
    } while (false)

#define KESTRIX_CHECK_LT(a, b) KESTRIX_CHECK_OP(a, <, b)
#define KESTRIX_CHECK_LE(a, b) KESTRIX_CHECK_OP(a, <=, b)
#define KESTRIX_CHECK_GE(a, b) KESTRIX_CHECK_OP(a, >=, b)

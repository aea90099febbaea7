/*
 * Checks that text is read as a whole number only in plain decimal form and within the given
 * limits.
 */
#include "model/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrix {
namespace {

TEST(WholeInteger, TakesOnlyAWholeNumberInRange)
{
    struct Case {
        const char* text;
        bool taken;
        int value;
    };
    for (const Case& c :
         {Case{"0", true, 0}, Case{"-12", true, -12}, Case{"100", true, 100}, Case{"101", false, 0},
          Case{"-13", false, 0}, Case{"", false, 0}, Case{"+5", false, 0}, Case{" 5", false, 0},
          Case{"5 ", false, 0}, Case{"5x", false, 0}, Case{"99999999999", false, 0}}) {
        // A refused text must leave this 7 in place; starting from 0 could not show that.
        int out = 7;
        EXPECT_EQ(wholeInteger(c.text, -12, 100, out), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(out, c.taken ? c.value : 7) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace kestrix

/*
 * Holds five cursors and one icon as pictures typed in characters, compiled into constant tables,
 * and gives callers read-only access to them. Each cursor's rows are an array of their own, which
 * one table joins to a name, a size and a hot spot; the icon joins its rows to a palette. The
 * characters are not turned into pixels here, and a row pointer carries no length, so the sizes in
 * the tables must match the rows.
 */
#include "resources/cursors.h"

namespace kestrix::resources {

namespace {

// clang-format off
// '.' transparent, '#' black, 'o' white.
constexpr const char* kProj1[] = {
    "......o#o.......",
    "......o#o.......",
    "......o#o.......",
    "......o#o.......",
    "....ooo#ooo.....",
    "oooo#######oooo.",
    "####ooo#ooo####.",
    "oooo#o.#.o#oooo.",
    "####ooo#ooo####.",
    "oooo#######oooo.",
    "....ooo#ooo.....",
    "......o#o.......",
    "......o#o.......",
    "......o#o.......",
    "......o#o.......",
    "................",
};

// The slanted stroke ends in a single black pixel at column 0 of row 15, the pixel that the hot
// spot (0, 15) names.
constexpr const char* kProj2[] = {
    "...........##...",
    "..........#oo#..",
    ".........#oooo#.",
    "........#o#oo#..",
    ".......#o#o##...",
    "......#o#o#.....",
    ".....#o#o#......",
    "....#o#o#.......",
    "...#o#o#........",
    "..#o#o#.........",
    "..##o#..........",
    ".#oo#...........",
    ".#o#............",
    "#o#.............",
    "##..............",
    "#...............",
};

constexpr const char* kProj3[] = {
    ".......#........",
    "......#o#.......",
    ".....#ooo#......",
    "....###o###.....",
    "...#..#o#..#....",
    "..##..#o#..##...",
    ".#o####o####o#..",
    "#ooooooooooooo#.",
    ".#o####o####o#..",
    "..##..#o#..##...",
    "...#..#o#..#....",
    "....###o###.....",
    ".....#ooo#......",
    "......#o#.......",
    ".......#........",
    "................",
};

// The hot spot (7, 7) falls on a transparent pixel inside the open ring, so a redrawn ring needs
// its hot spot checked by hand.
constexpr const char* kProj4[] = {
    ".....#####......",
    "...##ooooo##....",
    "..#oo#####oo#...",
    ".#o##.....##o#..",
    ".#o#.......#o#..",
    "#o#.........#o#.",
    "#o#.......######",
    "#o#........#oo#.",
    "#o#.........##..",
    ".#o#............",
    ".#o##...........",
    "..#oo#####......",
    "...##ooooo##....",
    ".....#####......",
    "................",
    "................",
};

// The ring fills columns and rows 0 to 11, so its middle lies between pixels 5 and 6; the hot spot
// (5, 5) follows the ring and ignores the handle.
constexpr const char* kProj5[] = {
    "....####........",
    "..##oooo##......",
    ".#oo....oo#.....",
    ".#o......o#.....",
    "#o........o#....",
    "#o........o#....",
    "#o........o#....",
    "#o........o#....",
    ".#o......o#.....",
    ".#oo....oo##....",
    "..##oooo##o##...",
    "....####.#oo##..",
    ".........##oo##.",
    "..........##oo##",
    "...........##oo#",
    "............###.",
};

// Hot spots count from 0 at the top left, column first. The header promises this order, so a new
// cursor belongs at the end.
constexpr CursorImage kCursors[] = {
    {"proj1", 16, 16, 7, 7, kProj1},
    {"proj2", 16, 16, 0, 15, kProj2},
    {"proj3", 16, 16, 7, 7, kProj3},
    {"proj4", 16, 16, 7, 7, kProj4},
    {"proj5", 16, 16, 5, 5, kProj5},
};

// A shaded sphere over a chequered floor.
constexpr const char* kIconRows[] = {
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnk",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnk",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnk",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnk",
    "knnnnnnnnnnn22222233nnnnnnnnnnnk",
    "knnnnnnnnn211112223334nnnnnnnnnk",
    "knnnnnnnn21111122223344nnnnnnnnk",
    "knnnnnnn2111111222333445nnnnnnnk",
    "knnnnnnn1111112222333445nnnnnnnk",
    "knnnnnn211111222223334455nnnnnnk",
    "knnnnnn221122222233344455nnnnnnk",
    "knnnnnn222222222333344555nnnnnnk",
    "knnnnnn222222223333444555nnnnnnk",
    "knnnnnn322222333334445555nnnnnnk",
    "knnnnnn333333333344445555nnnnnnk",
    "knnnnnn333333333444455555nnnnnnk",
    "knnnnnn433333344444555555nnnnnnk",
    "knnnnnnn4444444445555555nnnnnnnk",
    "knnnnnnn5444444555555555nnnnnnnk",
    "knnnnnnnn55555555555555nnnnnnnnk",
    "knnnnnnnnn555555555555nnnnnnnnnk",
    "knnnnnnnnnnn55555555nnnnnnnnnnnk",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnk",
    "kfffggggffffggggffffggggffffgggk",
    "kfffggggffffggggffffggggffffgggk",
    "kfffggggffffggggffffggggffffgggk",
    "kfffggggffffggggffffggggffffgggk",
    "kgggffffggggffffggggffffggggfffk",
    "kgggffffggggffffggggffffggggfffk",
    "kgggffffggggffffggggffffggggfffk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

// The digits shade the sphere from 1, the lightest, to 5, the darkest; f and g are the floor
// tiles, four pixels square before the frame cuts into them. A new character in the rows needs an
// entry here.
constexpr PaletteEntry kIconPalette[] = {
    {'k', 0, 0, 0},       {'w', 255, 255, 255}, {'n', 24, 40, 96},   {'f', 200, 200, 200},
    {'g', 120, 120, 120}, {'1', 255, 240, 160}, {'2', 240, 200, 60}, {'3', 200, 140, 20},
    {'4', 140, 80, 10},   {'5', 80, 40, 0},
};

constexpr IconImage kIcon = {"ICON", 32, 32, kIconRows, kIconPalette};

// clang-format on

}  // namespace

// The span views a constant table, so it stays valid for the whole run, and its length follows the
// table.
std::span<const CursorImage> programCursors()
{
    return kCursors;
}

const IconImage& programIcon()
{
    return kIcon;
}

}  // namespace kestrix::resources

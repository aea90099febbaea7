/*
 * Checks the figure store: committing a drawn profile into a slot, searching for free and used
 * slots, deleting with UNDO, counting faces, clearing and the backup. The tests fill slots by hand
 * or send points through the sketch buffer and commitProfile, then call the store functions on the
 * one global model and compare kinds, counts, selection flags and recorded events. Deleting goes
 * in an order that the caller keeps: deleteTargets first, then moving the selection or the current
 * figure on, then restoreDeleted for UNDO. The delete tests watch above all that figureCount stays
 * in step with the slots in use.
 */
#include "modelling_fixture.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrix::testing {
namespace {

class StoreTest : public ModellingTest {
protected:
    // Commits a profile of the given points into the current (or next free) slot.
    static void commit(const std::vector<ModelPoint>& points, bool closed = false)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            model.sketch.setEntry(static_cast<int>(i), points[i]);
        }
        model.sketch.sketchCount = static_cast<int16_t>(points.size());
        commitProfile(model, closed);
    }

    // Fills the slots with short profiles, kind 1 for even and 2 for odd indices.
    static void fill(const std::vector<int>& slots)
    {
        // The count goes up without a look at the slot, so pass only free slots, each of them
        // once.
        for (int i : slots) {
            Figure& f = model.store.figures[i];
            f.setEntry(0, {static_cast<int16_t>(i), 0, 0});
            f.setMarker(1, END_MARK);
            f.lastIndex = 1;
            f.kind = (i % 2 == 0) ? FIGURE_PROFILE : FIGURE_SURFACE;
            ++model.store.figureCount;
        }
    }

    static std::vector<int16_t> kinds()
    {
        std::vector<int16_t> out;
        for (const Figure& f : model.store.figures) {
            out.push_back(f.kind);
        }
        return out;
    }
};

TEST_F(StoreTest, ClosedThreePointProfileRepeatsItsFirstPoint)
{
    commit({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, true);
    const Figure& f = model.store.figures[0];
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    // Closing appends the first point as entry 3, so the end mark moves to 4. A committed
    // profile's lastIndex is the index of that mark.
    EXPECT_EQ(f.lastIndex, 4);
    EXPECT_EQ(f.entry(3), (ModelPoint{1, 2, 3}));
    EXPECT_EQ(f.entry(4), (ModelPoint{END_MARK, END_MARK, END_MARK}));
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.sketch.sketchCount, 0);

    commit({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, false);
    const Figure& open = model.store.figures[1];  // slot 0 was taken: the next free one
    EXPECT_EQ(model.store.currentFigure, 1);
    EXPECT_EQ(open.lastIndex, 3);
    EXPECT_EQ(open.x[3], END_MARK);
    EXPECT_EQ(model.store.figureCount, 2);
}

TEST_F(StoreTest, CommitIntoAFullStoreReportsNoFreeSlotAndStoresNothing)
{
    std::vector<int> all;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        all.push_back(i);
    }
    fill(all);
    // Slot 40 is in use, so the commit has to search. It finds nothing, sets the current figure
    // and the mode to 0 and reports the failure.
    model.store.currentFigure = 40;
    model.AppMode = 0x1002;
    commit({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(model.store.figureCount, 100);
    EXPECT_EQ(model.store.currentFigure, 0);
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_EQ(recorded.events, Events{caution(-1)});
}

TEST_F(StoreTest, HundredthFigureIsStoredWithTheLimitCaution)
{
    std::vector<int> slots;
    for (int i = 0; i < MAX_FIGURES - 1; ++i) {
        slots.push_back(i);
    }
    fill(slots);
    model.store.currentFigure = 5;
    commit({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(model.store.currentFigure, 99);
    EXPECT_EQ(model.store.figureCount, 100);
    // Stored, so the success tune first; the caution follows it.
    EXPECT_EQ(recorded.events, (Events{successTune(), caution(2)}));
}

TEST_F(StoreTest, CommitAfterAFailedSearchSearchesAgainInsteadOfUsingSlotMinusOne)
{
    // -1 is what findFreeSlot returns when it finds no slot; used as an index it would write
    // before the array.
    model.store.currentFigure = -1;
    commit({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(model.store.currentFigure, 0);
    EXPECT_EQ(model.store.figures[0].kind, FIGURE_PROFILE);
    EXPECT_EQ(model.store.figureCount, 1);
}

TEST_F(StoreTest, SlotSearchesWrapAndNeverReturnTheirStart)
{
    fill({0, 1, 2, 3});
    EXPECT_EQ(findFreeSlot(model.store, -1), 4);
    EXPECT_EQ(findFreeSlot(model.store, 2), 4);
    EXPECT_EQ(findFreeSlot(model.store, 99), 4);  // 0 ... 98 after 99
    EXPECT_EQ(findNextUsed(model.store, 3), 0);   // wraps to the start
    EXPECT_EQ(findNextUsed(model.store, 0), 1);
    EXPECT_EQ(findNextUsed(model.store, -1), 0);

    createStore(model.store, model.backupFigure);
    std::vector<int> allBut5;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        if (i != 5) {
            allBut5.push_back(i);
        }
    }
    fill(allBut5);
    // Slot 5 is the only free one, yet a search from 5 looks at the other 99 alone and gives -1. A
    // search from 4 reaches it.
    EXPECT_EQ(findFreeSlot(model.store, 5), -1);
    EXPECT_EQ(findFreeSlot(model.store, 4), 5);

    createStore(model.store, model.backupFigure);
    // 0 also stands for nothing found, so a caller cannot tell it from a used slot 0 without
    // looking at that slot.
    EXPECT_EQ(findNextUsed(model.store, 7), 0);  // empty store
    fill({7});
    EXPECT_EQ(findNextUsed(model.store, 7), 0);  // its only figure is the start
    EXPECT_EQ(findNextUsed(model.store, 8), 7);
}

TEST_F(StoreTest, MultipleDeleteThenUndoGivesBothBackOnce)
{
    fill({0, 3, 7});
    model.store.singleSelect = 0;
    model.store.figures[3].selected = 1;
    model.store.figures[7].selected = 1;
    const std::vector<int16_t> before = kinds();

    ASSERT_EQ(deleteTargets(model.store), 1);
    model.store.undoKind = UNDO_DELETE;
    deselectDeleted(model.store);
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.store.figures[3].kind, FIGURE_EMPTY);
    EXPECT_EQ(model.store.figures[7].selected, 0);
    EXPECT_EQ(model.store.undoFigure, 0);  // the next figure after 7, selected in their place
    EXPECT_EQ(model.store.figures[0].selected, 1);

    // UNDO gives back kinds, count and selection flags, and takes the selection off figure 0,
    // which had only stood in for the deleted ones.
    restoreDeleted(model.store);
    EXPECT_EQ(kinds(), before);
    EXPECT_EQ(model.store.figureCount, 3);
    EXPECT_EQ(model.store.figures[3].selected, 1);
    EXPECT_EQ(model.store.figures[7].selected, 1);
    EXPECT_EQ(model.store.figures[0].selected, 0);
    EXPECT_EQ(model.store.undoKind, UNDO_NONE);

    // A second delete of only figure 3 must not bring 7 back twice with its UNDO.
    model.store.figures[7].selected = 0;
    // Only figure 3 goes now, taking the count from 3 to 2. If the saved kind of 7 were left over
    // from the first delete, the restore would count 7 again and reach 4.
    ASSERT_EQ(deleteTargets(model.store), 1);
    deselectDeleted(model.store);
    EXPECT_EQ(model.store.figureCount, 2);
    restoreDeleted(model.store);
    EXPECT_EQ(kinds(), before);
    EXPECT_EQ(model.store.figureCount, 3);
}

TEST_F(StoreTest, SingleDeleteUndoCyclesKeepTheCount)
{
    fill({0, 1});
    model.store.singleSelect = 1;
    model.store.currentFigure = 1;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(deleteTargets(model.store), 1);
        // The deleted slot must be noted before currentFigure moves on, since UNDO goes back to
        // it: the search after 1 wraps to 0, and the restore returns to 1.
        model.store.undoFigure = model.store.currentFigure;
        model.store.currentFigure = findNextUsed(model.store, model.store.currentFigure);
        EXPECT_EQ(model.store.figureCount, 1) << "round " << round;
        EXPECT_EQ(model.store.currentFigure, 0);
        restoreDeleted(model.store);
        EXPECT_EQ(model.store.figureCount, 2) << "round " << round;
        EXPECT_EQ(model.store.currentFigure, 1);
        EXPECT_EQ(model.store.figures[1].kind, FIGURE_SURFACE);
    }
    // Deleting a slot that is already free: not counted, and UNDO brings no figure back.
    ASSERT_EQ(deleteTargets(model.store), 1);
    model.store.undoFigure = 1;
    model.store.currentFigure = 1;
    // This delete finds the slot empty and still returns 1, but the count stays at 1 and the kind
    // kept for UNDO is now the empty one.
    ASSERT_EQ(deleteTargets(model.store), 1);
    EXPECT_EQ(model.store.figureCount, 1);
    restoreDeleted(model.store);
    EXPECT_EQ(model.store.figures[1].kind, FIGURE_EMPTY);
    EXPECT_EQ(model.store.figureCount, 1);
}

TEST_F(StoreTest, TargetsInMultipleModeAreSelectedFiguresInUse)
{
    fill({1, 2});
    model.store.figures[1].selected = 1;
    model.store.figures[4].selected = 1;  // a freed slot still flagged
    model.store.singleSelect = 0;
    EXPECT_TRUE(isTarget(model.store, 1));
    EXPECT_FALSE(isTarget(model.store, 2));
    EXPECT_FALSE(isTarget(model.store, 4));
    EXPECT_FALSE(isTarget(model.store, -1));
    EXPECT_FALSE(isTarget(model.store, 100));

    ASSERT_EQ(deleteTargets(model.store), 1);
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.store.undoKinds[4], 0);

    model.store.singleSelect = 1;
    // In single mode the current figure is the target even when its slot is free, as slot 4 is
    // here.
    model.store.currentFigure = 4;
    EXPECT_TRUE(isTarget(model.store, 4));
    EXPECT_FALSE(isTarget(model.store, 1));
}

TEST_F(StoreTest, UndoOfARevolveCutsTheSurfaceBackToItsProfile)
{
    // Two rows of three points: 0..2, ROW_MARK at 3, 4..6, END_MARK at 7.
    Figure& f = model.store.figures[0];
    for (int i = 0; i < 7; ++i) {
        f.setEntry(i, {static_cast<int16_t>(i * 10), 1, 2});
    }
    f.setMarker(3, ROW_MARK);
    f.setMarker(7, END_MARK);
    f.lastIndex = 8;
    f.kind = FIGURE_SURFACE;
    model.store.figureCount = 1;
    // Two, plus the strip between the two rows, which has two faces because a row of three points
    // has two edges: 4.
    EXPECT_EQ(countFaces(model.store), 2 + 1 * 2);

    // The first row mark becomes the end mark and lastIndex drops to one past it; the three points
    // before it stay. The profile that is left counts as one face.
    truncateToProfile(model.store);
    EXPECT_EQ(f.kind, FIGURE_PROFILE);
    EXPECT_EQ(f.lastIndex, 4);
    EXPECT_EQ(f.entry(3), (ModelPoint{END_MARK, END_MARK, END_MARK}));
    EXPECT_EQ(f.entry(2), (ModelPoint{20, 1, 2}));
    EXPECT_EQ(countFaces(model.store), 1);
}

TEST_F(StoreTest, CountFacesSurvivesARowMarkAtEntryZero)
{
    // A row mark at entry 0 means a row of no points, so the face count cannot rest on dividing by
    // the row length.
    Figure& f = model.store.figures[0];
    f.setMarker(0, ROW_MARK);
    f.setMarker(1, END_MARK);
    f.lastIndex = 2;
    f.kind = FIGURE_SURFACE;
    EXPECT_EQ(countFaces(model.store), 1);
    model.store.currentFigure = -1;
    EXPECT_EQ(countFaces(model.store), 0);
}

TEST_F(StoreTest, ClearStoreFreesEverySlotAndTheBackupRestoresPoints)
{
    fill({0, 5});
    model.store.figures[5].selected = 1;
    model.store.currentFigure = 5;
    model.store.singleSelect = 1;
    model.store.undoKinds[5] = 2;
    clearStore(model.store);
    EXPECT_EQ(model.store.figureCount, 0);
    EXPECT_EQ(model.store.currentFigure, 0);
    EXPECT_EQ(model.store.singleSelect, 0);
    EXPECT_EQ(model.store.figures[5].kind, FIGURE_EMPTY);
    EXPECT_EQ(model.store.figures[5].selected, 0);
    EXPECT_EQ(model.store.undoKinds[5], 0);
    EXPECT_EQ(model.store.figures[5].x[0], 5);  // unreachable, not erased

    // Save and restore both work on the current figure, which clearStore has set to 0, so slot 5
    // is picked again. Its kind is empty by now, but its points are still copied.
    model.store.currentFigure = 5;
    saveBackupFigure(model.store, model.backupFigure);
    model.store.figures[5].x[0] = 99;
    restoreBackupFigure(model.store, model.backupFigure);
    EXPECT_EQ(model.store.figures[5].x[0], 5);
}

}  // namespace
}  // namespace kestrix::testing

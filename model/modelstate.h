#pragma once

// The model core's state for the whole run: the store, the sketch buffer and the backup
// figure, the scene, the three mode words, the rubber band's points and the feedback in force.
// One instance, `model`, is the program's; the modelling operations take the parts they work
// on as arguments, so a test can give them a state of its own.
//
// Who writes it: the shell's commands, picks, settings and file commands (the modes, the points,
// the scene, and the store through the operations); the views' window procedures (the points
// and the stage of a mode as the mouse moves); the figure-selection and mapping dialogs (the
// selection and the pick mode they end with); the menu update when the store is full (it
// abandons the creation waiting); and the program's reset.

#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/history.h"
#include "model/scene.h"

#include <cstdint>

namespace kestrix {

struct ModelState {
    FigureStore store;
    SketchBuffer sketch;
    // The current figure as it was before a point move began.
    BackupFigure backupFigure;
    Scene scene;
    // The moving end and the fixed start of the rubber band.
    ModelPoint cursorPoint;
    ModelPoint anchorPoint;
    // The point rotateInView turns in place.
    ModelPoint workPoint;
    // Index of the point chosen for move point, in currentFigure.
    int16_t pointIndex = 0;
    int16_t AppMode = 0;   // figure creation: 0x1001 ... 0x1202
    int16_t EditMode = 0;  // edit or generation: high byte the operation, low byte the stage
    int16_t PickMode = 0;  // picks for a dialog: 210, 211, 0x0136 ..., 0x2301 ..., 0x2401 ...
    // The feedback the operations report through; null: a silent one.
    Feedback* feedback = nullptr;
    // The steps that can be undone and redone.
    History history;

    // Everything as at start-up (the feedback silent again).
    void reset();
};

extern ModelState model;

}  // namespace kestrix

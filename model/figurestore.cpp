#include "model/figurestore.h"

namespace kestrix {

FigureStore store;
SketchBuffer sketch;
BackupFigure backupFigure;
ModelPoint cursorPoint;
ModelPoint anchorPoint;

}  // namespace kestrix

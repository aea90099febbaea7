// Files dropped on the program's window, as a file manager drops them: a model opens in place
// of the one on screen.

#include "programfixture.h"

#include "../testfiles.h"

#include "model/modelstate.h"
#include "model/patternfile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <tuple>

namespace kestrix::testing {
namespace {

class DroppedFiles : public ProgramOnQt {
protected:
    // A drag over the main window and the drop, as the desktop sends them.
    static bool drop(const std::filesystem::path& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QWidget& frame = ws::qt::frame();
        const QPointF at(frame.width() / 2.0, frame.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &dropped);
        ws::qt::testing::pump();
        return dropped.isAccepted();
    }
};

TEST_F(DroppedFiles, AModelDroppedOnTheWindowOpens)
{
    const TestDirectory dir("drop");
    auto store = std::make_unique<FigureStore>();
    for (auto [slot, a, b] : {std::tuple{0, ModelPoint{0, 0, 0}, ModelPoint{10, 20, 30}},
                              std::tuple{4, ModelPoint{5, 5, 5}, ModelPoint{6, 6, 6}}}) {
        Figure& f = store->figures[slot];
        f.setEntry(0, a);
        f.setEntry(1, b);
        f.lastIndex = 1;
        f.kind = FIGURE_PROFILE;
    }
    writeBytes(dir / "M.PAT", encodePatternFile(figuresInUse(*store)));
    ASSERT_EQ(model.store.figureCount, 0);

    ASSERT_TRUE(drop(dir / "M.PAT"));
    EXPECT_EQ(model.store.figureCount, 2);
    EXPECT_EQ(model.store.figures[0].entry(1), (ModelPoint{10, 20, 30}));
    EXPECT_EQ(model.store.figures[1].entry(0), (ModelPoint{5, 5, 5}));
}

}  // namespace
}  // namespace kestrix::testing

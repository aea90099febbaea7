#pragma once

// The render running in the perspective view: its own copies of the model and the scene, so
// that nothing the message loop does meanwhile reaches the tracing threads, its job and the
// window system it asks its questions through. The views' state owns it while it runs.

#include "model/figurestore.h"
#include "model/scene.h"
#include "raytrace/render.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrix {

// The window system for the render: every question owned by the perspective view, one at a
// time, on the thread of the message loop.
class ProgramRenderCallbacks : public RenderCallbacks {
public:
    bool askYesNo(const std::string& text, const std::string& caption) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void showMessage(const std::string& text) override;
    void beep() override;
    std::string resolvePath(const std::string& path) override;
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    void busyCursor(int code) override;
    void rowDone(int y) override;

    bool questionOpen() const { return questions_ > 0; }

private:
    struct Question {
        explicit Question(ProgramRenderCallbacks& c) : callbacks(c) { ++callbacks.questions_; }
        ~Question() { --callbacks.questions_; }
        ProgramRenderCallbacks& callbacks;
    };
    int questions_ = 0;
    int cursor_ = -1;
    int percent_ = -1;
};

struct ProgramRender {
    FigureStore figures;
    Scene parameters;
    ProgramRenderCallbacks callbacks;
    std::unique_ptr<RenderJob> job;
    int width = 0;
    int height = 0;
    bool ending = false;
};

}  // namespace kestrix

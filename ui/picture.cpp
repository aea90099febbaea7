/*
 * Binds the ray tracer's picture and camera functions, which take their state as arguments, to the
 * one instance in ui and the viewpoint in model.
 */
#include "ui/picture.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "ui/uistate.h"

namespace kestrix {

void releasePicture()
{
    releasePicture(ui.renderImage);
}

CameraView currentCameraView()
{
    // The viewpoint is read afresh but the frame is stored, so updateCamera must follow a
    // viewpoint change.
    return {toVec3(model.scene.viewPoint.eye), toVec3(model.scene.viewPoint.lookAt),
            ui.camera.cameraUp, ui.camera.cameraRight};
}

OrbitCheck updateCamera(int16_t orbitH, int16_t orbitV)
{
    return updateCamera(model.scene.viewPoint, orbitH, orbitV, ui.camera);
}

PicturePoint projectPoint(double x, double y, double z)
{
    return projectPoint(currentCameraView(), {x, y, z}, ui.lastProjected);
}

int16_t segmentInView(Vec3 p1, Vec3 p2)
{
    return segmentInView(currentCameraView(), p1, p2);
}

}  // namespace kestrix

#include "ui/picture.h"

#include "model/modelstate.h"
#include "model/scene.h"

namespace kestrix {

RenderImage renderImage;
PaletteTables paletteTables;
CameraFrame camera;

namespace {

// projectPoint keeps its previous result for a point it cannot project.
PicturePoint lastProjected;

}  // namespace

void releasePicture()
{
    releasePicture(renderImage);
}

CameraView currentCameraView()
{
    return {toVec3(model.scene.viewPoint.eye), toVec3(model.scene.viewPoint.lookAt),
            camera.cameraUp, camera.cameraRight};
}

OrbitCheck updateCamera(int16_t orbitH, int16_t orbitV)
{
    return updateCamera(model.scene.viewPoint, orbitH, orbitV, camera);
}

PicturePoint projectPoint(double x, double y, double z)
{
    return projectPoint(currentCameraView(), {x, y, z}, lastProjected);
}

int16_t segmentInView(Vec3 p1, Vec3 p2)
{
    return segmentInView(currentCameraView(), p1, p2);
}

void resetPicture()
{
    releasePicture();
    renderImage = RenderImage{};
    paletteTables = PaletteTables{};
    camera = CameraFrame{};
    lastProjected = PicturePoint{};
}

}  // namespace kestrix

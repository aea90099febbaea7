// Writes a scene of scenes.h for the side-by-side comparison (bench/side-by-side): its render's
// triangles, camera and lights as a scene file of the other ray tracer (scene.pov) and as a
// plain list for the ray-casting program (scene.txt), framed as the render frames them.
//
//   sidebyside_export spheres|smooth|largest WIDTH HEIGHT DIRECTORY

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "raytrace/camera.h"
#include "raytrace/tracer.h"

#include "../scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

using namespace kestrix;

// Returns 2 for wrong arguments, 1 when the triangles cannot be held or an output stream has
// failed, and 0 otherwise. Both files are filled from one prepared render, so they hold the same
// triangles in the same order.
int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: sidebyside_export spheres|smooth|largest WIDTH HEIGHT DIRECTORY\n";
        return 2;
    }
    const std::string kind = argv[1];
    const int w = std::stoi(argv[2]);
    const int h = std::stoi(argv[3]);
    const std::string dir = argv[4];
    if (kind == "largest") {
        benchscenes::buildLargestModel();
    } else if (kind == "spheres" || kind == "smooth") {
        benchscenes::buildSpheres(99, kind == "smooth");
    } else {
        std::cerr << "unknown scene " << kind << "\n";
        return 2;
    }
    // A copy, so whatever updateCamera does to it stays out of the model's scene.
    ViewPoint v = model.scene.viewPoint;
    CameraFrame frame;
    updateCamera(v, 0, 0, frame);
    const CameraView view{toVec3(v.eye), toVec3(v.lookAt), frame.cameraUp, frame.cameraRight};
    RenderInputs inputs;
    // 480 and 414 are the same reference size that ratio divides by below; the two have to change
    // together or the framing no longer matches.
    if (prepareRender(model.store, model.scene, view, w, h, 480, 414, inputs) != 0) {
        std::cerr << "the triangles could not be held\n";
        return 1;
    }
    // The primary ray of pixel (x, y) is eye + t (sx right - sy up - dist back), with
    // sx = (x - w / 2) / scale and sy = (y - h / 2) / scale.
    const double dist = length(view.eye - view.lookAt);
    // Unit vector from the looked-at point to the eye. The two points must differ, since dist is
    // the divisor.
    const Vec3 back = (view.eye - view.lookAt) / dist;
    // The smaller ratio wins, so a picture of another shape gains margin rather than losing an
    // edge: 960 x 414 gives min(2, 1) = 1.
    const double ratio = std::min(static_cast<double>(w) / 480.0, static_cast<double>(h) / 414.0);
    // Pixels per unit at the looked-at point. With dist 200 and 480 x 414, ratio is 1 and scale is
    // 10, so the picture spans 480 / 10 = 48 units across and 41.4 up.
    const double scale = 0.05 * dist * ratio;
    // Equals lookAt - eye and keeps the length dist. It must not be normalized, because right and
    // up are measured at that distance and the three lengths together set the angle of view.
    const Vec3 forward = -dist * back;
    const Vec3 right = static_cast<double>(w) / scale * view.cameraRight;
    const Vec3 up = static_cast<double>(h) / scale * view.cameraUp;

    // Counted ahead, because both files state the number before the first triangle.
    size_t count = 0;
    for (int16_t f : inputs.rendered) {
        count += inputs.triangles.figures[f].triangles.size();
    }
    std::ofstream plain(dir + "/scene.txt");
    // 17 significant digits bring a double back unchanged when it is read again.
    plain.precision(17);
    auto vec = [](std::ostream& out, Vec3 p) { out << p.x << ' ' << p.y << ' ' << p.z; };
    plain << "size " << w << ' ' << h << "\neye ";
    vec(plain, view.eye);
    plain << "\nforward ";
    vec(plain, forward);
    plain << "\nright ";
    vec(plain, static_cast<double>(w) / scale * view.cameraRight);
    plain << "\nup ";
    vec(plain, static_cast<double>(h) / scale * view.cameraUp);
    plain << '\n';
    const Lights& lights = model.scene.lights;
    // The plain list carries positions of the lit lights without their intensity; the scene file
    // below adds it.
    for (int l = 0; l < LIGHT_COUNT; ++l) {
        if (lights.on[l] != 0) {
            plain << "light ";
            vec(plain, toVec3(lights.position[l]));
            plain << '\n';
        }
    }
    plain << "triangles " << count << '\n';

    std::ofstream pov(dir + "/scene.pov");
    pov.precision(17);
    auto pv = [](std::ostream& out, Vec3 p) {
        out << '<' << p.x << ", " << p.y << ", " << p.z << '>';
    };
    pov << "// " << count << " triangles, written by sidebyside_export " << kind << "\n";
    pov << "global_settings { assumed_gamma 1.0 max_trace_level 10 }\n";
    pov << "camera { perspective location ";
    pv(pov, view.eye);
    pov << " direction ";
    pv(pov, forward);
    pov << " right ";
    pv(pov, right);
    pov << " up ";
    pv(pov, up);
    pov << " }\n";
    for (int l = 0; l < LIGHT_COUNT; ++l) {
        if (lights.on[l] != 0) {
            // Maps 0..255 to 0..1, the same for red, green and blue, so the light is white or
            // grey.
            const double i = lights.intensity[l] / 255.0;
            pov << "light_source { ";
            pv(pov, toVec3(lights.position[l]));
            pov << " color rgb <" << i << ", " << i << ", " << i << "> }\n";
        }
    }
    // One pass writes both files: a mesh with its own material per figure here, bare corner
    // coordinates in the plain list.
    for (int16_t f : inputs.rendered) {
        const std::vector<Triangle>& ts = inputs.triangles.figures[f].triangles;
        const Material& m = model.scene.materials[f];
        // Corners are not shared between triangles, hence three vectors for each one.
        pov << "mesh2 {\n  vertex_vectors { " << 3 * ts.size();
        for (const Triangle& t : ts) {
            for (int c = 0; c < 3; ++c) {
                pov << ", <" << t.vertex[c][0] << ", " << t.vertex[c][1] << ", " << t.vertex[c][2]
                    << '>';
            }
            plain << t.vertex[0][0] << ' ' << t.vertex[0][1] << ' ' << t.vertex[0][2] << ' '
                  << t.vertex[1][0] << ' ' << t.vertex[1][1] << ' ' << t.vertex[1][2] << ' '
                  << t.vertex[2][0] << ' ' << t.vertex[2][1] << ' ' << t.vertex[2][2] << '\n';
        }
        pov << " }\n  face_indices { " << ts.size();
        // Triangle k owns the vectors 3k to 3k + 2, in the order written above: k = 2 gives 6, 7,
        // 8.
        for (size_t k = 0; k < ts.size(); ++k) {
            pov << ", <" << 3 * k << ", " << 3 * k + 1 << ", " << 3 * k + 2 << '>';
        }
        pov << " }\n  texture { pigment { color rgbf <" << m.colorR / 255.0 << ", "
            << m.colorG / 255.0 << ", " << m.colorB / 255.0 << ", " << m.trans / 255.0
            << "> } finish { diffuse 0.8 phong 0.5 reflection " << m.mirror / 255.0 << " } }\n";
        // An opaque figure gets no interior. The index is kept in hundredths, so 150 is written as
        // 1.5.
        if (m.trans != 0) {
            pov << "  interior { ior " << m.refract / 100.0 << " }\n";
        }
        pov << "}\n";
    }
    std::cout << count << " triangles\n";
    // A stream is false after a failed open or write, so the status can be 1 although the count
    // has been printed.
    return plain && pov ? 0 : 1;
}

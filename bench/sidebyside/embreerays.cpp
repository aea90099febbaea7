// The ray casting of the side-by-side comparison (bench/side-by-side) on the other library:
// the triangles of scene.txt, one primary ray per pixel and a shadow ray to every light from
// each hit, counted as the render counts its searches. The hierarchy's build is not timed.
// Built by the script against the library's development package, never part of the program.
//
//   sidebyside_embree scene.txt THREADS

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

struct V {
    double x, y, z;
};

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: sidebyside_embree scene.txt THREADS\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    const int threads = std::stoi(argv[2]);
    std::string word;
    int w = 0, h = 0;
    V eye{}, forward{}, right{}, up{};
    std::vector<V> lights;
    size_t count = 0;
    // Each keyword is followed by its values, and words that match no branch are skipped.
    // "triangles" has to come last: the loop stops there, leaving the stream at the first
    // coordinate.
    while (in >> word) {
        if (word == "size") {
            in >> w >> h;
        } else if (word == "eye") {
            in >> eye.x >> eye.y >> eye.z;
        } else if (word == "forward") {
            in >> forward.x >> forward.y >> forward.z;
        } else if (word == "right") {
            in >> right.x >> right.y >> right.z;
        } else if (word == "up") {
            in >> up.x >> up.y >> up.z;
        } else if (word == "light") {
            V l{};
            in >> l.x >> l.y >> l.z;
            lights.push_back(l);
        } else if (word == "triangles") {
            in >> count;
            break;
        }
    }
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene scene = rtcNewScene(device);
    RTCGeometry mesh = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Triangles share no vertices: each has three of its own, nine floats in a row. Two triangles
    // thus take 6 vertices and 18 floats, and the indices simply count from 0 to 5.
    float* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * count));
    unsigned* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), count));
    for (size_t k = 0; k < 9 * count; ++k) {
        in >> vertices[k];
    }
    for (size_t k = 0; k < 3 * count; ++k) {
        indices[k] = static_cast<unsigned>(k);
    }
    // The geometry must be committed before the scene, whose commit builds the hierarchy.
    // Attaching gives the scene its own reference, so the local one can be dropped before that.
    rtcCommitGeometry(mesh);
    rtcAttachGeometry(scene, mesh);
    rtcReleaseGeometry(mesh);
    rtcCommitScene(scene);

    std::atomic<int> nextRow{0};
    std::atomic<long> rays{0};
    // Run by every thread at once. Committed scene, camera and lights are only read; the two
    // atomics are the only shared data written.
    auto work = [&] {
        RTCIntersectContext context;
        long mine = 0;
        // The atomic increment hands each row to exactly one thread, so threads with cheap rows
        // take more of them. Each thread stops at its first number not below h.
        for (int y = nextRow++; y < h; y = nextRow++) {
            for (int x = 0; x < w; ++x) {
                // Offsets from the picture's centre as fractions of its size: with w = 480, x = 0
                // gives -0.5, 240 gives 0 and 479 about 0.498. Thus right and up span the whole
                // picture, and v falls as y grows down the rows.
                const double u = (x - 0.5 * w) / w;
                const double v = (0.5 * h - y) / h;
                RTCRayHit hit{};
                rtcInitIntersectContext(&context);
                hit.ray.org_x = static_cast<float>(eye.x);
                hit.ray.org_y = static_cast<float>(eye.y);
                hit.ray.org_z = static_cast<float>(eye.z);
                // The direction is not normalised, so distances along the ray count in its
                // lengths; the hit point below uses the same direction and stays consistent.
                hit.ray.dir_x = static_cast<float>(forward.x + u * right.x + v * up.x);
                hit.ray.dir_y = static_cast<float>(forward.y + u * right.y + v * up.y);
                hit.ray.dir_z = static_cast<float>(forward.z + u * right.z + v * up.z);
                hit.ray.tnear = 0.0f;
                hit.ray.tfar = INFINITY;
                hit.ray.mask = 0xFFFFFFFFu;
                // Embree writes geomID only on a hit. Left at the zero of the initialiser, a miss
                // would look like a hit on geometry 0.
                hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(scene, &context, &hit);
                ++mine;
                if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
                    continue;
                }
                // On a hit, Embree has shortened tfar from infinity to the hit's distance.
                const float t = hit.ray.tfar;
                const float p[3] = {hit.ray.org_x + t * hit.ray.dir_x,
                                    hit.ray.org_y + t * hit.ray.dir_y,
                                    hit.ray.org_z + t * hit.ray.dir_z};
                for (const V& l : lights) {
                    RTCRay shadow{};
                    rtcInitIntersectContext(&context);
                    shadow.org_x = p[0];
                    shadow.org_y = p[1];
                    shadow.org_z = p[2];
                    // The direction runs the full way from hit point to light, so 1 is the light
                    // itself and nothing beyond it counts. The start of 1e-3 is a fraction of that
                    // way, 0.1 units for a light 100 away, and keeps the ray off the surface it
                    // leaves.
                    shadow.dir_x = static_cast<float>(l.x) - p[0];
                    shadow.dir_y = static_cast<float>(l.y) - p[1];
                    shadow.dir_z = static_cast<float>(l.z) - p[2];
                    shadow.tnear = 1e-3f;
                    shadow.tfar = 1.0f;
                    shadow.mask = 0xFFFFFFFFu;
                    // The answer is not read: only the search's time and its place in the count
                    // matter here.
                    rtcOccluded1(scene, &context, &shadow);
                    ++mine;
                }
            }
        }
        // Added once per thread, which spares the inner loops contention on the shared counter.
        rays += mine;
    };
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    // Starts at 1 because the main thread works too: 4 threads means 3 started here.
    for (int k = 1; k < threads; ++k) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& t : pool) {
        t.join();
    }
    // Includes starting and joining the threads. With 8,000,000 rays in 2 seconds on 4 threads,
    // the last figure printed is 1,000,000.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("rays %ld seconds %.6f rays/s/core %.0f\n", rays.load(), seconds,
                static_cast<double>(rays.load()) / seconds / threads);
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    return 0;
}

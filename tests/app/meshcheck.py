#!/usr/bin/env python3
# Reads mesh files as other programs do and prints, for each figure (for STL, whose triangles
# name no figure, for the whole file), what a user's mesh tools look at:
#
#   FILE NAME triangles=N open=N nonmanifold=N sameway=N volume=+|-|0 normals=N
#
# open: edges used by one triangle; nonmanifold: by more than two; sameway: edges two of
# whose triangles run them in the same direction; volume: the sign of the enclosed volume;
# normals: stored normals that point away from their face's side (by the right-hand rule of
# its winding). OBJ and STL are read by meshio, binary glTF by its own parser below.
import collections
import io
import json
import struct
import sys

import meshio
import meshio.obj._obj
import numpy


def census(points, triangles, normals=None):
    """The counts of the line for triangles (index triples into points); normals, when given,
    one per corner (a list of three vectors per triangle)."""
    runs = collections.Counter()
    for t in triangles:
        for k in range(3):
            runs[(t[k], t[(k + 1) % 3])] += 1
    uses = collections.Counter()
    for (a, b), n in runs.items():
        uses[frozenset((a, b))] += n
    volume = 0.0
    wrong = 0
    for i, t in enumerate(triangles):
        p0, p1, p2 = (numpy.array(points[c], dtype=float) for c in t)
        volume += numpy.dot(p0, numpy.cross(p1, p2))
        face = numpy.cross(p1 - p0, p2 - p0)
        if normals is not None:
            wrong += sum(1 for n in normals[i] if numpy.dot(n, face) <= 0)
    sign = "0" if abs(volume) < 1e-6 else ("+" if volume > 0 else "-")
    return "triangles=%d open=%d nonmanifold=%d sameway=%d volume=%s normals=%d" % (
        len(triangles), sum(1 for n in uses.values() if n == 1),
        sum(1 for n in uses.values() if n > 2), sum(1 for n in runs.values() if n > 1),
        sign, wrong)


def check_obj(name):
    text = open(name).read()
    # meshio takes vn and vt as one per point; a file that shares them among faces is read for
    # its points and faces, and its normals are taken from the faces' own references.
    lines = text.split("\n")
    mesh = meshio.obj._obj.read_buffer(io.StringIO(
        "\n".join(l for l in lines if not l.startswith(("vn ", "vt ")))))
    vn = [list(map(float, l.split()[1:4])) for l in lines if l.startswith("vn ")]
    corner_normals = []
    objects = []
    for l in lines:
        if l.startswith("o "):
            objects.append(l.split()[1])
            corner_normals.append([])
        elif l.startswith("f "):
            corner_normals[-1].append([vn[int(c.split("/")[2]) - 1] for c in l.split()[1:]])
    groups = [c for c in mesh.cells if c.type == "triangle"]
    assert len(groups) == len(objects), (len(groups), len(objects))
    for obj, cells, normals in zip(objects, groups, corner_normals):
        print(name, obj, census(mesh.points, [list(t) for t in cells.data], normals))


def check_stl(name):
    mesh = meshio.read(name)
    triangles = [list(t) for c in mesh.cells if c.type == "triangle" for t in c.data]
    data = open(name, "rb").read()
    count = struct.unpack_from("<I", data, 80)[0]
    assert count == len(triangles), (count, len(triangles))
    facets = [[struct.unpack_from("<3f", data, 84 + 50 * i)] * 3 for i in range(count)]
    print(name, "all", census(mesh.points, triangles, facets))


def check_glb(name):
    data = open(name, "rb").read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2 and length == len(data), (magic, version, length)
    size, kind = struct.unpack_from("<I4s", data, 12)
    assert kind == b"JSON"
    gltf = json.loads(data[20:20 + size])
    binary = data[20 + size + 8:]
    assert struct.unpack_from("<I4s", data, 20 + size)[1] == b"BIN\0"

    def accessor(index, width):
        a = gltf["accessors"][index]
        view = gltf["bufferViews"][a["bufferView"]]
        start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
        kind = {5126: "f", 5125: "I", 5123: "H"}[a["componentType"]]
        values = struct.unpack_from("<%d%s" % (a["count"] * width, kind), binary, start)
        return [values[i:i + width] for i in range(0, len(values), width)]

    for node in gltf["scenes"][gltf.get("scene", 0)]["nodes"]:
        mesh = gltf["meshes"][gltf["nodes"][node]["mesh"]]
        for primitive in mesh["primitives"]:
            positions = accessor(primitive["attributes"]["POSITION"], 3)
            normals = accessor(primitive["attributes"]["NORMAL"], 3)
            indices = [i[0] for i in accessor(primitive["indices"], 1)]
            # The vertices split where their normals differ: the surface joins at positions.
            welded = {}
            points = []
            for p in positions:
                if p not in welded:
                    welded[p] = len(points)
                    points.append(p)
            triangles = [[welded[positions[i]] for i in indices[k:k + 3]]
                         for k in range(0, len(indices), 3)]
            corners = [[normals[i] for i in indices[k:k + 3]] for k in range(0, len(indices), 3)]
            print(name, mesh["name"], census(points, triangles, corners))


for name in sys.argv[1:]:
    {"obj": check_obj, "stl": check_stl, "glb": check_glb}[name.rsplit(".", 1)[1].lower()](name)

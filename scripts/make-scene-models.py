#!/usr/bin/env python3
"""Writes the shipped scene-object models: the force models and their
indicators under app_data/Force Models/ and the wind fan with its blades and
texture under app_data/Scene Objects/. Text mesh files (.vqm): the triangle
count, then per vertex "x y z nx ny nz u v". Run from anywhere; the output is
deterministic, so running it again changes nothing."""

import math
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app_data")


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v) if length > 0 else (0.0, 0.0, 1.0)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


class Mesh:
    def __init__(self):
        self.triangles = []

    def tri(self, a, b, c, na=None, nb=None, nc=None, uv=((0, 0), (1, 0), (0, 1))):
        face = normalised(cross(sub(b, a), sub(c, a)))
        self.triangles.append(((a, na or face, uv[0]), (b, nb or face, uv[1]), (c, nc or face, uv[2])))

    def quad(self, a, b, c, d, **kw):
        self.tri(a, b, c, **kw)
        self.tri(a, c, d, **kw)

    def text(self):
        lines = [str(len(self.triangles))]
        for triangle in self.triangles:
            for p, n, uv in triangle:
                lines.append(" ".join("%.5f" % v for v in (*p, *n, *uv)))
        return "\n".join(lines) + "\n"


def frame(axis):
    """Two unit vectors perpendicular to the axis (x, y, z) 0..2."""
    return [((0, 1, 0), (0, 0, 1)), ((0, 0, 1), (1, 0, 0)), ((1, 0, 0), (0, 1, 0))][axis]


def point(axis, along, u, v, centre=(0, 0, 0)):
    e = [0.0, 0.0, 0.0]
    e[axis] = along
    fu, fv = frame(axis)
    return tuple(centre[i] + e[i] + u * fu[i] + v * fv[i] for i in range(3))


def cylinder(mesh, axis, start, end, radius, segments=10, radius_end=None, caps=True, centre=(0, 0, 0)):
    """A (truncated) cone along an axis; radius_end 0 gives a cone."""
    radius_end = radius if radius_end is None else radius_end
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
        p00 = point(axis, start, radius * c0, radius * s0, centre)
        p01 = point(axis, start, radius * c1, radius * s1, centre)
        p10 = point(axis, end, radius_end * c0, radius_end * s0, centre)
        p11 = point(axis, end, radius_end * c1, radius_end * s1, centre)
        n0 = normalised(point(axis, 0, c0, s0))
        n1 = normalised(point(axis, 0, c1, s1))
        uv = ((i / segments, 0), (i / segments, 1), ((i + 1) / segments, 1))
        if end < start:
            mesh.tri(p00, p01, p11, n0, n1, n1, uv=uv)
            if radius_end > 0:
                mesh.tri(p00, p11, p10, n0, n1, n0, uv=uv)
        else:
            mesh.tri(p00, p11, p01, n0, n1, n1, uv=uv)
            if radius_end > 0:
                mesh.tri(p00, p10, p11, n0, n0, n1, uv=uv)
        if caps:
            cs = point(axis, start, 0, 0, centre)
            ce = point(axis, end, 0, 0, centre)
            if end < start:
                mesh.tri(cs, p00, p01)
                if radius_end > 0:
                    mesh.tri(ce, p11, p10)
            else:
                mesh.tri(cs, p01, p00)
                if radius_end > 0:
                    mesh.tri(ce, p10, p11)


def sphere(mesh, radius, centre=(0, 0, 0), rings=6, segments=10):
    def at(r, s):
        theta = math.pi * r / rings
        phi = 2 * math.pi * s / segments
        n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
        return tuple(centre[i] + radius * n[i] for i in range(3)), n

    for r in range(rings):
        for s in range(segments):
            (a, na), (b, nb) = at(r, s), at(r + 1, s)
            (c, nc), (d, nd) = at(r + 1, s + 1), at(r, s + 1)
            if r > 0:
                mesh.tri(a, d, b, na, nd, nb)
            if r < rings - 1:
                mesh.tri(b, d, c, nb, nd, nc)


def torus(mesh, axis, radius, tube, centre=(0, 0, 0), segments=16, sides=6, sweep=1.0):
    def at(i, j):
        a = 2 * math.pi * sweep * i / segments
        b = 2 * math.pi * j / sides
        ring = point(axis, 0, math.cos(a), math.sin(a))
        n = tuple(math.cos(b) * ring[k] + math.sin(b) * (1 if k == axis else 0) for k in range(3))
        p = tuple(centre[k] + radius * ring[k] + tube * n[k] for k in range(3))
        return p, n

    for i in range(segments):
        for j in range(sides):
            (a, na), (b, nb) = at(i, j), at(i + 1, j)
            (c, nc), (d, nd) = at(i + 1, j + 1), at(i, j + 1)
            mesh.tri(a, b, c, na, nb, nc)
            mesh.tri(a, c, d, na, nc, nd)


def box(mesh, half):
    hx, hy, hz = half
    corners = [(sx * hx, sy * hy, sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    for f in faces:
        mesh.quad(*(corners[i] for i in f))


def arrow(mesh, sign, length, radius):
    """An arrow along y (sign -1 points down -y, which the drawing turns to -z)."""
    head = length * 0.35
    cylinder(mesh, 1, 0, sign * (length - head), radius)
    cylinder(mesh, 1, sign * (length - head), sign * length, radius * 2.5, radius_end=0)


def force_models():
    models = {}

    def add(name, build):
        mesh = Mesh()
        build(mesh)
        models[name] = mesh

    add("DirectionForce", lambda m: arrow(m, -1, 16, 1.5))
    add("MagnetForce", lambda m: (sphere(m, 6), torus(m, 1, 8, 1)))
    add("GnarlForce", lambda m: [sphere(m, 4)] + [cylinder(m, k, 3, 10 if k != 1 else -10, 1.5, radius_end=0)
                                                 for k in range(3)])
    add("TwistForce", lambda m: (torus(m, 1, 9, 1.5, sweep=0.8), cylinder(m, 1, 0, -12, 1.2)))
    add("CurlForce", lambda m: (torus(m, 0, 7, 1.5, sweep=0.75), arrow(m, -1, 10, 1)))
    add("PlanarForce", lambda m: box(m, (12, 0.75, 12)))
    add("ReturnForce", lambda m: (arrow(m, 1, 14, 1.5), torus(m, 1, 6, 1)))
    add("SeasonLightForce", lambda m: [sphere(m, 5)] + [cylinder(m, k, s * 6, s * 12, 1.2, radius_end=0)
                                                       for k in range(3) for s in (-1, 1)])
    for kind in ("Direction", "Magnet", "Gnarl", "Twist", "Curl", "Planar"):
        add(kind + "ForceIndicator", lambda m, k=kind: indicator(m, k))
    return models


def indicator(mesh, kind):
    """A thin ring in the ground plane with a kind mark on it."""
    torus(mesh, 1, 16, 0.6, segments=24, sides=4)
    marks = {"Direction": 0, "Magnet": 1, "Gnarl": 2, "Twist": 3, "Curl": 4, "Planar": 5}
    for i in range(marks[kind] + 1):
        a = 2 * math.pi * i / 6
        sphere(mesh, 1.5, centre=(16 * math.cos(a), 0, 16 * math.sin(a)), rings=3, segments=6)


def fan_body():
    mesh = Mesh()
    cylinder(mesh, 0, -0.15, 0.1, 0.12)            # hub along the wind axis
    torus(mesh, 0, 0.5, 0.03, segments=20, sides=4)  # the guard ring
    cylinder(mesh, 1, -0.08, -0.75, 0.04, segments=6)  # the stand
    cylinder(mesh, 1, -0.75, -0.8, 0.25, segments=10)  # its foot
    return mesh


def fan_blades():
    mesh = Mesh()
    for i in range(4):
        a = 2 * math.pi * i / 4
        d = (0, math.cos(a), math.sin(a))
        s = (0, -math.sin(a), math.cos(a))
        pts = [tuple(0.12 * d[k] + w * s[k] for k in range(3)) for w in (-0.05, 0.05)]
        pts += [tuple(0.45 * d[k] + w * s[k] + (0.03 if k == 0 else 0) for k in range(3)) for w in (0.12, -0.12)]
        mesh.quad(*pts, uv=((0.5, 0.5), (0.6, 0.5), (0.6, 0.9)))
        mesh.quad(*reversed(pts), uv=((0.5, 0.5), (0.6, 0.5), (0.6, 0.9)))
    return mesh


def dxt1_block(rgb):
    r, g, b = rgb
    colour = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
    return struct.pack("<HHI", colour, colour, 0)


def fan_map():
    """16 x 16 DXT1 with its mipmaps: a light body tone with darker stripes."""
    header = struct.pack("<4sIIIIIII44sII4s20sII12s", b"DDS ", 124, 0x0A1007, 16, 16, 128, 0, 5, bytes(44), 32, 4,
                         b"DXT1", bytes(20), 0x401008, 0, bytes(12))
    data = b""
    for size in (16, 8, 4, 2, 1):
        blocks = max(1, size // 4)
        for by in range(blocks):
            for bx in range(blocks):
                data += dxt1_block((200, 206, 214) if (bx + by) % 2 == 0 else (120, 132, 148))
    return header + data


def main():
    written = []
    force_dir = os.path.join(ROOT, "Force Models")
    scene_dir = os.path.join(ROOT, "Scene Objects")
    os.makedirs(force_dir, exist_ok=True)
    os.makedirs(scene_dir, exist_ok=True)
    outputs = {os.path.join(force_dir, name + ".vqm"): mesh.text() for name, mesh in force_models().items()}
    outputs[os.path.join(scene_dir, "Fan.vqm")] = fan_body().text()
    outputs[os.path.join(scene_dir, "FanBlades.vqm")] = fan_blades().text()
    for path, text in sorted(outputs.items()):
        with open(path, "w", newline="\n") as f:
            f.write(text)
        written.append(path)
    with open(os.path.join(scene_dir, "FanMap.dds"), "wb") as f:
        f.write(fan_map())
    print("wrote %d files" % (len(written) + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())

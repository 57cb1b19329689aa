"""The finish gate over the avenue: two posts and a banner with a checkered band and the word
FINISH on both faces. glTF axes: +X is the engine's -X; the giant comes from -z."""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part, lathe  # noqa: E402

RED, WHITE, BLACK, POST = "#d62828", "#f5f5f5", "#151515", "#2f3640"
BANNER_W, BANNER_H, BANNER_Y, BANNER_D = 13.0, 1.6, 9.2, 0.3


def text_fill(word, height, face):
    """FINISH in Blender's own font, standing on the banner's face (+1: the +z face, -1: -z),
    reading left to right for someone in front of that face."""
    def fill(bm):
        curve = bpy.data.curves.new("Text", "FONT")
        curve.body = word
        curve.align_x = "CENTER"
        curve.align_y = "CENTER"
        curve.extrude = 0.02
        curve.resolution_u = 2
        o = lib.link(bpy.data.objects.new("Text", curve))
        bpy.context.view_layer.update()
        me = bpy.data.meshes.new_from_object(o.evaluated_get(bpy.context.evaluated_depsgraph_get()))
        size = max(v.co.y for v in me.vertices) - min(v.co.y for v in me.vertices)
        k = height / size
        # Stand the text up facing -Y (glTF +z), then turn it round for the other face.
        m = Matrix.Rotation(math.radians(90), 4, "X") @ Matrix.Scale(k, 4)
        if face < 0:
            m = Matrix.Rotation(math.pi, 4, "Z") @ m
        me.transform(m)
        bm.from_mesh(me)
        bpy.data.objects.remove(o)
        bpy.data.meshes.remove(me)
        bpy.data.curves.remove(curve)
    return fill


def gate_parts():
    parts = []
    for x in (-6.3, 6.3):
        parts.append(Part(lathe([(0, 0.42), (0.3, 0.42), (0.35, 0.3), (9.9, 0.28), (10.1, 0.34), (10.3, 0.2)],
                                segments=10), (1, 1, 1), (x, 0, 0), colour=POST))
    parts.append(Part("cube", (BANNER_W, BANNER_H, BANNER_D), (0, BANNER_Y, 0), colour=RED, bevel=0.06))
    n = 26
    for face in (-1, 1):
        z = face * (BANNER_D / 2 + 0.01)
        for row, y in enumerate((BANNER_Y + BANNER_H / 2 - 0.12, BANNER_Y - BANNER_H / 2 + 0.12)):
            for i in range(n):
                x = -BANNER_W / 2 + (i + 0.5) * BANNER_W / n
                parts.append(Part("plane", (BANNER_W / n, 0.2, 0), (x, y, z), rot=(0, 0 if face > 0 else 180, 0),
                                  colour=BLACK if (i + row) % 2 else WHITE, flat=True))
        parts.append(Part(text_fill("FINISH", 0.8, face), (1, 1, 1), (0, BANNER_Y, face * (BANNER_D / 2 + 0.02)),
                          colour=WHITE, flat=True))
    return parts


def main():
    lib.reset(seed=500)
    lib.merge("Gate", gate_parts())
    lib.export(os.path.join(lib.out_dir(), "gate.glb"))


main()

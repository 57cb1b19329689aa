"""Renders a model file to PNG for a look: preview.py -- IN.glb OUT.png [ANIMATION FRAME] [MOOD].
Imports the .glb as any glTF reader would (so it shows what the files hold), frames it from
three quarters in front, and renders with Eevee."""
import math
import sys

import bpy
import numpy

# Blender 3.4's glTF importer still uses the alias numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
from mathutils import Vector

args = sys.argv[sys.argv.index("--") + 1:]
src, dst = args[0], args[1]
anim = args[2] if len(args) > 2 else ""
frame = int(args[3]) if len(args) > 3 else 0
mood = args[4] if len(args) > 4 else "Neutral"
yaw = math.radians(float(args[5])) if len(args) > 5 else 0.0

bpy.ops.wm.read_factory_settings(use_empty=True)
# IN may stack several files: a.glb@0,b.glb@3.5 puts b's origin 3.5 m up.
for item in src.split(","):
    path, _, up = item.partition("@")
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    for o in set(bpy.data.objects) - before:
        if o.parent is None:
            o.location.z += float(up or 0)
scene = bpy.context.scene
for o in scene.objects:
    if o.name in ("Neutral", "Happy", "Angry", "Sad", "Scared") and o.name != mood:
        for c in [o] + list(o.children_recursive):
            c.hide_render = True
    if o.type == "ARMATURE" and o.animation_data:
        for t in o.animation_data.nla_tracks:
            t.mute = True
        if anim:
            act = bpy.data.actions.get(anim) or next((a for a in bpy.data.actions if a.name.startswith(anim)), None)
            o.animation_data.action = act
scene.frame_set(frame)
bpy.context.view_layer.update()

lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
dg = bpy.context.evaluated_depsgraph_get()
for o in scene.objects:
    if o.type == "MESH" and not o.hide_render:
        ev = o.evaluated_get(dg)
        for v in ev.to_mesh().vertices:
            w = ev.matrix_world @ v.co
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
centre, size = (lo + hi) / 2, (hi - lo).length

cam = bpy.data.objects.new("Cam", bpy.data.cameras.new("Cam"))
scene.collection.objects.link(cam)
cam.data.lens = 50
d = size * 1.5
# Blender axes: the model faces -Y (glTF +Z); look from the front, a little to its left and above.
off = Vector((0.45 * d, -0.85 * d, 0.35 * d))
off.rotate(__import__("mathutils").Matrix.Rotation(yaw, 3, "Z"))
cam.location = centre + off
cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
scene.camera = cam
sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN"))
sun.data.energy = 3.0
sun.rotation_euler = (math.radians(50), math.radians(10), math.radians(30))
scene.collection.objects.link(sun)
world = bpy.data.worlds.new("W")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.55, 0.65, 0.8, 1)
world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8
scene.world = world
scene.render.engine = "BLENDER_EEVEE"
scene.eevee.use_gtao = True
scene.eevee.use_soft_shadows = True
scene.render.resolution_x = scene.render.resolution_y = 480
scene.render.filepath = dst
scene.view_settings.view_transform = "Filmic"
bpy.ops.render.render(write_still=True)

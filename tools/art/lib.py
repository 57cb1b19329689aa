"""Shared modelling helpers, run inside Blender (bpy). Parts are primitives with modifiers and a
flat vertex colour; `merge` applies the modifiers and joins parts into one named mesh object,
optionally skinned with per-vertex weights from each part's joint rule."""
import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

FPS = 30
AUTO_SMOOTH = math.radians(62)  # low-poly curves shade smooth, box edges stay sharp


def out_dir():
    """The folder the calling build passes after `--`."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    return argv[0] if argv else "/tmp"


def reset(seed=1):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    random.seed(seed)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def srgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (1.0,)


def link(o):
    bpy.context.scene.collection.objects.link(o)
    return o


# --- Materials -------------------------------------------------------------------------------

def material(name, glow=False):
    """A vertex-coloured principled material; `glow` makes it emissive with the same colour."""
    if name in bpy.data.materials:
        return bpy.data.materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    attr = nt.nodes.new("ShaderNodeVertexColor")
    attr.layer_name = "Col"
    nt.links.new(attr.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.8
    if glow:
        nt.links.new(attr.outputs["Color"], bsdf.inputs["Emission"])
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


# --- Parts -----------------------------------------------------------------------------------

class Part:
    """One primitive: `kind` cube, plane, sphere, cyl, cone or a callable filling a unit bmesh (Blender
    axes, z up); `size` the full extent in metres in glTF axes (x, y up, z forward), applied to
    the mesh so bevels are in metres; `loc` and `rot` (degrees) in glTF axes too."""

    def __init__(self, kind, size, loc=(0, 0, 0), rot=(0, 0, 0), colour="#ffffff", bevel=0.0,
                 bevel_segments=2, subsurf=0, mirror_x=False, segments=12, joint=None, glow=False,
                 flat=False, taper=None):
        self.kind, self.size, self.loc, self.rot = kind, size, loc, rot
        self.colour, self.bevel, self.bevel_segments = colour, bevel, bevel_segments
        self.subsurf, self.mirror_x, self.segments = subsurf, mirror_x, segments
        self.joint, self.glow, self.flat, self.taper = joint, glow, flat, taper


def _fill(bm, p):
    if callable(p.kind):
        p.kind(bm)
        bmesh.ops.scale(bm, vec=Vector((p.size[0], p.size[2], p.size[1])), verts=bm.verts)
        return
    if p.kind == "cube":
        bmesh.ops.create_cube(bm, size=1.0)
    elif p.kind == "plane":
        # One quad facing +z (glTF), the local x-y plane.
        vs = [bm.verts.new(gl((x, y, 0))) for x, y in ((-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5))]
        bm.faces.new(vs)
    elif p.kind == "sphere":
        bmesh.ops.create_uvsphere(bm, u_segments=p.segments, v_segments=max(4, p.segments // 2), radius=0.5)
    elif p.kind == "cyl":
        bmesh.ops.create_cone(bm, cap_ends=True, segments=p.segments, radius1=0.5, radius2=0.5, depth=1.0)
    elif p.kind == "cone":
        bmesh.ops.create_cone(bm, cap_ends=True, segments=p.segments, radius1=0.5, radius2=0.0, depth=1.0)
    else:
        raise ValueError("unknown part kind %r" % (p.kind,))
    if p.taper is not None:
        # Scale the top (z > 0) ring by taper (x, y): rounded, tapered limbs and bodies.
        tx, ty = p.taper
        for v in bm.verts:
            f = v.co.z + 0.5
            v.co.x *= 1 + (tx - 1) * f
            v.co.y *= 1 + (ty - 1) * f
    bmesh.ops.scale(bm, vec=Vector((p.size[0], p.size[2], p.size[1])), verts=bm.verts)


def gl_rotation(rot):
    """Euler degrees about glTF axes (applied z, x, then y) as a Blender rotation matrix."""
    rx, ry, rz = (math.radians(a) for a in rot)
    r = Matrix.Rotation(ry, 4, "Z") @ Matrix.Rotation(rx, 4, "X") @ Matrix.Rotation(-rz, 4, "Y")
    return r


def build_part(name, p):
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    _fill(bm, p)
    bm.to_mesh(me)
    bm.free()
    o = link(bpy.data.objects.new(name, me))
    o.matrix_world = Matrix.Translation(gl(p.loc)) @ gl_rotation(p.rot)
    if p.mirror_x:
        m = o.modifiers.new("Mirror", "MIRROR")
        m.use_axis[0] = True
        m.use_mirror_merge = False
        m.mirror_object = None
    if p.bevel > 0:
        b = o.modifiers.new("Bevel", "BEVEL")
        b.width = p.bevel
        b.segments = p.bevel_segments
        b.limit_method = "ANGLE"
    if p.subsurf:
        s = o.modifiers.new("Subsurf", "SUBSURF")
        s.levels = p.subsurf
        s.render_levels = p.subsurf
    return o


def merge(name, parts, weight_rule=None):
    """Applies every part's modifiers and joins them into one mesh object `name` with colour
    attribute "Col", materials Paint (and Glow when a part glows). `weight_rule(part, world_co)`
    returns [(joint, weight), ...] for skinned meshes."""
    bm = bmesh.new()
    colours = []  # per vertex, in creation order: parts never share vertices
    origin = bm.verts.layers.int.new("origin")  # survives the edge split below
    deform = bm.verts.layers.deform.verify() if weight_rule else None
    groups = {}
    depsgraph = bpy.context.evaluated_depsgraph_get()
    has_glow = any(p.glow for p in parts)
    for i, p in enumerate(parts):
        o = build_part("%s_part%03d" % (name, i), p)
        # Mirror about the object's own origin mirrors parts placed off-centre to the other
        # side only if the mirror is about the world centre: bake location into the mesh first.
        if p.mirror_x:
            o.data.transform(o.matrix_world)
            o.matrix_world = Matrix.Identity(4)
        depsgraph.update()
        ev = o.evaluated_get(depsgraph)
        me = bpy.data.meshes.new_from_object(ev)
        me.transform(o.matrix_world)
        part_bm = bmesh.new()
        part_bm.from_mesh(me)
        c = srgb(p.colour)
        mat_index = 1 if p.glow else 0
        vmap = {}
        for v in part_bm.verts:
            nv = bm.verts.new(v.co)
            vmap[v.index] = nv
            nv[origin] = len(colours)
            colours.append(c)
            if weight_rule:
                for joint, w in weight_rule(p, v.co):
                    if joint not in groups:
                        groups[joint] = len(groups)
                    nv[deform][groups[joint]] = w
        for f in part_bm.faces:
            try:
                nf = bm.faces.new([vmap[v.index] for v in f.verts])
            except ValueError:
                continue
            nf.material_index = mat_index
            nf.smooth = not p.flat
        part_bm.free()
        bpy.data.objects.remove(o)
        bpy.data.meshes.remove(me)
    # Triangles fixed here: left to the exporter, quads split differently from run to run.
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
    # Sharp edges are cut apart here rather than by split normals, whose last bits vary from run
    # to run: every loop of a vertex then shares the vertex normal, and exports the same.
    sharp = [e for e in bm.edges if len(e.link_faces) == 2 and e.calc_face_angle(0.0) > AUTO_SMOOTH]
    bmesh.ops.split_edges(bm, edges=sharp)
    colours = [colours[v[origin]] for v in bm.verts]
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    me.attributes.remove(me.attributes["origin"])
    # Point-domain colours: Blender 3.4's exporter mixes up corner-domain colours of big meshes.
    ca = me.color_attributes.new("Col", "BYTE_COLOR", "POINT")
    for i, c in enumerate(colours):
        ca.data[i].color = c
    me.materials.append(material("Paint"))
    if has_glow:
        me.materials.append(material("Glow", glow=True))
    o = link(bpy.data.objects.new(name, me))
    for m in list(bpy.data.meshes):
        if m.users == 0:
            bpy.data.meshes.remove(m)
    for joint, gi in sorted(groups.items(), key=lambda kv: kv[1]):
        o.vertex_groups.new(name=joint)
    return o


# --- Rigs ------------------------------------------------------------------------------------

def armature(name, bones):
    """bones: [(name, parent, head_xyz_gltf)]: every bone points up (+Y in glTF) so its rest
    rotation exports as identity. Coordinates are given in glTF axes (x, y up, z forward)."""
    arm = bpy.data.armatures.new(name + "Rig")
    ao = link(bpy.data.objects.new(name, arm))
    bpy.context.view_layer.objects.active = ao
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for bname, parent, head in bones:
        b = arm.edit_bones.new(bname)
        b.head = gl(head)
        b.tail = gl((head[0], head[1] + 0.3, head[2]))
        b.roll = 0
        if parent:
            b.parent = made[parent]
        made[bname] = b
    bpy.ops.object.mode_set(mode="OBJECT")
    return ao


def gl(v):
    """glTF axes (x, y up, z forward) to Blender's (x, -z, y)."""
    return Vector((v[0], -v[2], v[1]))


def skin(mesh_obj, arm_obj):
    mesh_obj.parent = arm_obj
    m = mesh_obj.modifiers.new("Armature", "ARMATURE")
    m.object = arm_obj


def attach(o, arm_obj, bone, world_gltf=(0, 0, 0)):
    """Rigidly parents `o` to `bone`, keeping its world placement."""
    o.parent = arm_obj
    o.parent_type = "BONE"
    o.parent_bone = bone
    bpy.context.view_layer.update()
    o.matrix_world = Matrix.Translation(gl(world_gltf))


def empty(name, parent=None):
    o = link(bpy.data.objects.new(name, None))
    if parent is not None:
        o.parent = parent
    return o


# --- Animation -------------------------------------------------------------------------------

def quat_xyz_deg(ex=0.0, ey=0.0, ez=0.0):
    """A glTF-space rotation from Euler degrees applied z, then x, then y (the engine's order),
    as a Blender quaternion in the bone's space (identical axes for up-pointing bones)."""
    from mathutils import Euler, Quaternion
    qx = Quaternion((1, 0, 0), math.radians(ex))
    qy = Quaternion((0, 1, 0), math.radians(ey))
    qz = Quaternion((0, 0, 1), math.radians(ez))
    return qy @ qx @ qz


def action(arm_obj, name, length, tracks, wheel=False):
    """tracks: {bone: {"pos": fn(t) -> (x, y, z) offset from rest, "rot": fn(t) -> (ex, ey, ez)}}
    keyed every frame at FPS over `length` seconds; the action becomes an NLA track `name`."""
    act = bpy.data.actions.new(name)
    arm_obj.animation_data_create()
    arm_obj.animation_data.action = act
    frames = int(round(length * FPS))
    for bone, tr in sorted(tracks.items()):
        pb = arm_obj.pose.bones[bone] if bone in arm_obj.pose.bones else None
        target = pb if pb is not None else arm_obj
        target.rotation_mode = "QUATERNION"
        for f in range(frames + 1):
            t = f / FPS
            if "rot" in tr:
                target.rotation_quaternion = quat_xyz_deg(*tr["rot"](t))
                target.keyframe_insert("rotation_quaternion", frame=f, group=bone)
            if "pos" in tr:
                target.location = tr["pos"](t)
                target.keyframe_insert("location", frame=f, group=bone)
    for fc in act.fcurves:
        for k in fc.keyframe_points:
            k.interpolation = "LINEAR"
    track = arm_obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    arm_obj.animation_data.action = None
    for pb in arm_obj.pose.bones:
        pb.location = (0, 0, 0)
        pb.rotation_quaternion = (1, 0, 0, 0)
    return act


def bone_offset(v):
    """A glTF-axes translation as a pose-bone location (bone axes: x, y up, z = glTF z)."""
    return Vector((v[0], v[1], v[2]))


# --- Clips -----------------------------------------------------------------------------------

def clip_sampler(path):
    """Reads one of the project's clips (data/anim/*.json) and returns
    fn(object_path, property) -> (t -> value) with linear interpolation between keys."""
    import json
    with open(path) as f:
        clip = json.load(f)
    curves = {(c["path"], c["property"]): c["curve"]["keys"] for c in clip["curves"]}

    def get(obj_path, prop, default=0.0):
        keys = curves.get((obj_path, prop))
        if not keys:
            return lambda t: default

        def at(t):
            if t <= keys[0][0]:
                return keys[0][1]
            for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
                if t <= t1:
                    return v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
            return keys[-1][1]
        return at
    return clip, get


def repo_root():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


# --- Export ----------------------------------------------------------------------------------

def _zeroed_exporter_arrays():
    """Blender 3.4's exporter deduplicates vertices with numpy.unique over arrays made by
    numpy.empty, some of whose fields it never fills: the garbage there orders (and sometimes
    splits) vertices differently from run to run. Zeroed arrays make the export repeatable."""
    import numpy
    from io_scene_gltf2.blender.exp import gltf2_blender_gather_primitives_extract as extract

    class Zeroed:
        empty = staticmethod(numpy.zeros)

        def __getattr__(self, name):
            return getattr(numpy, name)
    extract.np = Zeroed()


def export(path, animations=False):
    _zeroed_exporter_arrays()
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_apply=False, export_yup=True,
        export_texcoords=False, export_normals=True, export_colors=True,
        export_materials="EXPORT", export_cameras=False, export_lights=False,
        export_skins=True, export_all_influences=False, export_animations=animations,
        export_nla_strips=True, export_force_sampling=True, export_def_bones=False,
        export_current_frame=False, export_extras=False, use_selection=False)


# --- Shapes (callables for Part kinds; metres, local glTF axes) --------------------------------

def lathe(profile, segments=12, caps=True):
    """Rings about the local y axis: profile [(y, rx[, rz]), ...] from bottom to top."""
    def fill(bm):
        rings = []
        for entry in profile:
            y, rx = entry[0], entry[1]
            rz = entry[2] if len(entry) > 2 else rx
            ring = []
            for i in range(segments):
                a = 2 * math.pi * i / segments
                ring.append(bm.verts.new(gl((rx * math.sin(a), y, rz * math.cos(a)))))
            rings.append(ring)
        for lo, hi in zip(rings, rings[1:]):
            for i in range(segments):
                j = (i + 1) % segments
                bm.faces.new([lo[i], lo[j], hi[j], hi[i]])
        if caps:
            bm.faces.new(list(reversed(rings[0])))
            bm.faces.new(rings[-1])
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return fill


def prism(points, depth):
    """A star-shaped polygon in the local x-y plane, `depth` thick along z (fans from its centre)."""
    def fill(bm):
        cx = sum(p[0] for p in points) / len(points)
        cy = sum(p[1] for p in points) / len(points)
        sides = []
        for z in (-depth / 2, depth / 2):
            c = bm.verts.new(gl((cx, cy, z)))
            ring = [bm.verts.new(gl((x, y, z))) for x, y in points]
            sides.append((c, ring))
        n = len(points)
        for k, (c, ring) in enumerate(sides):
            for i in range(n):
                j = (i + 1) % n
                bm.faces.new([c, ring[i], ring[j]] if k else [c, ring[j], ring[i]])
        (_, a), (_, b) = sides
        for i in range(n):
            j = (i + 1) % n
            bm.faces.new([a[i], a[j], b[j], b[i]])
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return fill


def ellipse(rx, ry, n=12, start=0.0, end=2 * math.pi):
    return [(rx * math.cos(start + (end - start) * i / n), ry * math.sin(start + (end - start) * i / n))
            for i in range(n)]


def arc_bar(width, bend, thick, depth, n=8):
    """A bar bent along y = bend * (2x / width)^2 across `width`: a smile (bend > 0) or frown."""
    def fill(bm):
        rings = []
        for i in range(n + 1):
            x = -width / 2 + width * i / n
            y = bend * (2 * x / width) ** 2
            ring = [bm.verts.new(gl((x, y + dy, dz))) for dy, dz in
                    ((-thick / 2, -depth / 2), (thick / 2, -depth / 2), (thick / 2, depth / 2), (-thick / 2, depth / 2))]
            rings.append(ring)
        for lo, hi in zip(rings, rings[1:]):
            for k in range(4):
                m = (k + 1) % 4
                bm.faces.new([lo[k], lo[m], hi[m], hi[k]])
        bm.faces.new(rings[0])
        bm.faces.new(list(reversed(rings[-1])))
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return fill


# --- Engine clips to glTF --------------------------------------------------------------------

def engine_rot(ex, ey, ez):
    """Engine Euler degrees (left-handed axes) as the glTF-side Euler the flip of x gives."""
    return (ex, -ey, -ez)

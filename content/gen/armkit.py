"""Armature building kit: bones, displays, contours, movements and the atlas pairs.

An `Arm` collects bones and movements; `write_arm` packs the pictures its bones show
into atlas pages (`NAME0.png` + `NAME0.plist`, more pages only when one is full, never
more than four) and writes the description `NAME.ExportJson` in our armature format.
Coordinates are design points with y up; rotations are degrees clockwise.
"""
import json
import math

from .raster import Canvas

EVENT_BONES = ["Layerx", "Layery", "Layeradd", "Layerattack", "Layerstiff", "Layerblankscreen",
               "Layervibscreen", "Layerstatic", "LayerFrozen", "sound"]


def rnd(v):
    r = round(v, 2)
    return int(r) if r == int(r) else r


class Arm:
    def __init__(self, name, frame_rate=60):
        self.name = name
        self.frame_rate = frame_rate
        self.bones = []
        self.bone_index = {}
        self.pictures = {}  # frame name -> Canvas
        self.movements = []

    # ---- bones ----
    def bone(self, name, parent=None, x=0, y=0, rotation=0, z=0, displays=None, display=0,
             contours=None, scale=None):
        if name in self.bone_index:
            raise ValueError("%s: duplicate bone %s" % (self.name, name))
        b = dict(name=name, x=x, y=y, rotation=rotation, z=z, display=display)
        if parent:
            b["parent"] = parent
        if displays:
            b["displays"] = displays
        if contours:
            b["contours"] = contours
        if scale is not None:
            b["scaleX"], b["scaleY"] = scale
        self.bone_index[name] = b
        self.bones.append(b)
        return b

    def event_bones(self):
        for n in EVENT_BONES:
            if n not in self.bone_index:
                self.bone(n, display=-1)

    def picture(self, frame_name, cv):
        self.pictures[frame_name] = cv
        return frame_name

    # ---- movements ----
    def movement(self, name, duration, loop=False):
        m = Movement(self, name, duration, loop)
        if any(x.name == name for x in self.movements):
            raise ValueError("%s: duplicate movement %s" % (self.name, name))
        self.movements.append(m)
        return m

    def to_json(self):
        bones = []
        for b in self.bones:
            o = {"name": b["name"]}
            for k in ("parent",):
                if k in b:
                    o[k] = b[k]
            for k in ("x", "y", "rotation", "scaleX", "scaleY"):
                if k in b and b[k] not in (0, None) or (k.startswith("scale") and k in b):
                    o[k] = rnd(b[k])
            if b.get("z"):
                o["z"] = int(b["z"])
            if b.get("displays"):
                o["displays"] = b["displays"]
            if b.get("display", 0) != 0:
                o["display"] = b["display"]
            if b.get("contours"):
                o["contours"] = b["contours"]
            bones.append(o)
        return {"format": "armature", "version": 1,
                "armatures": [{"name": self.name, "frameRate": self.frame_rate, "bones": bones,
                               "movements": [m.to_json() for m in self.movements]}]}


class Movement:
    def __init__(self, arm, name, duration, loop):
        self.arm = arm
        self.name = name
        self.duration = int(duration)
        self.loop = loop
        self.tracks = {}  # bone -> {frame: dict}
        self.events = {}  # bone -> [(frame, text)]
        self.order = []

    def _track(self, bone):
        if bone not in self.arm.bone_index:
            raise ValueError("%s/%s: unknown bone %s" % (self.arm.name, self.name, bone))
        if bone not in self.tracks and bone not in self.events:
            self.order.append(bone)
        return self.tracks.setdefault(bone, {})

    def key(self, bone, frame, **vals):
        """Key frame of one bone; values are absolute (x, y, rotation, scaleX, scaleY,
        display, z, opacity, colour, tween)."""
        frame = int(max(0, min(self.duration, round(frame))))
        t = self._track(bone)
        t.setdefault(frame, {}).update(vals)
        return self

    def event(self, bone, frame, text):
        if bone not in self.arm.bone_index:
            self.arm.bone(bone, display=-1)
        if bone not in self.tracks and bone not in self.events:
            self.order.append(bone)
        frame = int(max(0, min(self.duration - 1, round(frame))))
        self.events.setdefault(bone, []).append((frame, text))
        return self

    def to_json(self):
        out = {"name": self.name, "duration": self.duration}
        if self.loop:
            out["loop"] = True
        bones = []
        for bone in self.order:
            o = {"bone": bone}
            if bone in self.tracks:
                frames = []
                for f in sorted(self.tracks[bone]):
                    kv = {"frame": f}
                    for k, v in sorted(self.tracks[bone][f].items()):
                        if k in ("x", "y", "rotation", "scaleX", "scaleY"):
                            kv[k] = rnd(v)
                        elif k in ("display", "z", "opacity"):
                            kv[k] = int(round(v))
                        else:
                            kv[k] = v
                    frames.append(kv)
                o["frames"] = frames
            if bone in self.events:
                o["events"] = [{"frame": f, "text": t} for f, t in sorted(self.events[bone])]
            bones.append(o)
        out["bones"] = bones
        return out


def rect_contour(x0, y0, x1, y1, kind=None):
    c = {"points": [[rnd(x0), rnd(y0)], [rnd(x1), rnd(y0)], [rnd(x1), rnd(y1)], [rnd(x0), rnd(y1)]]}
    if kind:
        c["kind"] = kind
    return c


# ---------------------------------------------------------------- atlas
def pack(pictures, max_side=2048, pad=2):
    """Shelf packing of named pictures into pages; returns [(Canvas, {name: (x, y, w, h)})]."""
    items = sorted(pictures.items(), key=lambda kv: (-kv[1].h, -kv[1].w, kv[0]))
    pages = []
    cur = None
    for name, cv in items:
        w, h = cv.w + pad, cv.h + pad
        placed = False
        for page in pages:
            if _place(page, name, w, h, max_side):
                placed = True
                break
        if not placed:
            page = {"shelves": [], "rects": {}, "w": 0, "h": 0}
            pages.append(page)
            if not _place(page, name, w, h, max_side):
                raise ValueError("picture %s too large for an atlas page" % name)
    out = []
    for page in pages:
        pw = _pow2(page["w"])
        ph = _pow2(page["h"])
        atlas = Canvas(pw, ph)
        rects = {}
        for name, (x, y) in page["rects"].items():
            cv = pictures[name]
            atlas.copy_opaque(cv, x, y)
            rects[name] = (x, y, cv.w, cv.h)
        out.append((atlas, rects))
        cur = page
    del cur
    return out


def _pow2(v):
    p = 16
    while p < v:
        p *= 2
    return p


def _place(page, name, w, h, max_side):
    for shelf in page["shelves"]:
        if h <= shelf["h"] and shelf["x"] + w <= max_side:
            page["rects"][name] = (shelf["x"], shelf["y"])
            shelf["x"] += w
            page["w"] = max(page["w"], shelf["x"])
            return True
    y = sum(s["h"] for s in page["shelves"])
    if y + h > max_side or w > max_side:
        return False
    page["shelves"].append({"y": y, "h": h, "x": w})
    page["rects"][name] = (0, y)
    page["w"] = max(page["w"], w)
    page["h"] = y + h
    return True


def plist_xml(rects, texture_name, size):
    def esc(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "  <key>frames</key>", "  <dict>"]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        lines += ["    <key>%s</key>" % esc(name), "    <dict>",
                  "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                  "      <key>offset</key><string>{0,0}</string>",
                  "      <key>rotated</key><false/>",
                  "      <key>sourceSize</key><string>{%d,%d}</string>" % (w, h),
                  "    </dict>"]
    lines += ["  </dict>", "  <key>metadata</key>", "  <dict>",
              "    <key>format</key><integer>2</integer>",
              "    <key>size</key><string>{%d,%d}</string>" % size,
              "    <key>textureFileName</key><string>%s</string>" % esc(texture_name),
              "  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def write_atlas(ctx, root, path, pictures, max_pages=4):
    """Writes path0.png/.plist ... for the pictures; returns the number of pages."""
    if not pictures:
        cv = Canvas(2, 2)
        pictures = {"_empty.png": cv}
    pages = pack(pictures)
    if len(pages) > max_pages:
        raise ValueError("%s: %d atlas pages (at most %d)" % (path, len(pages), max_pages))
    base = path.rsplit("/", 1)[-1]
    for i, (atlas, rects) in enumerate(pages):
        ctx.write_bytes(root, "%s%d.png" % (path, i), atlas.png())
        ctx.write_text(root, "%s%d.plist" % (path, i), plist_xml(rects, "%s%d.png" % (base, i), (atlas.w, atlas.h)))
    return len(pages)


def write_arm(ctx, root, path, arm):
    """path: e.g. "hero/wukong/wukong" (the armature name is the last component)."""
    assert path.rsplit("/", 1)[-1] == arm.name, (path, arm.name)
    write_atlas(ctx, root, path, arm.pictures)
    text = json.dumps(arm.to_json(), ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    ctx.write_text(root, path + ".ExportJson", text + "\n")


# ---------------------------------------------------------------- posing (previews)
def _mat(x, y, rot, sx, sy):
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    # clockwise rotation with y up: (x, y) -> (x c + y s, -x s + y c)
    return (c * sx, s * sy, -s * sx, c * sy, x, y)


def _mul(a, b):
    a0, a1, a2, a3, a4, a5 = a
    b0, b1, b2, b3, b4, b5 = b
    # point p -> a(b(p)); matrices as (m00, m01, m10, m11, tx, ty) with p' = (m00 x + m01 y, m10 x + m11 y) + t
    return (a0 * b0 + a1 * b2, a0 * b1 + a1 * b3, a2 * b0 + a3 * b2, a2 * b1 + a3 * b3,
            a0 * b4 + a1 * b5 + a4, a2 * b4 + a3 * b5 + a5)


def _ease(t, tw):
    if tw == "none":
        return 0.0
    if tw == "quadIn":
        return t * t
    if tw == "quadOut":
        return 1 - (1 - t) * (1 - t)
    if tw == "quadInOut":
        return 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) * (1 - t)
    if tw == "sineIn":
        return 1 - math.cos(t * math.pi / 2)
    if tw == "sineOut":
        return math.sin(t * math.pi / 2)
    if tw == "sineInOut":
        return 0.5 - 0.5 * math.cos(t * math.pi)
    return t


def pose_at(arm, mv, frame):
    """Local pose per bone at a frame: dict name -> (x, y, rot, sx, sy, display, z, opacity)."""
    out = {}
    for b in arm.bones:
        st = [b.get("x", 0), b.get("y", 0), b.get("rotation", 0), b.get("scaleX", 1), b.get("scaleY", 1),
              b.get("display", 0), b.get("z", 0), 255]
        tr = mv.tracks.get(b["name"]) if mv else None
        if tr:
            keys = sorted(tr)
            prev = max([k for k in keys if k <= frame], default=None)
            nxt = min([k for k in keys if k > frame], default=None)
            if prev is None:
                prev = keys[0]
            kv = tr[prev]

            def val(k, i, d):
                return kv.get(k, d[i])
            base = list(st)
            cur = [val("x", 0, base), val("y", 1, base), val("rotation", 2, base), val("scaleX", 3, base),
                   val("scaleY", 4, base), kv.get("display", base[5]), kv.get("z", base[6]), kv.get("opacity", 255)]
            if nxt is not None and prev <= frame:
                kn = tr[nxt]
                t = _ease((frame - prev) / float(nxt - prev), kv.get("tween", "linear"))
                for i, k in enumerate(("x", "y", "rotation", "scaleX", "scaleY")):
                    cur[i] = cur[i] + (kn.get(k, base[i]) - cur[i]) * t
                cur[7] = cur[7] + (kn.get("opacity", 255) - cur[7]) * t
            st = cur
        out[b["name"]] = st
    return out


def render_pose(arm, mv, frame, cv, ox, oy, scale=1.0, flip=1):
    """Draws the armature posed at `frame` of movement `mv` onto cv, origin at (ox, oy)
    (canvas pixels, y down)."""
    pose = pose_at(arm, mv, frame)
    world = {}

    def wm(name):
        if name in world:
            return world[name]
        b = arm.bone_index[name]
        x, y, r, sx, sy = pose[name][:5]
        m = _mat(x, y, r, sx, sy)
        if b.get("parent"):
            m = _mul(wm(b["parent"]), m)
        world[name] = m
        return m
    order = sorted(range(len(arm.bones)), key=lambda i: (pose[arm.bones[i]["name"]][6], i))
    root = (scale * flip, 0, 0, scale, 0, 0)
    for i in order:
        b = arm.bones[i]
        disp = b.get("displays") or []
        d = int(pose[b["name"]][5])
        if d < 0 or d >= len(disp) or not disp[d]:
            continue
        dd = disp[d]
        if isinstance(dd, str):
            dd = {"frame": dd}
        pic = arm.pictures.get(dd["frame"])
        if pic is None:
            continue
        m = _mul(root, _mul(wm(b["name"]), _mat(dd.get("x", 0), dd.get("y", 0), dd.get("rotation", 0),
                                                 dd.get("scaleX", 1), dd.get("scaleY", 1))))
        draw_affine(cv, pic, m, ox, oy, pose[b["name"]][7] / 255.0)


def draw_affine(cv, pic, m, ox, oy, alpha=1.0):
    """Draws pic centred at the local origin of matrix m (y up) onto cv (y down)."""
    a, b, c, d, tx, ty = m
    det = a * d - b * c
    if abs(det) < 1e-9 or alpha <= 0.01:
        return
    hw, hh = pic.w / 2.0, pic.h / 2.0
    corners = [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]
    xs, ys = [], []
    for px, py in corners:
        wx = a * px + b * py + tx
        wy = c * px + d * py + ty
        xs.append(ox + wx)
        ys.append(oy - wy)
    x0, x1 = max(0, int(min(xs))), min(cv.w - 1, int(max(xs)) + 1)
    y0, y1 = max(0, int(min(ys))), min(cv.h - 1, int(max(ys)) + 1)
    ia, ib, ic, idd = d / det, -b / det, -c / det, a / det
    src = pic.px
    pw = pic.w
    for yy in range(y0, y1 + 1):
        wy = oy - (yy + 0.5) - ty
        for xx in range(x0, x1 + 1):
            wx = (xx + 0.5) - ox - tx
            lx = ia * wx + ib * wy
            ly = ic * wx + idd * wy
            sx = int(lx + hw)
            sy = int(hh - ly)
            if 0 <= sx < pw and 0 <= sy < pic.h:
                i = (sy * pw + sx) * 4
                al = src[i + 3]
                if al:
                    cv._blend_at((yy * cv.w + xx) * 4, (src[i], src[i + 1], src[i + 2], int(al * alpha)))

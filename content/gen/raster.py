"""Small RGBA raster library for the art generator (standard library only).

Shapes are filled with a scanline rule at the canvas resolution; parts are
usually drawn on a canvas `ss` times larger and reduced with `downsample`, which
gives smooth edges without per-pixel coverage maths. Colours are (r, g, b, a)
tuples of 0..255. The origin is the top-left corner, y grows downwards.
"""
import math
import struct
import zlib


def clamp(v, lo=0, hi=255):
    return lo if v < lo else hi if v > hi else v


def mix(c1, c2, t):
    """Linear blend of two colours, t in 0..1."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def shade(c, f):
    """Brighten (f > 0) or darken (f < 0) a colour, keeping alpha."""
    if f >= 0:
        rgb = [int(v + (255 - v) * f) for v in c[:3]]
    else:
        rgb = [int(v * (1 + f)) for v in c[:3]]
    return (rgb[0], rgb[1], rgb[2], c[3] if len(c) > 3 else 255)


def rgba(c):
    return c if len(c) == 4 else (c[0], c[1], c[2], 255)


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w = int(w)
        self.h = int(h)
        self.px = bytearray(bytes(rgba(fill)) * (self.w * self.h))

    # ---- pixel access ----
    def get(self, x, y):
        i = (y * self.w + x) * 4
        p = self.px
        return (p[i], p[i + 1], p[i + 2], p[i + 3])

    def blend_px(self, x, y, c):
        if x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        self._blend_at((y * self.w + x) * 4, c)

    def _blend_at(self, i, c):
        p = self.px
        sa = c[3]
        if sa >= 255:
            p[i] = c[0]
            p[i + 1] = c[1]
            p[i + 2] = c[2]
            p[i + 3] = 255
            return
        if sa <= 0:
            return
        da = p[i + 3]
        db = da * (255 - sa)
        oa = sa * 255 + db
        if oa == 0:
            return
        for k in range(3):
            p[i + k] = (c[k] * sa * 255 + p[i + k] * db) // oa
        p[i + 3] = oa // 255

    def span(self, y, x0, x1, c):
        """Fills pixels x0..x1-1 of row y."""
        if y < 0 or y >= self.h:
            return
        x0 = max(0, x0)
        x1 = min(self.w, x1)
        if x1 <= x0:
            return
        if c[3] >= 255:
            i = (y * self.w + x0) * 4
            self.px[i:i + (x1 - x0) * 4] = bytes(c) * (x1 - x0)
        else:
            base = y * self.w * 4
            for x in range(x0, x1):
                self._blend_at(base + x * 4, c)

    def rect(self, x, y, w, h, c):
        c = rgba(c)
        for yy in range(int(y), int(y + h)):
            self.span(yy, int(x), int(x + w), c)

    # ---- shapes ----
    def polygon(self, pts, c, grad=None):
        """Fills a polygon (list of (x, y)), non-zero rule.

        grad: optional (c_top, c_bottom, y_top, y_bottom) for a vertical gradient,
        or a function y -> colour.
        """
        if len(pts) < 3:
            return
        c = rgba(c)
        ys = [p[1] for p in pts]
        y0 = max(0, int(math.floor(min(ys))))
        y1 = min(self.h - 1, int(math.ceil(max(ys))))
        n = len(pts)
        edges = []
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            if ay == by:
                continue
            d = 1 if by > ay else -1
            if ay > by:
                ax, ay, bx, by = bx, by, ax, ay
            edges.append((ay, by, ax, (bx - ax) / (by - ay), d))
        for y in range(y0, y1 + 1):
            sy = y + 0.5
            xs = []
            for ay, by, ax, slope, d in edges:
                if ay <= sy < by:
                    xs.append((ax + (sy - ay) * slope, d))
            if not xs:
                continue
            xs.sort()
            col = c
            if grad is not None:
                if callable(grad):
                    col = rgba(grad(y))
                else:
                    ct, cb, gt, gb = grad
                    t = 0.0 if gb == gt else clamp((y - gt) / (gb - gt), 0.0, 1.0)
                    col = rgba(mix(rgba(ct), rgba(cb), t))
            wind = 0
            start = None
            for x, d in xs:
                if wind == 0:
                    start = x
                wind += d
                if wind == 0:
                    self.span(y, int(round(start)), int(round(x)), col)

    def ellipse(self, cx, cy, rx, ry, c, grad=None, rot=0.0, seg=None):
        self.polygon(ellipse_pts(cx, cy, rx, ry, rot, seg), c, grad)

    def circle(self, cx, cy, r, c, grad=None):
        self.ellipse(cx, cy, r, r, c, grad)

    def line(self, x0, y0, x1, y1, width, c):
        """Thick line with round caps."""
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / L * width / 2, dx / L * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], c)
        self.circle(x0, y0, width / 2, c)
        self.circle(x1, y1, width / 2, c)

    def polyline(self, pts, width, c):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width, c)

    def ring(self, cx, cy, r_out, r_in, c, seg=48):
        outer = ellipse_pts(cx, cy, r_out, r_out, 0, seg)
        inner = list(reversed(ellipse_pts(cx, cy, r_in, r_in, 0, seg)))
        # join as one polygon with a seam so the non-zero rule leaves a hole
        self.polygon(outer + [outer[0], inner[-1]] + inner + [inner[-1], outer[0]], c)

    def radial(self, cx, cy, r, c_in, c_out):
        """Radial gradient disc, blended over the canvas (for glows)."""
        c_in, c_out = rgba(c_in), rgba(c_out)
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(self.w, int(cx + r) + 1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d <= 1.0:
                    self._blend_at((y * self.w + x) * 4, mix(c_in, c_out, d))

    # ---- compositing ----
    def blit(self, src, ox, oy, alpha=1.0):
        ox, oy = int(ox), int(oy)
        for y in range(src.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(src.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                i = (y * src.w + x) * 4
                a = src.px[i + 3]
                if a == 0:
                    continue
                if alpha < 1.0:
                    a = int(a * alpha)
                self._blend_at((ty * self.w + tx) * 4, (src.px[i], src.px[i + 1], src.px[i + 2], a))

    def copy_opaque(self, src, ox, oy):
        """Row copy without blending (for packing pictures into atlases)."""
        for y in range(src.h):
            ty = y + oy
            if 0 <= ty < self.h:
                d = (ty * self.w + ox) * 4
                s = y * src.w * 4
                self.px[d:d + src.w * 4] = src.px[s:s + src.w * 4]

    def sub(self, x, y, w, h):
        out = Canvas(w, h)
        for yy in range(h):
            s = ((y + yy) * self.w + x) * 4
            out.px[yy * w * 4:(yy + 1) * w * 4] = self.px[s:s + w * 4]
        return out

    def downsample(self, f):
        """Box-filter reduction by an integer factor (premultiplied alpha)."""
        if f == 1:
            return self
        w, h = self.w // f, self.h // f
        out = Canvas(w, h)
        p, sw = self.px, self.w
        n = f * f
        o = out.px
        for y in range(h):
            for x in range(w):
                r = g = b = a = 0
                for yy in range(y * f, y * f + f):
                    i = (yy * sw + x * f) * 4
                    for _ in range(f):
                        pa = p[i + 3]
                        if pa:
                            a += pa
                            r += p[i] * pa
                            g += p[i + 1] * pa
                            b += p[i + 2] * pa
                        i += 4
                j = (y * w + x) * 4
                if a:
                    o[j] = r // a
                    o[j + 1] = g // a
                    o[j + 2] = b // a
                    o[j + 3] = a // n
        return out

    def outline(self, c, r=1):
        """Draws colour c on transparent pixels within r pixels of opaque ones."""
        c = rgba(c)
        src = bytes(self.px)
        w, h = self.w, self.h
        for y in range(h):
            for x in range(w):
                i = (y * w + x) * 4
                if src[i + 3] >= 128:
                    continue
                best = 0
                for yy in range(max(0, y - r), min(h, y + r + 1)):
                    for xx in range(max(0, x - r), min(w, x + r + 1)):
                        a = src[(yy * w + xx) * 4 + 3]
                        if a > best:
                            best = a
                if best >= 128:
                    self._blend_at(i, (c[0], c[1], c[2], c[3] * best // 255))
        return self

    def tint_alpha(self, f):
        for i in range(3, len(self.px), 4):
            self.px[i] = int(self.px[i] * f)
        return self

    def bbox(self):
        """Smallest rectangle holding every non-transparent pixel, or None."""
        w, h = self.w, self.h
        minx, miny, maxx, maxy = w, h, -1, -1
        p = self.px
        for y in range(h):
            row = p[y * w * 4:(y + 1) * w * 4]
            alphas = row[3::4]
            if not any(alphas):
                continue
            xs = [i for i, a in enumerate(alphas) if a]
            minx = min(minx, xs[0])
            maxx = max(maxx, xs[-1])
            miny = min(miny, y)
            maxy = y
        if maxx < 0:
            return None
        return (minx, miny, maxx - minx + 1, maxy - miny + 1)

    def flip_x(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                s = (y * self.w + x) * 4
                d = (y * self.w + self.w - 1 - x) * 4
                out.px[d:d + 4] = self.px[s:s + 4]
        return out

    def scaled(self, sx, sy=None):
        """Nearest-neighbour resize to a new size factor (for thumbnails)."""
        sy = sx if sy is None else sy
        w, h = max(1, int(self.w * sx)), max(1, int(self.h * sy))
        out = Canvas(w, h)
        for y in range(h):
            syy = min(self.h - 1, int(y / sy))
            for x in range(w):
                sxx = min(self.w - 1, int(x / sx))
                s = (syy * self.w + sxx) * 4
                d = (y * w + x) * 4
                out.px[d:d + 4] = self.px[s:s + 4]
        return out

    def resized(self, w, h):
        """Resize to w x h (nearest to twice the size, then a 2x box filter)."""
        big = self.scaled(2.0 * w / self.w, 2.0 * h / self.h)
        if big.w != 2 * w or big.h != 2 * h:
            fixed = Canvas(2 * w, 2 * h)
            fixed.copy_opaque(big.sub(0, 0, min(big.w, 2 * w), min(big.h, 2 * h)), 0, 0)
            big = fixed
        return big.downsample(2)

    def png(self):
        return encode_png(self.w, self.h, self.px)


def ellipse_pts(cx, cy, rx, ry, rot=0.0, seg=None):
    if seg is None:
        seg = max(12, min(96, int((rx + ry) * 0.6)))
    cr, sr = math.cos(rot), math.sin(rot)
    pts = []
    for i in range(seg):
        t = 2 * math.pi * i / seg
        x, y = math.cos(t) * rx, math.sin(t) * ry
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def transform(pts, dx=0.0, dy=0.0, sx=1.0, sy=1.0, rot=0.0):
    cr, sr = math.cos(rot), math.sin(rot)
    return [(dx + (x * sx) * cr - (y * sy) * sr, dy + (x * sx) * sr + (y * sy) * cr) for x, y in pts]


def encode_png(w, h, px):
    """RGBA PNG with fixed zlib settings and no time chunk (byte-stable)."""
    raw = bytearray()
    stride = w * 4
    for y in range(h):
        raw.append(0)
        raw += px[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def decode_png(data):
    """Reads back our own RGBA PNGs (used by previews); returns a Canvas."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos = 8
    idat = b""
    w = h = 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif tag == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    c = Canvas(w, h)
    stride = w * 4
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            cc = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - cc
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - cc)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else cc
                line[i] = (line[i] + pr) & 255
        c.px[y * stride:(y + 1) * stride] = line
        prev = line
    return c


# ---- a small stroke font for the few words baked into pictures ----
# Glyphs on a 4 x 6 grid; each is a list of polylines.
_GLYPHS = {
    "0": [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)], [(4, 0), (0, 6)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 0), (4, 0), (2, 2.5), (4, 3.5), (4, 5), (3, 6), (0, 6)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 2.5), (3, 2.5), (4, 3.5), (4, 5), (3, 6), (0, 6)]],
    "6": [[(4, 0), (1, 0), (0, 1.5), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (3, 2.5), (0, 2.5)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 0), (3, 0), (4, 1), (4, 2), (0, 4), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (0, 2), (0, 1), (1, 0)]],
    "9": [[(4, 3.5), (1, 3.5), (0, 2.5), (0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (0, 6)]],
    ":": [[(2, 1.5), (2, 2)], [(2, 4.5), (2, 5)]],
    "+": [[(2, 1.5), (2, 5.5)], [(0, 3.5), (4, 3.5)]],
    "-": [[(0.5, 3.5), (3.5, 3.5)]],
    "/": [[(4, 0), (0, 6)]],
    "%": [[(0, 6), (4, 0)], [(0.5, 0.5), (1, 0.5)], [(3, 5.5), (3.5, 5.5)]],
    "x": [[(0, 2), (4, 6)], [(4, 2), (0, 6)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(1, 3.5), (3, 3.5)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (4, 1), (3, 3)]],
    "C": [[(4, 0.5), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5.5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.3, 2.7), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2.5, 4.5), (4, 6.3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "!": [[(2, 0), (2, 4)], [(2, 5.6), (2, 5.8)]],
    "?": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.5), (2, 4.2)], [(2, 5.6), (2, 5.8)]],
    ".": [[(2, 5.6), (2, 5.8)]],
    " ": [],
}


def text_width(s, size, spacing=0.35):
    cell = size / 6.0
    return len(s) * (4 + 4 * spacing) * cell - 4 * spacing * cell


def draw_text(cv, s, x, y, size, c, width=None, spacing=0.35, italic=0.0):
    """Draws upper-case text with the stroke font; (x, y) is the top-left."""
    cell = size / 6.0
    width = width or max(1.5, size / 7.0)
    cx = x
    for ch in s.upper():
        for stroke in _GLYPHS.get(ch, []):
            pts = [(cx + (px + italic * (6 - py)) * cell, y + py * cell) for px, py in stroke]
            if len(pts) == 1:
                pts = pts * 2
            cv.polyline(pts, width, c)
        cx += (4 + 4 * spacing) * cell
    return cx

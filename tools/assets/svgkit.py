"""Small helpers for writing SVG pictures by hand in Python."""

from xml.sax.saxutils import escape

LATIN_FONT = "Noto Sans"
ARABIC_FONT = "Noto Sans Arabic"


class Defs:
    """Collects gradient and filter definitions under unique ids."""

    def __init__(self):
        self.items = []
        self.n = 0

    def _id(self, kind):
        self.n += 1
        return f"{kind}{self.n}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self._id("l")
        s = "".join(_stop(o, c) for o, c in stops)
        self.items.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
                          f'gradientUnits="{units}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self._id("r")
        s = "".join(_stop(o, c) for o, c in stops)
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.items.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}" '
                          f'gradientUnits="{units}">{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self._id("f")
        self.items.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                          f'<feGaussianBlur stdDeviation="{sd}"/></filter>')
        return f"url(#{fid})"

    def shadow(self, dy=2, sd=1.5, opacity=0.45):
        fid = self._id("f")
        self.items.append(
            f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{sd}"/>'
            f'<feOffset dy="{dy}" result="o"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{fid})"

    def clip(self, inner):
        cid = self._id("c")
        self.items.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f"url(#{cid})"

    def render(self):
        return "".join(self.items)


def _stop(offset, color):
    if isinstance(color, tuple):
        c, a = color
        return f'<stop offset="{offset}" stop-color="{c}" stop-opacity="{a}"/>'
    return f'<stop offset="{offset}" stop-color="{color}"/>'


def svg(w, h, body, defs=None):
    d = defs.render() if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{d}</defs>{body}</svg>")


def is_arabic(s):
    return any("\u0600" <= ch <= "\u06ff" or "\ufb50" <= ch <= "\ufeff" for ch in s)


def text_width(s, size):
    """A rough advance width, enough to fit a label inside its box."""
    if is_arabic(s):
        return len(s) * size * 0.6
    w = 0.0
    for ch in s:
        if ch in "il.,:;'!|":
            w += 0.3
        elif ch in "mwMW":
            w += 0.9
        elif ch.isupper() or ch.isdigit():
            w += 0.68
        elif ch == " ":
            w += 0.28
        else:
            w += 0.56
    return w * size


def fit_size(s, size, max_width):
    while size > 8 and text_width(s, size) > max_width:
        size -= 1
    return size


def text(x, y, s, size, fill="#ffffff", weight="bold", anchor="middle", extra=""):
    """A text line whose baseline sits at y; Farsi goes through the Arabic-script face."""
    font = ARABIC_FONT if is_arabic(s) else LATIN_FONT
    direction = ' direction="rtl"' if is_arabic(s) else ""
    return (f'<text x="{x}" y="{y}" font-family="{font}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}"{direction} {extra}>{escape(s)}</text>')


def label(cx, cy, s, size, fill="#ffffff", shadow="#00000080", weight="bold"):
    """A label centred on (cx, cy) with a soft drop shadow below it."""
    base = cy + size * (0.30 if is_arabic(s) else 0.36)
    out = ""
    if shadow:
        out += text(cx, base + max(1, size * 0.07), s, size, shadow, weight)
    return out + text(cx, base, s, size, fill, weight)


def rrect(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" {extra}/>'


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" {extra}/>'


def poly(points, fill, extra=""):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {extra}/>'


def path(d, fill="none", extra=""):
    return f'<path d="{d}" fill="{fill}" {extra}/>'


def shade(hex_color, f):
    """The colour lightened (f > 0) or darkened (f < 0) by the fraction f."""
    h = hex_color.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if f >= 0:
        r, g, b = (int(c + (255 - c) * f) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + f)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"

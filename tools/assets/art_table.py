"""The table pictures, the ball-return rack and the balls.

Table pictures are drawn at 95 pixels per table unit around the table centre,
with the cushion outlines, pockets and rails at the places the table world
simulates, so that balls roll on exactly what the player sees.
"""

import math

from svgkit import Defs, circle, label, path, poly, rrect, shade, svg, text

PX = 95.0  # pixels per table unit at scale 1
HALF_W = 5.36  # the picture's half width in table units (the rack touches it there)
HALF_H = 2.97
TABLE_W = int(round(2 * HALF_W * PX))  # 1018
TABLE_H = int(round(2 * HALF_H * PX))  # 564
R = 0.147  # ball radius
W = 0.215  # cushion width

FELTS = {
    "table_green": ("#1f8a47", "#0f5c2c"),
    "table_purple": ("#6b3fa0", "#3f1f66"),
    "table_red": ("#b3263a", "#6e1320"),
}

BALL_COLORS = {
    0: "#f4f1e6", 1: "#f2b705", 2: "#1d4fd8", 3: "#d7263d", 4: "#6b2fa3", 5: "#f46a0c", 6: "#12894a",
    7: "#7b1e22", 8: "#141414",
}


def ball_color(i):
    return BALL_COLORS[i if i <= 8 else i - 8]


def _p(x, y):
    return (TABLE_W / 2 + x * PX, TABLE_H / 2 + y * PX)


def _cushions():
    a = -5 + 2.45 * R
    b = -1.66 * R
    c = -1.66 * R - 0.303 * W
    d = -5 + 2.45 * R + W
    top_left = [(a, -2.61), (b, -2.61), (c, -2.395), (d, -2.395)]
    shapes = []
    for sx in (1, -1):
        for sy in (1, -1):
            shapes.append([(sx * x, sy * y) for x, y in top_left])
    left = [(-5, -2.61 + 2.45 * R), (-5 + W, -2.61 + 2.45 * R + W), (-5 + W, 2.61 - 2.45 * R - W),
            (-5, 2.61 - 2.45 * R)]
    shapes.append(left)
    shapes.append([(-x, y) for x, y in left])
    return shapes


POCKETS = [(-4.936, -2.546, True), (0, -2.655, False), (4.936, -2.546, True), (4.936, 2.546, True),
           (0, 2.655, False), (-4.936, 2.546, True)]


def table(felt, felt_dark, wood=("#7a4a24", "#4a2a12"), mark=None):
    d = Defs()
    body = ""
    # Outer wooden frame with a soft shadow edge.
    wood_fill = d.linear([(0, shade(wood[0], 0.18)), (0.5, wood[0]), (1, wood[1])], 0, 0, 0, 1)
    body += rrect(1, 1, TABLE_W - 2, TABLE_H - 2, 34, wood_fill, 'stroke="#2a1608" stroke-width="2"')
    # Grain: thin darker strokes along the rails.
    grain = ""
    for k in range(9):
        y = 6 + k * 3.2
        grain += path(f"M30 {y:.1f} C 300 {y + 2:.1f}, 700 {y - 2:.1f}, {TABLE_W - 30} {y + 1:.1f}",
                      extra='stroke="#2a1608" stroke-opacity="0.18" stroke-width="1"')
        yb = TABLE_H - 6 - k * 3.2
        grain += path(f"M30 {yb:.1f} C 300 {yb - 2:.1f}, 700 {yb + 2:.1f}, {TABLE_W - 30} {yb - 1:.1f}",
                      extra='stroke="#2a1608" stroke-opacity="0.18" stroke-width="1"')
    body += grain
    # Gloss along the top rail.
    body += rrect(12, 4, TABLE_W - 24, 10, 5, "#ffffff", 'fill-opacity="0.10"')
    # Cushion bed (the felt under the rubber) up to the outer cushion line.
    x0, y0 = _p(-5, -2.61)
    x1, y1 = _p(5, 2.61)
    body += rrect(x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6, 10, "#1a0d05")
    body += rrect(x0, y0, x1 - x0, y1 - y0, 8, felt_dark)
    # Play area with a lit centre.
    px0, py0 = _p(-4.785, -2.395)
    px1, py1 = _p(4.785, 2.395)
    felt_fill = d.radial([(0, shade(felt, 0.12)), (0.7, felt), (1, shade(felt, -0.25))], 0.5, 0.5, 0.62)
    body += f'<rect x="{px0}" y="{py0}" width="{px1 - px0}" height="{py1 - py0}" fill="{felt_fill}"/>'
    # Faint felt texture: a fine diagonal weave.
    weave = ""
    for k in range(-40, 140):
        xs = px0 + k * 8
        weave += f"M{xs:.1f} {py0:.1f} l{(py1 - py0):.1f} {(py1 - py0):.1f} "
    clip = d.clip(f'<rect x="{px0}" y="{py0}" width="{px1 - px0}" height="{py1 - py0}"/>')
    body += f'<g clip-path="{clip}">' + path(weave, extra='stroke="#000000" stroke-opacity="0.035" stroke-width="1"') + "</g>"
    # Head string and spots.
    hx, _ = _p(-2.5, 0)
    body += f'<line x1="{hx}" y1="{py0 + 2}" x2="{hx}" y2="{py1 - 2}" stroke="#ffffff" stroke-opacity="0.16" stroke-width="1.5"/>'
    for sx in (-2.5, 2.5):
        cx, cy = _p(sx, 0)
        body += circle(cx, cy, 3, "#ffffff", 'fill-opacity="0.35"')
    if mark:
        body += mark(TABLE_W / 2, TABLE_H / 2)
    # Cushions: rubber with a lit nose along the play-area edge.
    cush_fill = shade(felt, -0.08)
    for shape in _cushions():
        pts = [_p(x, y) for x, y in shape]
        body += poly(pts, cush_fill, 'stroke="#000000" stroke-opacity="0.25" stroke-width="1"')
        inner = [p for (x, y), p in zip(shape, pts) if abs(abs(y) - 2.395) < 1e-6 or abs(abs(x) - 4.785) < 1e-6]
        if len(inner) == 2:
            (ax, ay), (bx, by) = inner
            body += (f'<line x1="{ax:.1f}" y1="{ay:.1f}" x2="{bx:.1f}" y2="{by:.1f}" stroke="#ffffff" '
                     f'stroke-opacity="0.22" stroke-width="2"/>')
    # Pockets: a leather-lined drop with a dark hole.
    hole = d.radial([(0, "#000000"), (0.75, "#050505"), (1, "#2b2b2b")], 0.45, 0.45, 0.55)
    liner = d.radial([(0, "#3a3a3a"), (1, "#111111")], 0.5, 0.35, 0.6)
    for x, y, corner in POCKETS:
        cx, cy = _p(x, y)
        outer = (0.27 if corner else 0.235) * PX
        inner = (0.205 if corner else 0.175) * PX
        body += circle(cx, cy, outer, liner, 'stroke="#000000" stroke-opacity="0.6" stroke-width="1.5"')
        body += circle(cx, cy, inner, hole)
    # Sights on the rails: eighths along the long rails, quarters along the short ones.
    sight = d.radial([(0, "#fffdf2"), (1, "#c9c2a8")])
    for k in range(1, 8):
        if k == 4:
            continue
        x = -5 + k * 10 / 8
        for y in (-2.80, 2.80):
            cx, cy = _p(x, y)
            body += poly([(cx, cy - 5), (cx + 4, cy), (cx, cy + 5), (cx - 4, cy)], sight)
    for k in range(1, 4):
        y = -2.61 + k * 5.22 / 4
        for x in (-5.19, 5.19):
            cx, cy = _p(x, y)
            body += poly([(cx - 5, cy), (cx, cy - 4), (cx + 5, cy), (cx, cy + 4)], sight)
    return svg(TABLE_W, TABLE_H, body, d)


# From the table picture's edge (5.36) to just past the column's balls
# (5.8347 + 0.147): the rack ends 6.0 units from the table centre, which on
# a 4:3 screen leaves room for the fine-aim roller at the edge.
RACK_W = 61


def rack():
    """The ball return beside the table's right edge (mirrored by the game in right-to-left layouts).

    The channel follows the rolling path: entry at x 5.5, a curve from 5.6648
    down onto the column at 5.8347, the floor under the bottom place at 2.4597.
    """
    d = Defs()

    def lx(x):
        return x * PX - TABLE_W / 2

    def ly(y):
        return y * PX + TABLE_H / 2

    col = lx(5.5 + 0.6287 - 2 * R)
    top = ly(-2.46)
    floor = ly(2.4597)
    turn = lx(5.6648)
    wood = d.linear([(0, "#4a2a12"), (0.5, "#7a4a24"), (1, "#3b210e")], 0, 0, 1, 0)
    body = rrect(0, top - 24, RACK_W - 2, floor - top + 48, 14, wood, 'stroke="#2a1608" stroke-width="2"')
    body += rrect(4, top - 20, 8, floor - top + 40, 4, "#ffffff", 'fill-opacity="0.08"')
    groove = f"M -4 {top:.1f} L {turn:.1f} {top:.1f} Q {col:.1f} {top:.1f} {col:.1f} {top + (col - turn):.1f} L {col:.1f} {floor:.1f}"
    body += path(groove, extra='stroke="#9a9a9a" stroke-width="32" stroke-linecap="round" stroke-linejoin="round"')
    body += path(groove, extra='stroke="#1b1b1b" stroke-width="29" stroke-linecap="round" stroke-linejoin="round"')
    body += path(groove, extra='stroke="#000000" stroke-opacity="0.55" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"')
    # Rails along the tube, catching the light.
    for off in (-11, 11):
        body += (f'<line x1="{col + off:.1f}" y1="{top + 20:.1f}" x2="{col + off:.1f}" y2="{floor:.1f}" '
                 f'stroke="#ffffff" stroke-opacity="0.12" stroke-width="2"/>')
    return svg(RACK_W, TABLE_H, body, d)


# --- balls ---------------------------------------------------------------

def ball_diffuse(i):
    """The flat colour map wrapped around the sphere by the rolling shader (64 x 64).

    The shader repeats this square four times around the ball (its left and
    right edges meet at the front, back and both sides of a ball at rest)
    and shows its rows from latitude -45 to 45 degrees; the rows of its
    middle come back at both poles, so the middle rows hold nothing but the
    ball's own colour. The number disc sits on the corners, where the edges
    meet: one disc on each side of the ball, 45 degrees above and below the
    equator, drawn 1.41 times wider than high to stay round there.
    """
    s = 64
    color = ball_color(i)
    if i == 0:
        body = f'<rect width="{s}" height="{s}" fill="{BALL_COLORS[0]}"/>'
        body += _on_corners(f'<ellipse rx="{4.5 * 1.41:.2f}" ry="4.5" fill="#c8102e"/>')
        return svg(s, s, body)
    if i <= 8:
        body = f'<rect width="{s}" height="{s}" fill="{color}"/>'
    else:
        # White round the equator and at the poles, the colour in between.
        body = f'<rect width="{s}" height="{s}" fill="{color}"/>'
        body += f'<rect x="0" y="20" width="{s}" height="24" fill="{BALL_COLORS[0]}"/>'
    size = 15 if i < 10 else 13
    disc = f'<ellipse rx="{12.5 * 1.41:.2f}" ry="12.5" fill="#fbf8ee"/>'
    number = text(0, size * 0.36, str(i), size, "#111111", "bold", extra='letter-spacing="-0.5"')
    disc += f'<g transform="scale(1.41 1)">{number}</g>'
    body += _on_corners(disc)
    return svg(s, s, body)


def _on_corners(shape, s=64):
    """A shape centred on the map's corners: the four quarters meet into one
    when the map wraps."""
    return "".join(f'<g transform="translate({x} {y})">{shape}</g>' for x in (0, s) for y in (0, s))


def ball_flat(i, s=76, r=None):
    """A shaded ball picture for the low-quality drawing: the ball's diameter spans 26/38 of it."""
    d = Defs()
    if r is None:
        r = s * 13 / 38
    c = s / 2
    color = ball_color(i)
    body = circle(c + 1, c + 2, r, "#000000", 'fill-opacity="0.25"')
    clip = d.clip(f'<circle cx="{c}" cy="{c}" r="{r}"/>')
    if i == 0 or i > 8:
        base = BALL_COLORS[0]
    else:
        base = color
    body += circle(c, c, r, base)
    inner = ""
    if i > 8:
        inner += f'<rect x="0" y="{c - r * 0.52}" width="{s}" height="{r * 1.04}" fill="{color}"/>'
    if i != 0:
        inner += circle(c, c, r * 0.42, "#fbf8ee")
        fs = r * (0.62 if i < 10 else 0.52)
        inner += text(c, c + fs * 0.36, str(i), round(fs, 1), "#111111", "bold")
    else:
        inner += circle(c + r * 0.25, c - r * 0.1, r * 0.12, "#c8102e")
    light = d.radial([(0, ("#ffffff", 0.0)), (0.75, ("#000000", 0.15)), (1, ("#000000", 0.55))], 0.42, 0.38, 0.65)
    inner += circle(c, c, r, light)
    gloss = d.radial([(0, ("#ffffff", 0.95)), (1, ("#ffffff", 0))])
    inner += f'<ellipse cx="{c - r * 0.35}" cy="{c - r * 0.42}" rx="{r * 0.34}" ry="{r * 0.22}" fill="{gloss}"/>'
    body += f'<g clip-path="{clip}">{inner}</g>'
    return svg(s, s, body, d)


def ball_icon(i, s=22):
    """The HUD's small ball icons: the ball fills the picture, which sits 2 in
    and 1 down in its 26 x 24 slot."""
    return ball_flat(i, s=s, r=s / 2 - 0.5)


def ball_stroke():
    """The ring over a high-quality ball, drawn 4 radii wide: edge line and gloss."""
    d = Defs()
    s = 64
    c = 32
    r = 16
    gloss = d.radial([(0, ("#ffffff", 0.9)), (0.6, ("#ffffff", 0.25)), (1, ("#ffffff", 0))])
    body = circle(c, c, r - 0.6, "none", 'stroke="#000000" stroke-opacity="0.45" stroke-width="1.2"')
    body += f'<ellipse cx="{c - 5.5}" cy="{c - 6.5}" rx="5.5" ry="4" fill="{gloss}" transform="rotate(-35 {c - 5.5} {c - 6.5})"/>'
    body += circle(c - 6.8, c - 7.5, 1.6, "#ffffff", 'fill-opacity="0.95"')
    return svg(s, s, body, d)


def ball_shadow():
    """A soft contact shadow; the game stretches it away from the light."""
    d = Defs()
    g = d.radial([(0, ("#000000", 0.62)), (0.45, ("#000000", 0.42)), (1, ("#000000", 0))])
    return svg(64, 64, f'<rect width="64" height="64" fill="{g}"/>', d)


def glow():
    """A warm burst of light with soft rays (behind the versus emblem, and a fallback ball)."""
    d = Defs()
    s = 128
    core = d.radial([(0, ("#fff6d0", 1)), (0.35, ("#ffd36b", 0.55)), (1, ("#ffb300", 0))])
    rays = ""
    for k in range(12):
        a = k * math.pi / 6
        x1, y1 = 64 + 62 * math.cos(a - 0.09), 64 + 62 * math.sin(a - 0.09)
        x2, y2 = 64 + 62 * math.cos(a + 0.09), 64 + 62 * math.sin(a + 0.09)
        rays += poly([(64, 64), (x1, y1), (x2, y2)], "#fff1b8", 'fill-opacity="0.28"')
    blur = d.blur(2.5)
    fade = d.radial([(0, ("#ffffff", 1)), (1, ("#ffffff", 0))])
    return svg(s, s, f'<g filter="{blur}">{rays}</g>' + circle(64, 64, 64, core) +
               circle(64, 64, 64, fade, 'fill-opacity="0.0"'), d)

"""Buttons, panels, icons and the parametric families of the interface."""

import math

from svgkit import Defs, circle, fit_size, is_arabic, label, path, poly, rrect, shade, svg, text

# Button colours: (top, bottom) of the face.
GREEN = ("#5fd35a", "#1f9a3a")
BLUE = ("#4fb3ff", "#1c6fd6")
ORANGE = ("#ffc24a", "#f07c12")
RED = ("#ff6b6b", "#c9283a")
PURPLE = ("#b98cff", "#6b3fd0")
GREY = ("#b9c2cf", "#6d7a8c")
TEAL = ("#4fe0d0", "#15979a")
GOLD = ("#ffe27a", "#d99a12")


def button(w, h, words, colors, icon=None, size=None):
    """A glossy pill button: a darker lip below the face, a gloss on the top half, the words centred."""
    d = Defs()
    top, bottom = colors
    r = min(h / 2 - 2, 22)
    lip = 5
    face = d.linear([(0, top), (1, bottom)])
    gloss = d.linear([(0, ("#ffffff", 0.55)), (1, ("#ffffff", 0.05))])
    body = rrect(2, 4, w - 4, h - 6, r, "#000000", 'fill-opacity="0.28"')
    body += rrect(2, 2, w - 4, h - 4 - 1, r, shade(bottom, -0.35))
    body += rrect(2, 2, w - 4, h - 4 - lip, r, face, f'stroke="{shade(bottom, -0.25)}" stroke-width="1.5"')
    body += rrect(6, 5, w - 12, (h - lip) * 0.42, r * 0.8, gloss)
    cx = w / 2
    room = w - 28
    if icon:
        # The icon leads: on the left for English, on the right for Farsi.
        rtl = is_arabic(words)
        ix = w - h * 0.5 if rtl else h * 0.5
        body += icon(ix, (h - lip) / 2 + 1, h * 0.34)
        room = w - h * 0.9 - 18
        cx = (h * 0.9 + w - 14) / 2 if not rtl else (w - h * 0.9 + 14) / 2
    fs = size or fit_size(words, int((h - lip) * 0.46), room)
    body += label(cx, (h - lip) / 2 + 1, words, fs, "#ffffff", shade(bottom, -0.5))
    return svg(w, h, body, d)


def tile_button(w, h, words, colors, icon):
    """A shop-hub tile: a rounded card with a big icon above its name."""
    d = Defs()
    top, bottom = colors
    face = d.linear([(0, top), (1, bottom)])
    gloss = d.linear([(0, ("#ffffff", 0.45)), (1, ("#ffffff", 0))])
    body = rrect(3, 6, w - 6, h - 8, 18, "#000000", 'fill-opacity="0.3"')
    body += rrect(3, 3, w - 6, h - 9, 18, face, f'stroke="{shade(bottom, -0.3)}" stroke-width="2"')
    body += rrect(8, 7, w - 16, h * 0.35, 14, gloss)
    body += icon(w / 2, h * 0.42, h * 0.24)
    fs = fit_size(words, int(h * 0.16), w - 20)
    body += rrect(10, h * 0.70, w - 20, h * 0.2, 10, "#000000", 'fill-opacity="0.22"')
    body += label(w / 2, h * 0.80, words, fs)
    return svg(w, h, body, d)


def banner(w, h, words, colors, ribbon=True):
    """A ribbon with folded ends (titles, result banners)."""
    d = Defs()
    top, bottom = colors
    face = d.linear([(0, top), (1, bottom)])
    tail = shade(bottom, -0.3)
    e = h * 0.35
    body = ""
    if ribbon:
        body += poly([(0, h * 0.25), (e * 1.4, h * 0.25), (e * 1.4, h), (0, h), (e * 0.6, h * 0.62)], tail)
        body += poly([(w, h * 0.25), (w - e * 1.4, h * 0.25), (w - e * 1.4, h), (w, h), (w - e * 0.6, h * 0.62)], tail)
    body += rrect(e, 2, w - 2 * e, h * 0.78, 8, face, f'stroke="{shade(bottom, -0.35)}" stroke-width="2"')
    body += rrect(e + 4, 5, w - 2 * e - 8, h * 0.25, 6, "#ffffff", 'fill-opacity="0.25"')
    fs = fit_size(words, int(h * 0.42), w - 2 * e - 20)
    body += label(w / 2, 2 + h * 0.39, words, fs, "#ffffff", shade(bottom, -0.55))
    return svg(w, h, body, d)


def panel(w, h, r, fill_top, fill_bottom, border, inner_glow=True):
    """A nine-slice plate: keep the corners inside half the picture."""
    d = Defs()
    face = d.linear([(0, fill_top), (1, fill_bottom)])
    body = rrect(1, 1, w - 2, h - 2, r, face, f'stroke="{border}" stroke-width="2"')
    if inner_glow:
        body += rrect(4, 4, w - 8, h - 8, max(1, r - 3), "none", 'stroke="#ffffff" stroke-opacity="0.12" stroke-width="1.5"')
    return svg(w, h, body, d)


# --- icons: each draws itself centred on (cx, cy) with size s ------------

def icon_coin(cx, cy, s):
    d = f'<circle cx="{cx}" cy="{cy}" r="{s}" fill="#f5b50a" stroke="#9c6a00" stroke-width="{s * 0.12}"/>'
    d += f'<circle cx="{cx}" cy="{cy}" r="{s * 0.72}" fill="#ffd54a" stroke="#d89a00" stroke-width="{s * 0.08}"/>'
    d += poly([(cx, cy - s * 0.45), (cx + s * 0.32, cy), (cx, cy + s * 0.45), (cx - s * 0.32, cy)], "#f5a300")
    d += f'<ellipse cx="{cx - s * 0.35}" cy="{cy - s * 0.45}" rx="{s * 0.25}" ry="{s * 0.12}" fill="#ffffff" fill-opacity="0.6" transform="rotate(-30 {cx - s * 0.35} {cy - s * 0.45})"/>'
    return d


def icon_bolt(cx, cy, s):
    pts = [(0.15, -1), (-0.55, 0.12), (-0.05, 0.12), (-0.2, 1), (0.55, -0.18), (0.05, -0.18), (0.25, -1)]
    p = [(cx + x * s, cy + y * s) for x, y in pts]
    return poly(p, "#ffe14a", f'stroke="#c77700" stroke-width="{s * 0.1}" stroke-linejoin="round"')


def icon_cue(cx, cy, s):
    out = f'<line x1="{cx - s}" y1="{cy + s}" x2="{cx + s}" y2="{cy - s}" stroke="#6b3a12" stroke-width="{s * 0.28}" stroke-linecap="round"/>'
    out += f'<line x1="{cx + s * 0.25}" y1="{cy - s * 0.25}" x2="{cx + s}" y2="{cy - s}" stroke="#f2dfb8" stroke-width="{s * 0.2}" stroke-linecap="round"/>'
    out += circle(cx - s * 0.45, cy + s * 0.1, s * 0.34, "#ffffff", 'stroke="#333" stroke-width="1"')
    return out


def icon_face(cx, cy, s):
    out = circle(cx, cy, s, "#ffd27a", 'stroke="#a86a1a" stroke-width="2"')
    out += circle(cx - s * 0.35, cy - s * 0.2, s * 0.12, "#3a2a1a") + circle(cx + s * 0.35, cy - s * 0.2, s * 0.12, "#3a2a1a")
    out += path(f"M{cx - s * 0.45} {cy + s * 0.25} Q {cx} {cy + s * 0.7} {cx + s * 0.45} {cy + s * 0.25}",
                extra=f'stroke="#3a2a1a" stroke-width="{s * 0.12}" stroke-linecap="round"')
    return out


def icon_chat(cx, cy, s):
    out = rrect(cx - s, cy - s * 0.75, s * 2, s * 1.35, s * 0.35, "#ffffff")
    out += poly([(cx - s * 0.4, cy + s * 0.55), (cx - s * 0.65, cy + s), (cx, cy + s * 0.55)], "#ffffff")
    for k in (-0.5, 0, 0.5):
        out += circle(cx + k * s, cy - s * 0.08, s * 0.14, "#3a7bd5")
    return out


def icon_people(cx, cy, s, n=2):
    out = ""
    for k in range(n):
        x = cx + (k - (n - 1) / 2) * s * 0.9
        out += circle(x, cy - s * 0.35, s * 0.33, "#ffffff")
        out += path(f"M{x - s * 0.55} {cy + s * 0.75} Q {x - s * 0.55} {cy} {x} {cy} Q {x + s * 0.55} {cy} {x + s * 0.55} {cy + s * 0.75} Z", "#ffffff")
    return out


def icon_trophy(cx, cy, s):
    out = path(f"M{cx - s * 0.6} {cy - s * 0.8} h{s * 1.2} v{s * 0.45} q0 {s * 0.7} -{s * 0.6} {s * 0.8} q-{s * 0.6} -{s * 0.1} -{s * 0.6} -{s * 0.8} Z",
               "#ffd54a", 'stroke="#b07800" stroke-width="2"')
    out += path(f"M{cx - s * 0.6} {cy - s * 0.6} h-{s * 0.3} q0 {s * 0.5} {s * 0.35} {s * 0.55}", extra='stroke="#ffd54a" stroke-width="3"')
    out += path(f"M{cx + s * 0.6} {cy - s * 0.6} h{s * 0.3} q0 {s * 0.5} -{s * 0.35} {s * 0.55}", extra='stroke="#ffd54a" stroke-width="3"')
    out += rrect(cx - s * 0.12, cy + s * 0.4, s * 0.24, s * 0.3, 1, "#d89a00")
    out += rrect(cx - s * 0.5, cy + s * 0.68, s, s * 0.25, 3, "#8a5a00")
    return out


def icon_ball(cx, cy, s, color="#d7263d", number=None):
    out = circle(cx, cy, s, color, 'stroke="#00000055" stroke-width="1"')
    out += circle(cx, cy, s * 0.45, "#ffffff")
    if number is not None:
        out += text(cx, cy + s * 0.2, str(number), round(s * 0.55, 1), "#111111")
    out += f'<ellipse cx="{cx - s * 0.4}" cy="{cy - s * 0.45}" rx="{s * 0.3}" ry="{s * 0.18}" fill="#ffffff" fill-opacity="0.6"/>'
    return out


def icon_play(cx, cy, s):
    return poly([(cx - s * 0.55, cy - s * 0.75), (cx + s * 0.8, cy), (cx - s * 0.55, cy + s * 0.75)], "#ffffff")


def icon_check(cx, cy, s):
    return path(f"M{cx - s * 0.7} {cy} L{cx - s * 0.2} {cy + s * 0.55} L{cx + s * 0.75} {cy - s * 0.6}",
                extra=f'stroke="#ffffff" stroke-width="{s * 0.3}" stroke-linecap="round" stroke-linejoin="round"')


def icon_cross(cx, cy, s, color="#ffffff"):
    return path(f"M{cx - s * 0.6} {cy - s * 0.6} L{cx + s * 0.6} {cy + s * 0.6} M{cx + s * 0.6} {cy - s * 0.6} L{cx - s * 0.6} {cy + s * 0.6}",
                extra=f'stroke="{color}" stroke-width="{s * 0.3}" stroke-linecap="round"')


def icon_star(cx, cy, s, fill="#ffd54a", stroke="#c98a00"):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = s if k % 2 == 0 else s * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, f'stroke="{stroke}" stroke-width="{max(1, s * 0.08):.1f}" stroke-linejoin="round"')


def icon_gear(cx, cy, s, fill="#ffffff"):
    pts = []
    for k in range(32):
        a = k * math.pi / 16
        rr = s if (k // 2) % 2 == 0 else s * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill) + circle(cx, cy, s * 0.36, "#2b5fa8")


def icon_arrow_left(cx, cy, s):
    return path(f"M{cx + s * 0.6} {cy} H{cx - s * 0.5} M{cx - s * 0.05} {cy - s * 0.55} L{cx - s * 0.6} {cy} L{cx - s * 0.05} {cy + s * 0.55}",
                extra=f'stroke="#ffffff" stroke-width="{s * 0.28}" stroke-linecap="round" stroke-linejoin="round"')


def icon_magnifier(cx, cy, s):
    return (circle(cx - s * 0.15, cy - s * 0.15, s * 0.5, "none", f'stroke="#ffffff" stroke-width="{s * 0.2}"') +
            f'<line x1="{cx + s * 0.22}" y1="{cy + s * 0.22}" x2="{cx + s * 0.7}" y2="{cy + s * 0.7}" stroke="#ffffff" stroke-width="{s * 0.26}" stroke-linecap="round"/>')


def icon_news(cx, cy, s):
    out = rrect(cx - s * 0.8, cy - s * 0.7, s * 1.6, s * 1.4, s * 0.15, "#ffffff")
    out += rrect(cx - s * 0.6, cy - s * 0.5, s * 0.55, s * 0.45, 2, "#3a7bd5")
    for k in range(4):
        y = cy + (k - 1) * s * 0.28
        x0 = cx + (0.05 if k < 2 else -0.6) * s
        out += f'<line x1="{x0}" y1="{y}" x2="{cx + s * 0.6}" y2="{y}" stroke="#8aa0bf" stroke-width="{s * 0.1}" stroke-linecap="round"/>'
    return out


def icon_plane(cx, cy, s):
    return poly([(cx - s * 0.8, cy - s * 0.05), (cx + s * 0.8, cy - s * 0.7), (cx + s * 0.35, cy + s * 0.75),
                 (cx - s * 0.05, cy + s * 0.2), (cx + s * 0.55, cy - s * 0.45), (cx - s * 0.2, cy + s * 0.1)], "#ffffff")


def icon_box(cx, cy, s):
    out = rrect(cx - s * 0.8, cy - s * 0.25, s * 1.6, s * 1.0, s * 0.12, "#c7772a", 'stroke="#6b3a12" stroke-width="2"')
    out += rrect(cx - s * 0.9, cy - s * 0.65, s * 1.8, s * 0.45, s * 0.12, "#e08a36", 'stroke="#6b3a12" stroke-width="2"')
    out += rrect(cx - s * 0.14, cy - s * 0.65, s * 0.28, s * 1.4, 2, "#ffd54a")
    return out


def icon_wifi_bad(cx, cy, s):
    out = ""
    for k, rr in enumerate((0.95, 0.65, 0.35)):
        out += path(f"M{cx - s * rr} {cy + s * 0.35 - s * rr * 0.55} A{s * rr} {s * rr} 0 0 1 {cx + s * rr} {cy + s * 0.35 - s * rr * 0.55}",
                    extra=f'stroke="#ffffff" stroke-opacity="{0.45 + k * 0.2}" stroke-width="{s * 0.16}" stroke-linecap="round"')
    out += circle(cx, cy + s * 0.45, s * 0.12, "#ffffff")
    out += circle(cx + s * 0.55, cy + s * 0.5, s * 0.38, "#e53935", 'stroke="#ffffff" stroke-width="2"')
    out += icon_cross(cx + s * 0.55, cy + s * 0.5, s * 0.3)
    return out


def icon_hourglass(cx, cy, s):
    out = rrect(cx - s * 0.7, cy - s, s * 1.4, s * 0.18, 2, "#8a5a2a") + rrect(cx - s * 0.7, cy + s * 0.82, s * 1.4, s * 0.18, 2, "#8a5a2a")
    out += path(f"M{cx - s * 0.55} {cy - s * 0.82} L{cx + s * 0.55} {cy - s * 0.82} L{cx + s * 0.1} {cy} L{cx + s * 0.55} {cy + s * 0.82} L{cx - s * 0.55} {cy + s * 0.82} L{cx - s * 0.1} {cy} Z",
                "#dff3ff", 'stroke="#5a7a9a" stroke-width="2"')
    out += poly([(cx - s * 0.35, cy + s * 0.8), (cx + s * 0.35, cy + s * 0.8), (cx, cy + s * 0.35)], "#f2b705")
    out += poly([(cx - s * 0.3, cy - s * 0.6), (cx + s * 0.3, cy - s * 0.6), (cx, cy - s * 0.2)], "#f2b705")
    return out


def icon_clock(cx, cy, s):
    return (circle(cx, cy, s, "#ffffff", f'stroke="#2b5fa8" stroke-width="{s * 0.18}"') +
            path(f"M{cx} {cy - s * 0.6} V{cy} L{cx + s * 0.45} {cy + s * 0.3}", extra=f'stroke="#2b5fa8" stroke-width="{s * 0.16}" stroke-linecap="round"'))


def icon_envelope(cx, cy, s):
    out = rrect(cx - s, cy - s * 0.65, s * 2, s * 1.3, s * 0.15, "#ffffff")
    out += path(f"M{cx - s} {cy - s * 0.6} L{cx} {cy + s * 0.1} L{cx + s} {cy - s * 0.6}", extra=f'stroke="#5a7a9a" stroke-width="{s * 0.12}"')
    return out


def icon_lock(cx, cy, s):
    out = path(f"M{cx - s * 0.45} {cy - s * 0.05} V{cy - s * 0.4} A{s * 0.45} {s * 0.45} 0 0 1 {cx + s * 0.45} {cy - s * 0.4} V{cy - s * 0.05}",
               extra=f'stroke="#ffffff" stroke-width="{s * 0.18}"')
    out += rrect(cx - s * 0.7, cy - s * 0.1, s * 1.4, s * 1.0, s * 0.15, "#ffffff")
    out += circle(cx, cy + s * 0.35, s * 0.14, "#5a7a9a")
    return out


def icon_phone(cx, cy, s):
    return (rrect(cx - s * 0.5, cy - s, s, s * 2, s * 0.2, "#ffffff") + rrect(cx - s * 0.38, cy - s * 0.78, s * 0.76, s * 1.4, 2, "#5a7a9a") +
            circle(cx, cy + s * 0.8, s * 0.1, "#5a7a9a"))


def icon_user(cx, cy, s):
    return icon_people(cx, cy, s * 1.2, 1)


def icon_pencil(cx, cy, s):
    return (f'<line x1="{cx - s * 0.6}" y1="{cy + s * 0.6}" x2="{cx + s * 0.5}" y2="{cy - s * 0.5}" stroke="#ffb300" stroke-width="{s * 0.38}" stroke-linecap="butt"/>' +
            poly([(cx - s * 0.75, cy + s * 0.75), (cx - s * 0.72, cy + s * 0.35), (cx - s * 0.35, cy + s * 0.72)], "#f2dfb8") +
            f'<line x1="{cx + s * 0.45}" y1="{cy - s * 0.45}" x2="{cx + s * 0.7}" y2="{cy - s * 0.7}" stroke="#e57373" stroke-width="{s * 0.38}"/>')


def icon_flag(cx, cy, s):
    return (f'<line x1="{cx - s * 0.6}" y1="{cy - s}" x2="{cx - s * 0.6}" y2="{cy + s}" stroke="#8a5a2a" stroke-width="{s * 0.16}" stroke-linecap="round"/>' +
            path(f"M{cx - s * 0.55} {cy - s * 0.9} Q {cx} {cy - s * 1.1} {cx + s * 0.8} {cy - s * 0.8} L{cx + s * 0.8} {cy - s * 0.05} Q {cx} {cy - s * 0.3} {cx - s * 0.55} {cy - s * 0.1} Z", "#ffffff",
                 'stroke="#9aa7b8" stroke-width="1.5"'))


def icon_crown(cx, cy, s, fill="#ffd54a"):
    return poly([(cx - s, cy + s * 0.6), (cx - s, cy - s * 0.5), (cx - s * 0.5, cy), (cx, cy - s * 0.8), (cx + s * 0.5, cy),
                 (cx + s, cy - s * 0.5), (cx + s, cy + s * 0.6)], fill, 'stroke="#b07800" stroke-width="2" stroke-linejoin="round"')


def icon_flame(cx, cy, s):
    return (path(f"M{cx} {cy + s} C {cx - s} {cy + s} {cx - s * 0.9} {cy - s * 0.1} {cx - s * 0.2} {cy - s} C {cx - s * 0.1} {cy - s * 0.3} {cx + s * 0.4} {cy - s * 0.4} {cx + s * 0.45} {cy - s * 0.6} C {cx + s} {cy} {cx + s * 0.8} {cy + s} {cx} {cy + s} Z", "#ff7a1a") +
            path(f"M{cx} {cy + s} C {cx - s * 0.45} {cy + s} {cx - s * 0.45} {cy + s * 0.3} {cx} {cy - s * 0.1} C {cx + s * 0.45} {cy + s * 0.3} {cx + s * 0.45} {cy + s} {cx} {cy + s} Z", "#ffe14a"))


def icon_target(cx, cy, s):
    return (circle(cx, cy, s, "none", f'stroke="#ffffff" stroke-width="{s * 0.14}"') + circle(cx, cy, s * 0.6, "none", f'stroke="#ffffff" stroke-width="{s * 0.14}"') +
            circle(cx, cy, s * 0.22, "#ffffff"))


def icon_medal(cx, cy, s, fill, ribbon="#2b7bd5"):
    out = poly([(cx - s * 0.55, cy - s), (cx - s * 0.1, cy - s), (cx + s * 0.2, cy - s * 0.1), (cx - s * 0.2, cy - s * 0.1)], ribbon)
    out += poly([(cx + s * 0.55, cy - s), (cx + s * 0.1, cy - s), (cx - s * 0.2, cy - s * 0.1), (cx + s * 0.2, cy - s * 0.1)], shade(ribbon, -0.25))
    out += circle(cx, cy + s * 0.3, s * 0.65, fill, f'stroke="{shade(fill, -0.35)}" stroke-width="{s * 0.1}"')
    out += icon_star(cx, cy + s * 0.3, s * 0.35, shade(fill, 0.35), shade(fill, -0.3))
    return out


def icon_battery(cx, cy, s, level=1.0):
    out = rrect(cx - s, cy - s * 0.5, s * 1.8, s, s * 0.15, "#ffffff")
    out += rrect(cx + s * 0.8, cy - s * 0.22, s * 0.2, s * 0.44, 2, "#ffffff")
    out += rrect(cx - s * 0.88, cy - s * 0.38, s * 1.56 * level, s * 0.76, s * 0.08, "#3fd15a")
    out += icon_bolt(cx - s * 0.1, cy, s * 0.4)
    return out


def icon_podium(cx, cy, s):
    out = rrect(cx - s * 0.95, cy - s * 0.05, s * 0.6, s * 0.85, 3, "#ffffff")
    out += rrect(cx - s * 0.3, cy - s * 0.5, s * 0.6, s * 1.3, 3, "#ffffff")
    out += rrect(cx + s * 0.35, cy + s * 0.2, s * 0.6, s * 0.6, 3, "#ffffff")
    out += icon_star(cx, cy - s * 0.85, s * 0.28)
    return out

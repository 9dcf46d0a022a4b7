"""Every packaged picture, by its path inside the packaged folder, as SVG text.

`pictures()` gives {path: svg} for single files (".png" or ".jpg"); `atlases()`
gives {description path: {sub-texture name: svg}}.
"""

import math

import art_table as T
import art_ui as U
from svgkit import Defs, circle, fit_size, label, path, poly, rrect, shade, svg, text

# Words on pictures, English and Farsi. Farsi joins with ZWNJ where it writes one.
WORDS = {
    "1on1-btn": ("1 ON 1", "۱ به ۱"),
    "1on1plus-btn": ("1 ON 1 PLUS", "۱ به ۱ پلاس"),
    "accept-btn": ("Accept", "قبول"),
    "add-friend-btn": ("Add friend", "افزودن دوست"),
    "avatarShopBtn": ("Avatars", "آواتارها"),
    "buy-btn": ("Buy", "خرید"),
    "cancel-request-btn": ("Cancel request", "لغو درخواست"),
    "challenge-btn": ("Challenge", "چالش"),
    "change-btn": ("Change", "تغییر"),
    "chatShopBtn": ("Chat packs", "بسته‌های چت"),
    "cueShopBtn": ("Cues", "چوب‌ها"),
    "cues-btn": ("Cues", "چوب‌ها"),
    "decline-btn": ("Decline", "رد کردن"),
    "energyShopBtn": ("Energy", "انرژی"),
    "free-nrg-btn": ("Free energy", "انرژی رایگان"),
    "friendsClubShopBtn": ("Friend slots", "جای دوست"),
    "goldShopBtn": ("Gold", "سکه"),
    "leaderboard-btn": ("Leaderboard", "برترین‌ها"),
    "login-btn": ("Log in", "ورود"),
    "loser": ("YOU LOST", "باختی"),
    "owned-btn": ("Owned", "خریداری شده"),
    "play-friends-btn": ("Play with friends", "بازی با دوستان"),
    "play-guest": ("Play as guest", "بازی به‌عنوان مهمان"),
    "rare": ("RARE", "کمیاب"),
    "recharge-btn": ("Recharge", "شارژ"),
    "register-btn": ("Register", "ثبت‌نام"),
    "save-btn": ("Save", "ذخیره"),
    "send-btn": ("Send", "ارسال"),
    "shop-btn": ("Shop", "فروشگاه"),
    "signout-btn": ("Sign out", "خروج از حساب"),
    "skip-btn": ("Skip", "رد شدن"),
    "top_selling": ("TOP SELLING", "پرفروش"),
    "tournament-participant-indicator": ("IN TOURNAMENT", "در مسابقات"),
    "tournament-title-1": ("BRONZE LEAGUE", "لیگ برنز"),
    "tournament-title-2": ("SILVER LEAGUE", "لیگ نقره"),
    "tournament-title-3": ("GOLD LEAGUE", "لیگ طلا"),
    "unfriend-btn": ("Unfriend", "حذف دوست"),
    "update-btn": ("Update", "به‌روزرسانی"),
    "use-btn": ("Use", "استفاده"),
    "view-btn": ("View", "مشاهده"),
    "winner": ("WINNER", "برنده"),
    "ok-btn": ("OK", "تأیید"),
    "cancel-btn": ("Cancel", "انصراف"),
    # The cue shop's help: a title, then one line for each thing a cue row shows.
    "cueTutorial": (("Cues",
                     "Force, aim, spin and time: the fuller the bar, the better the cue",
                     "Time also gives you extra seconds on every turn",
                     "Every match uses one charge; recharge an empty cue with energy",
                     "Standard cues open with your level and the shards you collect",
                     "Premium cues are bought with gold"),
                    ("چوب‌ها",
                     "نیرو، نشانه، چرخش و زمان: هرچه نوار پرتر، چوب بهتر",
                     "زمان در هر نوبت چند ثانیه به شما اضافه می‌دهد",
                     "هر بازی یک شارژ مصرف می‌کند؛ چوب خالی را با انرژی شارژ کنید",
                     "چوب‌های معمولی با سطح شما و قطعه‌هایی که جمع می‌کنید باز می‌شوند",
                     "چوب‌های ویژه با سکه خریده می‌شوند")),
    "tournament-btn": ("Tournament", "مسابقات"),
}

BRANDS = {
    1: ("Aurora Cup", "جام شفق", "#1d4f91", "#0b2447", "#5fb3ff"),
    2: ("Ember Open", "مسابقات اخگر", "#8f2d0f", "#3d1204", "#ffb347"),
    3: ("Tidewater Classic", "کلاسیک ساحل", "#0f6b6b", "#053333", "#7fffd4"),
    4: ("Summit Masters", "مسترز قله", "#3c3c8a", "#15153d", "#d0b3ff"),
}

LANGS = {"en": 0, "farsi": 1}

BUTTON_STYLE = {
    "accept-btn": U.GREEN, "add-friend-btn": U.GREEN, "buy-btn": U.GREEN, "cancel-request-btn": U.RED,
    "challenge-btn": U.ORANGE, "change-btn": U.BLUE, "decline-btn": U.RED, "free-nrg-btn": U.ORANGE,
    "login-btn": U.GREEN, "owned-btn": U.GREY, "recharge-btn": U.ORANGE, "register-btn": U.BLUE,
    "save-btn": U.GREEN, "send-btn": U.BLUE, "signout-btn": U.RED, "skip-btn": U.GREY, "unfriend-btn": U.RED,
    "update-btn": U.GREEN, "use-btn": U.BLUE, "view-btn": U.BLUE, "ok-btn": U.GREEN, "cancel-btn": U.RED,
}

# The update and store buttons of the update popup, side by side.
UPDATE_BUTTON_W = 140

MENU_TILES = {
    "1on1-btn": (U.GREEN, U.icon_play), "1on1plus-btn": (U.PURPLE, U.icon_crown),
    "play-friends-btn": (U.BLUE, U.icon_people), "leaderboard-btn": (U.ORANGE, U.icon_podium),
    "tournament-btn": (U.GOLD, U.icon_trophy),
}

MENU_BUTTONS = {
    "shop-btn": (U.TEAL, U.icon_coin),
}

SHOP_TILES = {
    "goldShopBtn": (U.GOLD, U.icon_coin), "energyShopBtn": (U.GREEN, U.icon_bolt), "cueShopBtn": (U.ORANGE, U.icon_cue),
    "avatarShopBtn": (U.PURPLE, U.icon_face), "chatShopBtn": (U.BLUE, U.icon_chat),
    "friendsClubShopBtn": (U.TEAL, U.icon_people),
}


def worded(name, lang, colors=None):
    words = WORDS[name][LANGS[lang]]
    if name in MENU_TILES:
        # The main menu's row of tiles is 197 high with 46 free below them.
        tile_colors, icon = MENU_TILES[name]
        colors = colors or tile_colors
        return U.tile_button(210, 150, words, colors, icon)
    if name == "cues-btn":
        # The expired-cue banner's button: 15 from its end, clear of the charge.
        return U.button(150, 60, words, U.ORANGE, U.icon_cue)
    if name in MENU_BUTTONS:
        colors, icon = MENU_BUTTONS[name]
        return U.button(240, 80, words, colors, icon)
    if name in SHOP_TILES:
        colors, icon = SHOP_TILES[name]
        return U.tile_button(200, 180, words, colors, icon)
    if name == "buy-btn":
        # The shop cards' buy button: under the price of a 185-wide energy card, 21 above its bottom.
        return U.button(150, 50, words, BUTTON_STYLE[name])
    if name == "update-btn":
        return U.button(UPDATE_BUTTON_W, 64, words, BUTTON_STYLE[name])
    if name == "send-btn":
        # Beside the conversation's 333-wide input, inside the panel's 439.
        return U.button(96, 64, words, BUTTON_STYLE[name])
    if name in BUTTON_STYLE:
        return U.button(180, 64, words, BUTTON_STYLE[name])
    if name in ("winner", "loser"):
        return U.banner(380, 110, words, U.GOLD if name == "winner" else U.GREY)
    if name == "top_selling":
        return top_selling_sash(words)
    if name in ("rare", "top_selling"):
        return U.banner(150, 44, words, U.PURPLE if name == "rare" else U.RED)
    if name.startswith("tournament-title-"):
        k = int(name[-1])
        return U.banner(380, 84, words, [("#e0a36a", "#9a5a2a"), ("#e8eef5", "#8a97a8"), U.GOLD][k - 1])
    if name == "tournament-participant-indicator":
        return U.banner(200, 40, words, U.TEAL, ribbon=False)
    if name == "play-guest":
        return U.button(300, 64, words, U.GREY, U.icon_user)
    if name == "cueTutorial":
        return cue_tutorial(words)
    raise KeyError(name)


def top_selling_sash(words):
    """The energy card's top seller: a sash across the card's top-right corner.

    The picture overhangs that corner by 10 both ways; the band keeps to the
    corner so the pack's amount, centred on the card's top strip, stays clear.
    """
    d = Defs()
    s = 120
    top, bottom = U.RED
    face = d.linear([(0, top), (1, bottom)])
    # The band's middle line runs from (44, 0) to (120, 76): 45 degrees.
    cx, cy, band = 82, 38, 32
    length = 76 * math.sqrt(2) + band * 2
    body = f'<g transform="rotate(45 {cx} {cy})">'
    body += rrect(cx - length / 2, cy - band / 2, length, band, 0, face,
                  f'stroke="{shade(bottom, -0.35)}" stroke-width="2"')
    body += rrect(cx - length / 2, cy - band / 2 + 3, length, band * 0.28, 0, "#ffffff", 'fill-opacity="0.25"')
    fs = fit_size(words, 17, 76 * math.sqrt(2) - 16)
    body += label(cx, cy, words, fs, "#ffffff", shade(bottom, -0.55))
    body += "</g>"
    return svg(s, s, body, d)


def cue_tutorial(words):
    """The cue shop's help, 660 x 540: it stands centred 20 below the top of
    its dialog (755 wide, 585 high; 604 in Farsi), clear of the close button
    that hangs over the dialog's top trailing corner. A sample cue row, then
    one line with its icon for each part of a row."""
    d = Defs()
    w, h = 660, 540
    title, lines = words[0], words[1:]
    rtl = any("\u0600" <= ch <= "\u06ff" for ch in title)
    body = rrect(2, 2, w - 4, h - 4, 18, d.linear([(0, "#1f3a5f"), (1, "#0e1f36")]), 'stroke="#5fb3ff" stroke-width="2"')
    body += label(w / 2, 38, title, 32, "#ffd54a")
    # The sample row: a cue, its four bars filled to different lengths, a battery.
    body += rrect(30, 70, w - 60, 120, 12, "#0b1424", 'fill-opacity="0.7" stroke="#5a6a80" stroke-width="2"')
    cx0, cx1 = (w - 60 - 300, w - 60) if rtl else (60, 360)
    body += path(f"M{cx0} 112 L{cx1} 118 L{cx1} 124 L{cx0} 130 Z", d.linear([(0, "#e0c04a"), (1, "#6b5a12")]))
    body += rrect(cx1 - 10 if not rtl else cx0, 114, 10, 12, 2, "#f5f5f0")
    bx = 80 if rtl else 410
    for i, fill in enumerate((0.9, 0.6, 0.75, 0.4)):
        y = 86 + i * 22
        body += rrect(bx, y, 170, 12, 5, "#26354d")
        fw = 170 * fill
        body += rrect(bx + (170 - fw if rtl else 0), y, fw, 12, 5, d.linear([(0, "#8fe388"), (1, "#2fa84a")]))
    body += U.icon_battery((w - 90) if rtl else 90, 160, 18, 0.5)
    # One line per part of the row, each with its icon at the leading side.
    icons = (lambda x, y: U.icon_target(x, y, 16), lambda x, y: U.icon_clock(x, y, 16),
             lambda x, y: U.icon_battery(x, y, 16, 0.3), lambda x, y: U.icon_star(x, y, 16),
             lambda x, y: U.icon_coin(x, y, 16))
    ix = w - 56 if rtl else 56
    tx = w - 88 if rtl else 88
    # A right-to-left line starts at its right end.
    anchor = "start"
    for i, (line, icon) in enumerate(zip(lines, icons)):
        y = 240 + i * 62
        body += circle(ix, y, 24, "#13253d", 'stroke="#5fb3ff" stroke-width="1.5"')
        body += icon(ix, y)
        fs = fit_size(line, 22, w - 140)
        body += text(tx, y + fs * 0.36, line, fs, "#ffffff", "bold", anchor)
    return svg(w, h, body, d)


# --- avatars ------------------------------------------------------------

SKIN = ["#f6d1b1", "#e8b48f", "#c98b5e", "#9a6440", "#6d4428"]
HAIR = ["#2b1a0f", "#5a3416", "#b5651d", "#e0b84a", "#8a8a8a", "#c0392b", "#1d1d3a"]
BGS = [("#5fb3ff", "#1c6fd6"), ("#ff8a65", "#d84315"), ("#81c784", "#2e7d32"), ("#ba68c8", "#6a1b9a"),
       ("#ffd54f", "#f9a825"), ("#4dd0e1", "#00838f"), ("#f06292", "#ad1457")]


# The match header shows avatars at 0.92 and starts its ball slots 101 in from
# the avatar's outer edge: 108 drawn at 0.92 leaves them 1.6 apart.
AVATAR_SIZE = 108


def avatar(k, blurred=False):
    d = Defs()
    scale = AVATAR_SIZE / 128
    return svg(AVATAR_SIZE, AVATAR_SIZE, f'<g transform="scale({scale})">{_avatar_body(k, d, blurred)}</g>', d)


def avatar_strip(count=8):
    """Blurred avatars stacked top to bottom, 128 wide, that the matchmaking
    screen scrolls through while it searches."""
    d = Defs()
    body = "".join(f'<g transform="translate(0 {128 * i})">{_avatar_body(3 + 3 * i, d, True)}</g>'
                   for i in range(count))
    return svg(128, 128 * count, body, d)


def _avatar_body(k, d, blurred):
    s = 128
    bg = BGS[k % len(BGS)]
    skin = SKIN[(k * 3) % len(SKIN)]
    hair = HAIR[(k * 5 + 1) % len(HAIR)]
    shirt = ["#263238", "#1e88e5", "#43a047", "#e53935", "#8e24aa", "#fb8c00", "#546e7a"][(k * 2) % 7]
    body = rrect(0, 0, s, s, 20, d.linear([(0, bg[0]), (1, bg[1])]))
    body += circle(64, 64, 58, "#ffffff", 'fill-opacity="0.08"')
    g = ""
    g += path("M18 128 Q20 92 64 90 Q108 92 110 128 Z", shirt)
    g += rrect(54, 76, 20, 20, 6, shade(skin, -0.1))
    g += f'<ellipse cx="64" cy="58" rx="27" ry="31" fill="{skin}"/>'
    style = k % 5
    if style == 0:
        g += path("M36 54 Q38 22 64 24 Q92 22 92 54 Q84 36 64 38 Q44 36 36 54 Z", hair)
    elif style == 1:
        g += path("M34 62 Q30 20 64 22 Q100 20 94 62 Q92 40 78 34 Q60 44 36 48 Z", hair)
    elif style == 2:
        g += path("M32 80 Q26 22 64 22 Q102 22 96 80 Q92 50 88 44 Q64 30 40 44 Q36 50 32 80 Z", hair)
    elif style == 3:
        g += rrect(34, 20, 60, 20, 8, shade(shirt, 0.2)) + rrect(28, 34, 72, 7, 3, shade(shirt, -0.2))
    else:
        g += path("M38 48 Q40 26 64 26 Q88 26 90 48 Z", hair) + circle(64, 22, 9, hair)
    eye_y = 60
    g += circle(53, eye_y, 3.6, "#2b1a0f") + circle(75, eye_y, 3.6, "#2b1a0f")
    g += circle(54.2, eye_y - 1.2, 1.1, "#ffffff") + circle(76.2, eye_y - 1.2, 1.1, "#ffffff")
    g += path(f"M46 {eye_y - 8} q7 -4 13 0 M69 {eye_y - 8} q7 -4 13 0", extra=f'stroke="{shade(hair, -0.2)}" stroke-width="2.4" stroke-linecap="round"')
    mouth = ["M55 76 Q64 84 73 76", "M56 77 Q64 81 72 77", "M57 77 L71 77", "M55 75 Q64 86 73 75 Z"][k % 4]
    g += path(mouth, "#8a2a2a" if mouth.endswith("Z") else "none", 'stroke="#8a2a2a" stroke-width="2.4" stroke-linecap="round"')
    g += circle(46, 70, 4, "#ff8a80", 'fill-opacity="0.35"') + circle(82, 70, 4, "#ff8a80", 'fill-opacity="0.35"')
    if k % 6 == 2:
        g += circle(53, eye_y, 8, "none", 'stroke="#222" stroke-width="2.2"') + circle(75, eye_y, 8, "none", 'stroke="#222" stroke-width="2.2"')
        g += '<line x1="61" y1="60" x2="67" y2="60" stroke="#222" stroke-width="2"/>'
    if k % 7 == 4:
        g += path("M48 80 Q64 100 80 80 Q72 92 64 92 Q56 92 48 80 Z", shade(hair, 0.1))
    clip = d.clip(f'<rect width="{s}" height="{s}" rx="20"/>')
    if blurred:
        body += f'<g clip-path="{clip}"><g filter="{d.blur(7)}">{g}</g></g>'
    else:
        body += f'<g clip-path="{clip}">{g}</g>'
    body += rrect(1.5, 1.5, s - 3, s - 3, 19, "none", 'stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"')
    return body


# --- cues ---------------------------------------------------------------

def cue(k):
    """A cue seen from the side, 460 x 15, the tip at the right end.

    Its size fits the views that show it whole: on the shard card (893 wide)
    it is drawn 1.66 times as large, centred; on the expired-cue banner it
    runs from 14 to short of the charge view at 546, centred 54 down, under
    the title's line that ends 46 down; on a cue-shop row (933 wide) it is
    drawn 1.1759 times as large, 541 wide, leaving room after it for the stat
    bars, the extra time and the row's 180-wide button 20 in from the end.
    """
    d = Defs()
    # Drawn on a 600 x 18 board, pressed to the picture's size.
    w, h = 460, 15
    premium = k >= 1000
    j = (k - 1000) if premium else k
    hue = [("#5a2e0e", "#b8803f"), ("#111111", "#555555"), ("#7a1420", "#d04050"), ("#0e3a6b", "#3f8fd8"),
           ("#1d5a2a", "#4fbf6a"), ("#4a2a6b", "#9a6ad8"), ("#6b5a12", "#e0c04a"), ("#333a40", "#9aa7b8")][j % 8]
    butt = d.linear([(0, hue[1]), (0.5, hue[0]), (1, shade(hue[0], -0.4))])
    shaft = d.linear([(0, "#fbe9c6"), (0.5, "#e2c08a"), (1, "#b48a52")])
    body = ""
    # The butt tapers to the shaft.
    body += path(f"M4 1 L250 4 L250 14 L4 17 Q0 9 4 1 Z", butt)
    body += path(f"M250 4 L588 7 L588 11 L250 14 Z", shaft)
    body += rrect(2, 1.5, 14, 15, 3, "#151515")
    wraps = 3 if premium else 2
    for n in range(wraps):
        x = 60 + n * 60
        body += f'<rect x="{x}" y="2" width="{10 if premium else 6}" height="14" fill="{"#ffd54a" if premium else "#e8e8e8"}" fill-opacity="0.85"/>'
    if j % 3 == 1 or premium:
        # Points inlaid toward the joint.
        for n in range(4):
            x = 170 + n * 12
            body += poly([(x, 4.5), (x + 30, 9), (x, 13.5)], hue[1], 'fill-opacity="0.8"')
    body += rrect(246, 3.5, 8, 11, 1, "#d9d9d9")
    body += rrect(583, 6.5, 9, 5, 1, "#f5f5f0")
    body += rrect(591, 6.8, 8, 4.4, 2, "#2a6bd0")
    body += f'<rect x="4" y="4" width="584" height="2" fill="#ffffff" fill-opacity="0.25"/>'
    return svg(w, h, f'<g transform="scale({w / 600:.6f} {h / 18:.6f})">{body}</g>', d)


# --- currency -----------------------------------------------------------

def coin_pile(n):
    """A pile of coins, 100 x 80: three stand side by side on the gold card
    (431 wide, packs 135 apart from x 30) below its title."""
    d = Defs()
    w, h = 200, 160
    body = circle(100, 88, 70, d.radial([(0, ("#fff2b0", 0.8)), (1, ("#ffd54a", 0))]))
    coords = []
    rows = [1, 2, 3, 4, 5, 6][n - 1]
    for r in range(rows):
        cnt = rows - r + 1
        for c in range(cnt):
            coords.append((100 + (c - (cnt - 1) / 2) * 26, 132 - r * 16))
    for x, y in coords[: 3 + n * 4]:
        body += f'<ellipse cx="{x}" cy="{y + 3}" rx="18" ry="8" fill="#9c6a00"/>'
        body += f'<ellipse cx="{x}" cy="{y}" rx="18" ry="8" fill="#ffd54a" stroke="#c98a00" stroke-width="1.5"/>'
    body += U.icon_coin(100, 60 - n * 2, 18 + n * 2)
    if n >= 4:
        body += U.icon_star(40, 40, 8, "#ffffff", "#ffffff") + U.icon_star(160, 52, 6, "#ffffff", "#ffffff")
    return svg(w // 2, h // 2, f'<g transform="scale(0.5)">{body}</g>', d)


def energy_pack(n):
    d = Defs()
    w, h = 200, 160
    body = circle(100, 80, 70, d.radial([(0, ("#c8ffd0", 0.7)), (1, ("#3fd15a", 0))]))
    # One battery more per pack size, fuller as the pack grows, under a bolt.
    cnt = min(n, 3)
    for c in range(cnt):
        x = 100 + (c - (cnt - 1) / 2) * 56
        body += U.icon_battery(x - 3, 112 - (c % 2) * 8, 26, min(1.0, 0.35 + 0.13 * n))
    body += U.icon_bolt(100, 50, 20 + n * 3)
    if n >= 4:
        body += U.icon_star(38, 36, 7, "#ffffff", "#ffffff") + U.icon_star(164, 44, 5, "#ffffff", "#ffffff")
    return svg(w, h, body, d)


def simple_icon(fn, s=64, bg=None, *args):
    d = Defs()
    body = ""
    if bg:
        body += circle(s / 2, s / 2, s / 2 - 2, d.linear([(0, bg[0]), (1, bg[1])]), f'stroke="{shade(bg[1], -0.3)}" stroke-width="2"')
    body += fn(s / 2, s / 2, s * (0.3 if bg else 0.42), *args)
    return svg(s, s, body, d)


def round_button(fn, colors, s=72):
    d = Defs()
    body = circle(s / 2, s / 2 + 3, s / 2 - 3, "#000000", 'fill-opacity="0.3"')
    body += circle(s / 2, s / 2, s / 2 - 3, d.linear([(0, colors[0]), (1, colors[1])]), f'stroke="{shade(colors[1], -0.3)}" stroke-width="2"')
    body += f'<ellipse cx="{s / 2}" cy="{s * 0.3}" rx="{s * 0.3}" ry="{s * 0.14}" fill="#ffffff" fill-opacity="0.35"/>'
    body += fn(s / 2, s / 2, s * 0.26)
    return svg(s, s, body, d)


# --- emoji --------------------------------------------------------------

EMOJI = {
    1: ("king", "death", 6), 2: ("clown", "cry", 8), 3: ("princes", "angry", 5), 4: ("king", "smile", 4),
    5: ("clown", "smile", 5), 6: ("princes", "love", 7), 7: ("clown", "tease", 4),
}


def emoji_frame(eid, frame):
    who, mood, count = EMOJI[eid]
    t = (frame - 1) / max(1, count - 1)
    phase = math.sin(t * math.pi * 2)
    d = Defs()
    s = 96
    bgc = {"king": ("#fff3c4", "#ffd27a"), "clown": ("#d8f1ff", "#8fd0ff"), "princes": ("#ffe0f0", "#ffa8d0")}[who]
    body = f'<rect width="{s}" height="{s}" fill="{d.radial([(0, bgc[0]), (1, bgc[1])])}"/>'
    skin = "#ffd9b0"
    tilt = phase * 6
    g = f'<ellipse cx="48" cy="56" rx="28" ry="30" fill="{skin}" stroke="#a86a3a" stroke-width="1.5"/>'
    if who == "king":
        g += U.icon_crown(48, 22, 18)
        g += path("M24 66 Q48 98 72 66 Q66 84 48 86 Q30 84 24 66 Z", "#8a5a2a")
    elif who == "clown":
        g += circle(22, 40, 11, "#ff7043") + circle(74, 40, 11, "#ff7043") + circle(48, 28, 8, "#ff7043")
        g += circle(48, 60, 6, "#e53935")
    else:
        g += path("M20 60 Q18 20 48 22 Q78 20 76 60 Q72 36 48 34 Q24 36 20 60 Z", "#c2185b")
        g += poly([(38, 20), (42, 10), (48, 18), (54, 10), (58, 20)], "#ffd54a")
    ey = 50
    if mood == "death":
        for x in (38, 58):
            g += U.icon_cross(x, ey, 6, "#333333")
        g += path("M38 74 Q48 68 58 74", extra='stroke="#5a2a2a" stroke-width="2.5"')
        g += f'<ellipse cx="48" cy="{20 - 6 * t}" rx="14" ry="4" fill="none" stroke="#ffd54a" stroke-width="2.5"/>'
    elif mood == "cry":
        g += path(f"M32 {ey} q6 -4 12 0 M52 {ey} q6 -4 12 0", extra='stroke="#333" stroke-width="2.5"')
        g += path("M38 76 Q48 68 58 76", extra='stroke="#5a2a2a" stroke-width="2.5"')
        drop = 54 + 18 * t
        g += f'<ellipse cx="36" cy="{drop}" rx="3" ry="5" fill="#4fc3f7"/><ellipse cx="60" cy="{drop + 6 * (1 - t)}" rx="3" ry="5" fill="#4fc3f7"/>'
    elif mood == "angry":
        g += path(f"M32 {ey - 8} L44 {ey - 3} M64 {ey - 8} L52 {ey - 3}", extra='stroke="#333" stroke-width="3"')
        g += circle(39, ey, 3.5, "#333") + circle(57, ey, 3.5, "#333")
        g += path("M38 76 Q48 70 58 76", extra='stroke="#5a2a2a" stroke-width="3"')
        g += f'<circle cx="48" cy="56" r="28" fill="#ff1744" fill-opacity="{0.12 + 0.12 * (phase + 1) / 2:.3f}"/>'
    elif mood == "smile":
        g += circle(39, ey, 3.5, "#333") + circle(57, ey, 3.5, "#333")
        g += path(f"M36 70 Q48 {82 + 4 * phase:.1f} 60 70", extra='stroke="#5a2a2a" stroke-width="3" stroke-linecap="round"')
    elif mood == "love":
        for x in (39, 57):
            sc = 1 + 0.25 * (phase + 1) / 2
            g += path(f"M{x} {ey + 4 * sc} l-{5 * sc} -{5 * sc} a{2.6 * sc} {2.6 * sc} 0 0 1 {5 * sc} -{2.5 * sc} a{2.6 * sc} {2.6 * sc} 0 0 1 {5 * sc} {2.5 * sc} Z", "#e91e63")
        g += path("M40 72 Q48 78 56 72", extra='stroke="#5a2a2a" stroke-width="2.5"')
    elif mood == "tease":
        g += path(f"M32 {ey} q6 -5 12 0", extra='stroke="#333" stroke-width="2.5"') + circle(57, ey, 3.5, "#333")
        g += path("M38 70 Q48 78 58 70", extra='stroke="#5a2a2a" stroke-width="2.5"')
        g += rrect(44, 72, 10, 8 + 4 * (phase + 1), 5, "#e57373")
    body += f'<g transform="rotate({tilt:.2f} 48 56)">{g}</g>'
    return svg(s, s, body, d)


# --- honors -------------------------------------------------------------

HONOR_METALS = [("#e0a36a", "#8a4f1e"), ("#eef2f6", "#7f8c9d"), ("#ffe27a", "#c08a00"), ("#9ad8ff", "#2a78c0"),
                ("#d8b4ff", "#7b3fc0"), ("#ff9e9e", "#b02a2a")]
HONOR_EMBLEMS = [U.icon_ball, U.icon_star, U.icon_trophy, U.icon_flame, U.icon_crown, U.icon_target, U.icon_bolt,
                 U.icon_cue, U.icon_people]


def honor(k):
    """An honor's emblem, 80 x 80: on its card it stands 10 from the edge,
    clear of the text column that starts at 98."""
    d = Defs()
    s = 96
    metal = HONOR_METALS[(k - 1) % len(HONOR_METALS)]
    emblem = HONOR_EMBLEMS[((k - 1) // len(HONOR_METALS) + k) % len(HONOR_EMBLEMS)]
    shape = (k - 1) % 4
    face = d.linear([(0, metal[0]), (1, metal[1])])
    inner = d.radial([(0, "#1f3a5f"), (1, "#0b1a2e")])
    body = ""
    if shape == 0:
        body += circle(48, 48, 44, face, f'stroke="{shade(metal[1], -0.3)}" stroke-width="3"') + circle(48, 48, 34, inner)
    elif shape == 1:
        body += path("M48 4 L88 18 Q88 64 48 92 Q8 64 8 18 Z", face, f'stroke="{shade(metal[1], -0.3)}" stroke-width="3"')
        body += path("M48 14 L78 25 Q78 60 48 82 Q18 60 18 25 Z", inner)
    elif shape == 2:
        pts = [(48 + 44 * math.cos(a), 48 + 44 * math.sin(a)) for a in (math.pi / 6 + n * math.pi / 3 for n in range(6))]
        body += poly(pts, face, f'stroke="{shade(metal[1], -0.3)}" stroke-width="3"')
        pts2 = [(48 + 34 * math.cos(a), 48 + 34 * math.sin(a)) for a in (math.pi / 6 + n * math.pi / 3 for n in range(6))]
        body += poly(pts2, inner)
    else:
        body += U.icon_star(48, 50, 46, metal[0], shade(metal[1], -0.3)) + circle(48, 52, 24, inner)
    em = emblem(48, 50, 15) if emblem is not U.icon_people else U.icon_people(48, 52, 13, 2)
    body += em
    body += path("M20 30 Q48 8 76 30", extra='stroke="#ffffff" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"')
    size = 80
    return svg(size, size, f'<g transform="scale({size / s:.6f})">{body}</g>', d)


# --- brands -------------------------------------------------------------

def brand_logo(b, lang):
    name_en, name_fa, c1, c2, accent = BRANDS[b]
    words = name_fa if lang == "farsi" else name_en
    d = Defs()
    w, h = 320, 120
    body = rrect(2, 2, w - 4, h - 4, 24, d.linear([(0, c1), (1, c2)]), f'stroke="{accent}" stroke-width="3"')
    body += U.icon_trophy(56, 60, 30)
    fs = fit_size(words, 30, w - 120)
    body += label(190, 60, words, fs, "#ffffff", "#00000099")
    return svg(w, h, body, d)


def brand_bg(b):
    _, _, c1, c2, accent = BRANDS[b]
    d = Defs()
    w, h = 1600, 720
    body = f'<rect width="{w}" height="{h}" fill="{d.radial([(0, c1), (1, c2)], 0.5, 0.45, 0.75)}"/>'
    for k in range(14):
        a = k * math.pi / 7
        body += poly([(800, 330), (800 + 1400 * math.cos(a - 0.06), 330 + 1400 * math.sin(a - 0.06)),
                      (800 + 1400 * math.cos(a + 0.06), 330 + 1400 * math.sin(a + 0.06))], accent, 'fill-opacity="0.06"')
    for k in range(40):
        x = (k * 397) % w
        y = (k * 211) % h
        body += circle(x, y, 2 + k % 3, "#ffffff", 'fill-opacity="0.12"')
    return svg(w, h, body, d)


def brand_mark(b):
    _, _, _, _, accent = BRANDS[b]

    def mark(cx, cy):
        return (circle(cx, cy, 70, "none", f'stroke="{accent}" stroke-opacity="0.18" stroke-width="6"') +
                U.icon_trophy(cx, cy, 38).replace("#ffd54a", accent).replace('stroke-width="2"', 'stroke-width="0"')
                .replace("<path", '<path fill-opacity="0.18"'))
    return mark


# --- everything ---------------------------------------------------------

def _ui_pictures():
    p = {}
    A = "assets/"
    # Drawn four radii across: the ring is the ball's outline (radius 8 of 32) with a soft halo.
    p[A + "aim/aimmarker-ball.png"] = svg(32, 32, circle(16, 16, 11, "#ffffff", 'fill-opacity="0.08"') +
                                          circle(16, 16, 7.6, "#ffffff", 'fill-opacity="0.16" stroke="#ffffff" stroke-width="1.4"'))
    # White so the aim guide can tint it; soft top and bottom rows keep a thin line smooth.
    p[A + "aim/aimmarker-line.png"] = svg(8, 8, '<rect y="1" width="8" height="6" fill="#ffffff"/>'
                                          '<rect width="8" height="8" fill="#ffffff" fill-opacity="0.4"/>')
    p[A + "aim/wrong.png"] = svg(32, 32, circle(16, 16, 14, "none", 'stroke="#ff3b3b" stroke-width="3"') + U.icon_cross(16, 16, 11, "#ff3b3b"))
    for k, (name, words) in enumerate((("englishBtn", "English"), ("farsiBtn", "فارسی"))):
        p[A + f"assets-lang-select/{name}.png"] = U.button(280, 96, words, (U.BLUE, U.GREEN)[k], size=36)
    for k in range(1, 26):
        p[A + f"avatars/avatar-{k}.png"] = avatar(k)
    p[A + "avatars/avatar-blurred.png"] = avatar_strip()
    p[A + "ball-extra/ball-drag-arrow.png"] = _drag_arrows()
    p[A + "ball-extra/ball-drag-circle.png"] = svg(64, 64, circle(32, 32, 29, "#ffffff", 'fill-opacity="0.12" stroke="#ffffff" stroke-width="3" stroke-dasharray="8 5"'))
    p[A + "ball-extra/ball-shadow-fall.png"] = T.ball_shadow()
    p[A + "ball-extra/ball-stroke.png"] = T.ball_stroke()
    p.update(_boxes())
    for k in range(1, 21):
        p[A + f"cues/cue-{k}.png"] = cue(k)
    for k in range(1001, 1016):
        p[A + f"cues/cue-{k}.png"] = cue(k)
    p[A + "currency/currency-icon-energy.png"] = simple_icon(U.icon_bolt, 64)
    p[A + "currency/currency-icon-gold.png"] = simple_icon(U.icon_coin, 64)
    for k in range(1, 7):
        p[A + f"currency/energyPack-{k}.png"] = energy_pack(k)
        p[A + f"currency/goldPack-{k}.png"] = coin_pile(k)
    p[A + "emojis/emoji-bg.png"] = U.panel(24, 24, 8, "#ffffff", "#e6eef8", "#9fb3c8", False)
    folders = {1: "king-death", 2: "clown-cry", 3: "princes-angry", 4: "king-smile", 5: "clown-smile", 6: "princes-love", 7: "clown-tease"}
    for eid, folder in folders.items():
        for f in range(1, EMOJI[eid][2] + 1):
            p[A + f"emojis/{folder}/emoji-{eid}-{f}.jpg"] = emoji_frame(eid, f)
    for k in range(2, 7):
        p[A + f"friendSlots/friendSlot-{k}.png"] = _friend_slot(k)
    for k in range(1, 54):
        p[A + f"honors/honor-{k}.png"] = honor(k)
    for k in range(1, 16):
        p[A + f"hud/ballicon-{k}.png"] = T.ball_icon(k)
    p[A + "hud/ball_holder.png"] = _ball_holder()
    p[A + "hud/chat-btn.png"] = round_button(U.icon_chat, U.BLUE)
    p[A + "hud/ingame-chat-btn.png"] = round_button(U.icon_chat, U.BLUE, 64)
    p[A + "hud/message-notif.png"] = svg(24, 24, circle(12, 12, 10, "#e53935", 'stroke="#ffffff" stroke-width="2"'))
    p[A + "hud/ingame-menu-btn.png"] = round_button(_icon_menu, U.GREY, 64)
    p[A + "hud/powerbar_bg.png"] = _powerbar_bg()
    p[A + "hud/precise-roller-bg.png"] = _roller_bg()
    p[A + "hud/precise-roller-item.png"] = _roller_item()
    p[A + "hud/precise-roller-shadow.png"] = _roller_shadow()
    p[A + "hud/timer_bar.png"] = _timer_bar()
    p[A + "hud/timer_bg.png"] = _timer_bg()
    for k, c in enumerate(("#ffd54a", "#dfe6ee", "#e0a36a"), start=1):
        p[A + f"icons/leaderboard-vs-{k}.png"] = svg(56, 56, U.icon_medal(28, 26, 22, c))
    p[A + "pocket-extra/middle-pocket-target.png"] = _pocket_target(56)
    p[A + "pocket-extra/side-pocket-target.png"] = _pocket_target(64)
    p.update(_profile())
    p.update(_shop())
    p.update(_signup())
    p.update(_spin())
    for name, (felt, dark) in T.FELTS.items():
        p[A + f"table/{name}.png"] = T.table(felt, dark)
    p[A + "table/pool-rack.png"] = T.rack()
    p.update(_tournaments())
    p.update(_ui())
    return p


def _icon_menu(cx, cy, s):
    return "".join(rrect(cx - s * 0.8, cy + k * s * 0.55 - s * 0.12, s * 1.6, s * 0.24, s * 0.12, "#ffffff") for k in (-1, 0, 1))


def _drag_arrows():
    """One arrow pointing up; the ball-in-hand marker turns four of them around the ball."""
    return svg(16, 10, poly([(8, 0.5), (15.5, 9.5), (0.5, 9.5)], "#ffffff", 'stroke="#1b2b44" stroke-opacity="0.5" stroke-width="1"'))


def _boxes():
    A = "assets/boxes/"
    d = Defs()
    wood = d.linear([(0, "#e08a36"), (1, "#9a4f16")])
    body = rrect(10, 20, 160, 110, 12, wood, 'stroke="#5a2a0a" stroke-width="3"')
    for x in (10, 150):
        body += rrect(x, 20, 20, 110, 4, "#ffd54a", 'stroke="#b07800" stroke-width="2"')
    body += rrect(74, 50, 32, 40, 6, "#ffd54a", 'stroke="#b07800" stroke-width="2"') + circle(90, 68, 5, "#5a2a0a")
    box = svg(180, 140, body, d)
    d2 = Defs()
    lid = rrect(4, 8, 172, 56, 16, d2.linear([(0, "#f0a050"), (1, "#b86020")]), 'stroke="#5a2a0a" stroke-width="3"')
    lid += rrect(4, 8, 20, 56, 5, "#ffd54a", 'stroke="#b07800" stroke-width="2"') + rrect(156, 8, 20, 56, 5, "#ffd54a", 'stroke="#b07800" stroke-width="2"')
    lid += rrect(12, 12, 156, 12, 6, "#ffffff", 'fill-opacity="0.25"')
    d3 = Defs()
    g = d3.radial([(0, ("#fff6c0", 1)), (0.4, ("#ffd54a", 0.6)), (1, ("#ffb300", 0))])
    d4 = Defs()
    sh = d4.radial([(0, ("#000000", 0.5)), (1, ("#000000", 0))])
    return {A + "box.png": box, A + "box_top.png": svg(180, 70, lid, d2),
            A + "box_glow.png": svg(256, 256, f'<rect width="256" height="256" fill="{g}"/>', d3),
            A + "box-shadow.png": svg(180, 40, f'<ellipse cx="90" cy="20" rx="88" ry="18" fill="{sh}"/>', d4)}


def _friend_slot(k):
    d = Defs()
    body = rrect(2, 2, 116, 116, 20, d.linear([(0, "#4fe0d0"), (1, "#15979a")]), 'stroke="#0b5f60" stroke-width="3"')
    body += U.icon_people(60, 56, 18, min(k, 4))
    for n in range(k):
        body += circle(60 + (n - (k - 1) / 2) * 14, 100, 4.5, "#ffffff")
    return svg(120, 120, body, d)


def _powerbar_bg():
    d = Defs()
    # The cue lies in it 10 from the top edge.
    w, h = 420, 38
    body = rrect(1, 1, w - 2, h - 2, 14, d.linear([(0, "#1b2b44"), (1, "#0b1424")]), 'stroke="#5a7aa8" stroke-width="2"')
    body += rrect(6, 6, w - 12, h - 12, 8, d.linear([(0, "#3fd15a"), (0.6, "#ffd54a"), (1, "#ff3b3b")], 0, 0, 1, 0), 'fill-opacity="0.35"')
    for k in range(1, 10):
        x = 6 + k * (w - 12) / 10
        body += f'<line x1="{x}" y1="8" x2="{x}" y2="{h - 8}" stroke="#ffffff" stroke-opacity="0.18" stroke-width="1"/>'
    return svg(w, h, body, d)


def _roller_bg():
    """The fine-aim roller's frame: drawn 5 left of the roller's strip (31 x 336 at 10, 10)."""
    d = Defs()
    w, h = 41, 356
    body = rrect(1, 1, w - 2, h - 2, 10, d.linear([(0, "#3a4a60"), (0.5, "#1b2534"), (1, "#3a4a60")], 0, 0, 1, 0), 'stroke="#7f93ad" stroke-width="2"')
    body += rrect(4, 9, 33, 338, 4, "#05080c")
    return svg(w, h, body, d)


def _roller_item():
    """One ridge of the roller; the tiled image squeezes 55 of them down the strip."""
    d = Defs()
    body = f'<rect width="32" height="32" fill="{d.linear([(0, "#c9d3df"), (0.45, "#8a96a6"), (0.55, "#3a4452"), (1, "#6a7686")])}"/>'
    return svg(32, 32, body, d)


def _roller_shadow():
    """The roller's curvature: dark toward both ends, drawn at (9, 4) over the strip."""
    d = Defs()
    g = d.linear([(0, ("#000000", 0.9)), (0.03, ("#000000", 0.75)), (0.25, ("#000000", 0.0)), (0.75, ("#000000", 0.0)),
                  (0.97, ("#000000", 0.75)), (1, ("#000000", 0.9))])
    side = d.linear([(0, ("#000000", 0.35)), (0.3, ("#000000", 0)), (0.7, ("#000000", 0)), (1, ("#000000", 0.35))], 0, 0, 1, 0)
    return svg(33, 348, f'<rect width="33" height="348" rx="3" fill="{g}"/><rect width="33" height="348" rx="3" fill="{side}"/>', d)


def _ball_holder():
    """One slot of the header's ball rows: slots stand 35 apart from 101, and
    the trailing row's last one ends (at 697) before the trailing avatar (at
    700.6); its icon sits 2 in and 1 down."""
    w, h = HOLDER_W, HOLDER_H
    return svg(w, h, rrect(0.75, 0.75, w - 1.5, h - 1.5, 7, "#0b1a2e", 'fill-opacity="0.85" stroke="#3d5a80" stroke-width="1.5"') +
               circle(w / 2, h / 2 + 1, 9.5, "#000000", 'fill-opacity="0.35"'))


HOLDER_W, HOLDER_H = 26, 24
# The dial turns about a point 80 above the header's top edge, so only its
# lower cap shows: a ring of radius 130 to 146 around that point reaches 66
# down, round the seconds shown at 15 below the top. The bar covers the
# ring's lowest 120 degrees, which a full turn's 120 degrees carry off screen.
DIAL_PIVOT_Y = 80
DIAL_OUTER, DIAL_INNER = 146, 130
DIAL_SIZE = 300


def _dial_arc(r_out, r_in, half_deg):
    """The ring's band from -half_deg to +half_deg about straight down, in the
    picture's space (the pivot at its centre)."""
    c = DIAL_SIZE / 2
    a = math.radians(half_deg)
    def pt(r, sign):
        return (c + sign * r * math.sin(a), c + r * math.cos(a))
    (x1, y1), (x2, y2) = pt(r_out, -1), pt(r_out, 1)
    (x3, y3), (x4, y4) = pt(r_in, 1), pt(r_in, -1)
    large = 1 if half_deg > 90 else 0
    return (f"M {x1:.2f} {y1:.2f} A {r_out} {r_out} 0 {large} 0 {x2:.2f} {y2:.2f} "
            f"L {x3:.2f} {y3:.2f} A {r_in} {r_in} 0 {large} 1 {x4:.2f} {y4:.2f} Z")


def _timer_bg():
    d = Defs()
    c = DIAL_SIZE / 2
    # Only what lies below the header's top edge is ever seen.
    top = c + DIAL_PIVOT_Y
    clip = d.clip(f'<rect x="0" y="{top}" width="{DIAL_SIZE}" height="{DIAL_SIZE - top}"/>')
    face = d.radial([(0.8, "#1f3a5f"), (1, "#0b1a2e")])
    body = circle(c, c, DIAL_OUTER + 2, face, 'stroke="#5a7aa8" stroke-width="3"')
    body += path(_dial_arc(DIAL_OUTER - 1, DIAL_INNER + 1, 90), "#000000", 'fill-opacity="0.55"')
    return svg(DIAL_SIZE, DIAL_SIZE, f'<g clip-path="{clip}">{body}</g>', d)


def _timer_bar():
    # White, so the dial can tint it blue or red.
    return svg(DIAL_SIZE, DIAL_SIZE, path(_dial_arc(DIAL_OUTER - 3, DIAL_INNER + 3, 60), "#ffffff"))


def _pocket_target(s):
    c = s / 2
    body = circle(c, c, c - 3, "#ffd54a", 'fill-opacity="0.25" stroke="#ffd54a" stroke-width="3"')
    body += circle(c, c, c * 0.45, "none", 'stroke="#ffffff" stroke-width="2" stroke-dasharray="4 3"')
    return svg(s, s, body)


def _big_cup():
    # The large cups badge: the trophy above a plate that holds the number,
    # whose 90-wide box starts at (49, 123). The picture ends with the plate:
    # the result view stands it on its bottom edge right under the XP line.
    d = Defs()
    body = circle(94, 60, 56, d.radial([(0, ("#ffe27a", 0.45)), (1, ("#ffb300", 0))]))
    body += U.icon_trophy(94, 62, 52)
    body += rrect(40, 118, 108, 48, 14, "#0b1424", 'fill-opacity="0.8" stroke="#ffd54a" stroke-opacity="0.6" stroke-width="2"')
    return svg(188, 167, body, d)


def _stat_bar():
    # A cue's stat bar, shown whole at 10 of 10; the battery shows half of it.
    d = Defs()
    return svg(62, 8, rrect(0, 0, 62, 8, 3.5, d.linear([(0, "#8fe388"), (1, "#2fa84a")])) +
               rrect(2, 1.5, 58, 2, 1, "#ffffff", 'fill-opacity="0.35"'), d)


def _battery():
    # Its inside runs from 3 to 4 short of its capped end: 31, half the stat bar.
    body = rrect(1, 1, 34, 14, 3, "#0b1424", 'fill-opacity="0.6" stroke="#ffffff" stroke-width="2"')
    body += rrect(35, 4.5, 3, 7, 1.2, "#ffffff")
    return svg(38, 16, body)


def _profile():
    A = "assets/pprofile/"
    p = {}
    p[A + "achievement_tooltip.png"] = U.panel(64, 64, 14, "#24456e", "#112640", "#5fb3ff")
    p[A + "honor-badge.png"] = svg(30, 30, circle(15, 15, 13, "#e53935", 'stroke="#ffffff" stroke-width="2"'))
    p[A + "battery.png"] = _battery()
    p[A + "cup.png"] = _big_cup()
    p[A + "edit-icon.png"] = simple_icon(U.icon_pencil, 40)
    p[A + "energy.png"] = _stat_bar()
    d = Defs()
    p[A + "exclamation-mark.png"] = svg(40, 40, circle(20, 20, 18, "#ff9800", 'stroke="#ffffff" stroke-width="2"') +
                                        rrect(17, 8, 6, 16, 3, "#ffffff") + circle(20, 30, 3.2, "#ffffff"))
    p[A + "star.png"] = simple_icon(U.icon_star, 40)
    p[A + "xpbar-bar.png"] = svg(296, 18, rrect(0, 0, 296, 18, 9, d.linear([(0, "#8fe388"), (1, "#2fa84a")])) +
                                 rrect(4, 2, 288, 5, 3, "#ffffff", 'fill-opacity="0.4"'), d)
    d2 = Defs()
    p[A + "xpbar-bg.png"] = svg(304, 26, rrect(1, 1, 302, 24, 12, d2.linear([(0, "#0b1424"), (1, "#1b2b44")]), 'stroke="#5a7aa8" stroke-width="2"'), d2)
    return p


def _shop():
    A = "assets/shop/"
    return {
        A + "back-btn.png": round_button(U.icon_arrow_left, U.BLUE, 72),
        # Stretched down to rows 37 high: the corners fit in 15 pixels.
        A + "clock-small.png": simple_icon(U.icon_clock, 18),
        A + "chat-row-bg.png": U.panel(32, 32, 10, "#3a6ea5", "#2a5482", "#8fb6e6", False),
        A + "cue-status-frame.png": U.panel(32, 32, 10, "#1b2b44", "#0b1424", "#ffd54a"),
        # The small price icons leave 18 units to the amount beside them.
        A + "energy-small.png": simple_icon(U.icon_bolt, 18),
        A + "gold-small.png": simple_icon(U.icon_coin, 18),
        A + "question.png": svg(48, 48, circle(24, 24, 21, "#3a7bd5", 'stroke="#ffffff" stroke-width="2"') + label(24, 24, "?", 28)),
        A + "transperant.png": svg(8, 8, ""),
    }


def _signup():
    A = "assets/signup/"
    # A field's icon stands 12 inside its 51-high frame's top and leading
    # edges and its text is centred on the icon: 27 high, both sit in the
    # middle of the frame.
    icon = 27
    return {
        A + "email-icon.png": simple_icon(U.icon_envelope, icon),
        A + "inputfield-frame.png": U.panel(32, 32, 12, "#0e1b2e", "#16263e", "#5a7aa8", False),
        A + "password-icon.png": simple_icon(U.icon_lock, icon),
        A + "phone-icon.png": simple_icon(U.icon_phone, icon),
        A + "play-guest-frame.png": U.panel(64, 64, 16, "#24456e", "#112640", "#8fb3e0"),
        A + "username-icon.png": simple_icon(U.icon_user, icon),
    }


def _spin_face(s):
    d = Defs()
    c = s / 2
    body = circle(c, c + 2, c - 2, "#000000", 'fill-opacity="0.35"')
    body += circle(c, c, c - 3, d.radial([(0, "#ffffff"), (0.7, "#eeeadd"), (1, "#b8b2a0")], 0.4, 0.35, 0.7), 'stroke="#5a5a5a" stroke-width="2"')
    body += f'<line x1="{c}" y1="{s * 0.12}" x2="{c}" y2="{s * 0.88}" stroke="#8a8a8a" stroke-opacity="0.5" stroke-width="1.5"/>'
    body += f'<line x1="{s * 0.12}" y1="{c}" x2="{s * 0.88}" y2="{c}" stroke="#8a8a8a" stroke-opacity="0.5" stroke-width="1.5"/>'
    body += circle(c, c, s * 0.22, "none", 'stroke="#8a8a8a" stroke-opacity="0.4" stroke-width="1.5"')
    return svg(s, s, body, d)


def _spin():
    A = "assets/spin/"
    return {
        A + "spin-bg.png": _spin_face(220),
        # As wide as the in-game menu button opposite it: centred 47 in from
        # the edge it ends at 79, clear of the header, which at 4:3 starts 80 in.
        A + "spin-bg-small.png": _spin_face(64),
        A + "spin-dot.png": svg(28, 28, circle(14, 14, 11, "#e53935", 'stroke="#ffffff" stroke-width="3"')),
        A + "spin-dot-small.png": svg(14, 14, circle(7, 7, 5.5, "#e53935", 'stroke="#ffffff" stroke-width="1.5"')),
    }


def _tournaments():
    A = "assets/tournaments/"
    p = {}
    leagues = [("#e0a36a", "#6b3a12"), ("#dfe6ee", "#5a6878"), ("#ffe27a", "#8a6000")]
    for k, (c1, c2) in enumerate(leagues, start=1):
        p[A + f"tournament-bg-{k}.png"] = U.panel(128, 128, 22, shade(c2, 0.1), shade(c2, -0.5), c1)
        d = Defs()
        p[A + f"tournament-icon-{k}.png"] = svg(96, 96, circle(48, 48, 44, d.linear([(0, c1), (1, c2)]), 'stroke="#ffffff" stroke-width="3"') +
                                                U.icon_trophy(48, 50, 24), d)
    p[A + "tournament-my-bg.png"] = U.panel(32, 32, 10, "#2e7d32", "#1b5e20", "#8fe388")
    p[A + "findme-btn.png"] = round_button(U.icon_target, U.TEAL, 64)
    p[A + "forfeit.png"] = simple_icon(U.icon_flag, 48)
    p[A + "golden-medal.png"] = svg(56, 56, U.icon_medal(28, 26, 22, "#ffd54a", "#c62828"))
    p[A + "silver-medal.png"] = svg(56, 56, U.icon_medal(28, 26, 22, "#dfe6ee", "#1565c0"))
    p[A + "league-bg.png"] = U.panel(96, 96, 20, "#1f3a5f", "#0b1a2e", "#5fb3ff")
    p[A + "star-add.png"] = svg(48, 48, U.icon_star(22, 24, 19) + circle(38, 36, 9, "#3fd15a", 'stroke="#ffffff" stroke-width="2"') +
                                 path("M33 36 H43 M38 31 V41", extra='stroke="#ffffff" stroke-width="2.5"'))
    d = Defs()
    p[A + "title-bar-band.png"] = svg(64, 60, f'<rect width="64" height="60" fill="{d.linear([(0, "#2b5fa8"), (1, "#123a70")])}"/>' +
                                      '<rect y="4" width="64" height="3" fill="#ffffff" fill-opacity="0.3"/>' +
                                      '<rect y="53" width="64" height="3" fill="#000000" fill-opacity="0.3"/>', d)
    d2 = Defs()
    p[A + "title-bar-railing.png"] = svg(40, 60, rrect(4, 0, 32, 60, 8, d2.linear([(0, "#ffe27a"), (1, "#b07800")], 0, 0, 1, 0)), d2)
    p[A + "vs-tournament.png"] = _vs(110, 70, "#ffd54a")
    d3 = Defs()
    p[A + "winner-badge.png"] = svg(96, 96, circle(48, 48, 44, d3.linear([(0, "#ffe27a"), (1, "#c08a00")]), 'stroke="#ffffff" stroke-width="3"') +
                                    U.icon_crown(48, 50, 26, "#ffffff"), d3)
    leaf = ""
    for k in range(6):
        y = 110 - k * 18
        leaf += f'<ellipse cx="{32 + (k % 2) * 6 - 3}" cy="{y}" rx="10" ry="5" fill="#ffd54a" stroke="#b07800" stroke-width="1.2" transform="rotate(-35 32 {y})"/>'
    leaf = path("M34 124 Q18 70 40 8", extra='stroke="#b07800" stroke-width="3"') + leaf
    p[A + "winner-leaf.png"] = svg(64, 128, leaf)
    return p


def _vs(w, h, color):
    d = Defs()
    body = label(w / 2, h / 2, "VS", int(h * 0.7), d.linear([(0, "#ffffff"), (1, color)]), "#00000088")
    return svg(w, h, body, d)


def _ui():
    A = "assets/ui/"
    p = {}
    p[A + "bad-network.png"] = simple_icon(U.icon_wifi_bad, 64, ("#5a6878", "#2a3440"))
    # Light, as the bubbles' black text needs.
    p[A + "chat-holder.png"] = U.panel(64, 64, 16, "#ffffff", "#dde6f1", "#7f93ad", False)
    p[A + "close-btn.png"] = round_button(lambda cx, cy, s: U.icon_cross(cx, cy, s), U.RED, 60)
    p[A + "cup-small.png"] = simple_icon(U.icon_trophy, 32)
    # Rows 5 to 7 stretch: a pill whose round ends fit in 5 rows above and below.
    # Opaque: the match notices stand on this plate over the table's rail,
    # whose sights must not show through the text.
    p[A + "cups_bg.png"] = svg(24, 12, rrect(0.5, 0.5, 23, 11, 5.5, "#0b1424", 'stroke="#5a6a80"'))
    # The counter plate under the value: from 60 to 200 across, 23 to 71 down.
    p[A + "currency-bg.png"] = U.panel(140, 48, 22, "#0b1424", "#16263e", "#3d5a80", False)
    # Light and neutral: the panel tints it by its state (blue plain, green applied).
    p[A + "discount-panel-bg.png"] = U.panel(64, 64, 14, "#ffffff", "#c9d3dc", "#ffffff")
    d = Defs()
    p[A + "endgame-glow.png"] = svg(256, 256, f'<rect width="256" height="256" fill="{d.radial([(0, ("#ffffff", 0.9)), (0.3, ("#ffe27a", 0.5)), (1, ("#ffb300", 0))])}"/>', d)
    p[A + "game_logo.png"] = _logo()
    p[A + "glow.png"] = T.glow()
    p[A + "golden-leafs.png"] = _laurel()
    p[A + "hourglass.png"] = simple_icon(U.icon_hourglass, 48)
    p[A + "leaderboard-myrow-bg.png"] = U.panel(32, 32, 10, "#2b5fa8", "#123a70", "#ffd54a")
    p[A + "news-btn.png"] = round_button(U.icon_news, U.ORANGE, 64)
    p[A + "price_ban.png"] = svg(120, 24, path("M4 18 L116 6", extra='stroke="#e53935" stroke-width="4" stroke-linecap="round"'))
    p[A + "radio-selected.png"] = svg(32, 32, circle(16, 16, 13, "#0b1424", 'stroke="#5fb3ff" stroke-width="3"') + circle(16, 16, 7, "#5fb3ff"))
    p[A + "radio-unselected.png"] = svg(32, 32, circle(16, 16, 13, "#0b1424", 'stroke="#7f93ad" stroke-width="3"'))
    p[A + "search-btn.png"] = round_button(U.icon_magnifier, U.BLUE, 56)
    p[A + "settings-btn.png"] = round_button(lambda cx, cy, s: U.icon_gear(cx, cy, s * 1.1), U.BLUE, 64)
    p[A + "shards-bg.png"] = U.panel(64, 64, 14, "#4a2a6b", "#24123a", "#d8b4ff")
    d2 = Defs()
    p[A + "shards-glow.png"] = svg(128, 128, f'<rect width="128" height="128" fill="{d2.radial([(0, ("#f0e0ff", 0.9)), (1, ("#9a6ad8", 0))])}"/>', d2)
    p[A + "sound-toggle-frame.png"] = U.panel(32, 32, 12, "#16263e", "#0b1424", "#5a7aa8", False)
    p[A + "telegram-btn.png"] = round_button(U.icon_plane, ("#5fc8ff", "#1c8fd6"), 64)
    p[A + "toggle-offTrack.png"] = svg(72, 36, rrect(1, 1, 70, 34, 17, "#3a4452", 'stroke="#1b2534" stroke-width="2"'))
    p[A + "toggle-onTrack.png"] = svg(72, 36, rrect(1, 1, 70, 34, 17, "#2fa84a", 'stroke="#1b5e20" stroke-width="2"'))
    d3 = Defs()
    p[A + "toggle-thumb.png"] = svg(36, 36, circle(18, 19, 15, "#000000", 'fill-opacity="0.3"') +
                                    circle(18, 17, 15, d3.linear([(0, "#ffffff"), (1, "#d0d8e2")]), 'stroke="#9aa7b8" stroke-width="1.5"'), d3)
    p[A + "tutorial-arrow.png"] = svg(64, 72, poly([(20, 4), (44, 4), (44, 36), (60, 36), (32, 68), (4, 36), (20, 36)], "#ffd54a",
                                                   'stroke="#b07800" stroke-width="3" stroke-linejoin="round"'))
    p[A + "vs.png"] = _vs(140, 90, "#ff7043")
    # Three of them, 18 apart, make the 51 x 30 typing indicator.
    p[A + "white-dot.png"] = svg(15, 15, circle(7.5, 7.5, 7, "#ffffff"))
    return p


def _logo():
    d = Defs()
    w, h = 460, 170
    body = circle(80, 85, 62, d.radial([(0, "#ffffff"), (0.7, "#e9e4d4"), (1, "#a8a290")], 0.38, 0.32, 0.75), 'stroke="#1b2534" stroke-width="3"')
    body += circle(80, 85, 26, "#141414") + text(80, 96, "8", 30, "#ffffff")
    body += label(300, 70, "POCKET", 54, d.linear([(0, "#ffffff"), (1, "#9fd4ff")]), "#0b1a2e")
    body += label(300, 124, "LINE", 46, d.linear([(0, "#ffe27a"), (1, "#f0a012")]), "#0b1a2e")
    return svg(w, h, body, d)


def _laurel():
    w, h = 260, 120
    body = ""
    for side in (-1, 1):
        for k in range(7):
            a = math.pi * (0.15 + k * 0.1)
            x = 130 + side * 95 * math.cos(a)
            y = 110 - 95 * math.sin(a)
            rot = side * (90 - a * 180 / math.pi) + (0 if side > 0 else 180)
            body += f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="13" ry="6" fill="#ffd54a" stroke="#b07800" stroke-width="1.5" transform="rotate({rot:.1f} {x:.1f} {y:.1f})"/>'
    return svg(w, h, body)


def _preload():
    P = "assets-preload/"
    p = {}
    d = Defs()
    w, h = 1600, 720
    bg = f'<rect width="{w}" height="{h}" fill="{d.radial([(0, "#1f4f7a"), (0.6, "#0f2a48"), (1, "#06121f")], 0.5, 0.45, 0.8)}"/>'
    for k in range(24):
        x = 60 + (k * 613) % (w - 120)
        y = 60 + (k * 271) % (h - 120)
        bg += circle(x, y, 30 + (k * 7) % 50, "#ffffff", 'fill-opacity="0.025"')
    bg += f'<rect y="{h - 160}" width="{w}" height="160" fill="{d.linear([(0, ("#000000", 0)), (1, ("#000000", 0.35))])}"/>'
    p[P + "bg.png"] = svg(w, h, bg, d)
    # Also the plate of 70-high list rows: the corners fit in 31 pixels.
    p[P + "popup_bg.png"] = U.panel(64, 64, 20, "#24456e", "#0f223a", "#6a9ad8")
    d2 = Defs()
    sp = ""
    for k in range(12):
        a = k * math.pi / 6
        sp += f'<line x1="{32 + 14 * math.cos(a):.1f}" y1="{32 + 14 * math.sin(a):.1f}" x2="{32 + 26 * math.cos(a):.1f}" y2="{32 + 26 * math.sin(a):.1f}" stroke="#ffffff" stroke-opacity="{0.15 + k * 0.07:.2f}" stroke-width="5" stroke-linecap="round"/>'
    p[P + "debug_loader.png"] = svg(64, 64, sp, d2)
    p[P + "ok-btn.png"] = U.button(180, 64, WORDS["ok-btn"][0], U.GREEN)
    # A back end that finds the client too old answers before the language's
    # pictures are loaded: the update popup's buttons come with the first ones.
    p[P + "update-btn.png"] = worded("update-btn", "en")
    p[P + "cancel-btn.png"] = U.button(180, 64, WORDS["cancel-btn"][0], U.RED)
    # The update popup centres the update and store buttons at 0.3 and 0.7 of
    # its width, which its texts make about 380 to 430: together they stay
    # under 0.4 of it, with room between them.
    p[P + "cafebazaar-btn.png"] = U.button(UPDATE_BUTTON_W, 64, "", U.GREEN)
    p[P + "cafebazaar-btn.png"] = p[P + "cafebazaar-btn.png"].replace("</svg>", _bag(UPDATE_BUTTON_W / 2, 30, 24) + "</svg>")
    # The studio's mark: a triangle of balls inside a ring, no words.
    d3 = Defs()
    mark = circle(200, 80, 70, "none", f'stroke="{d3.linear([(0, "#9fd4ff"), (1, "#2b7bd5")])}" stroke-width="8"')
    for r, row in enumerate(range(1, 4)):
        for c in range(row):
            x = 200 + (c - (row - 1) / 2) * 34
            y = 52 + r * 30
            mark += U.icon_ball(x, y, 15, ["#f2b705", "#d7263d", "#1d4fd8", "#12894a", "#141414", "#f46a0c"][(r * 3 + c) % 6])
    p[P + "logo_sorvex.png"] = svg(400, 160, mark, d3)
    d4 = Defs()
    shine = f'<g transform="rotate(20 200 80)"><rect x="170" y="-60" width="60" height="280" fill="{d4.linear([(0, ("#ffffff", 0)), (0.5, ("#ffffff", 0.7)), (1, ("#ffffff", 0))], 0, 0, 1, 0)}"/></g>'
    p[P + "logo_shine.png"] = svg(400, 160, shine, d4)
    # "NoTextureTexture" is hand-written: assets/art/assets-preload/NoTextureTexture.svg
    return p


def _bag(cx, cy, s):
    return (path(f"M{cx - s * 0.35} {cy - s * 0.35} V{cy - s * 0.55} A{s * 0.35} {s * 0.35} 0 0 1 {cx + s * 0.35} {cy - s * 0.55} V{cy - s * 0.35}",
                 extra=f'stroke="#ffffff" stroke-width="{s * 0.14}"') +
            rrect(cx - s * 0.7, cy - s * 0.4, s * 1.4, s * 1.2, s * 0.18, "#ffffff") + icon_down(cx, cy + s * 0.2, s * 0.4))


def icon_down(cx, cy, s):
    return path(f"M{cx} {cy - s} V{cy + s * 0.6} M{cx - s * 0.6} {cy} L{cx} {cy + s * 0.7} L{cx + s * 0.6} {cy}",
                extra=f'stroke="#1f9a3a" stroke-width="{s * 0.35}" stroke-linecap="round" stroke-linejoin="round"')


def pictures():
    p = {}
    p.update(_preload())
    p.update(_ui_pictures())
    lang_names = [n for n in WORDS if n not in ("ok-btn", "cancel-btn", "tournament-btn")]
    for lang in LANGS:
        for name in lang_names:
            p[f"assets-{lang}/{name}.png"] = worded(name, lang)
    for name in ("ok-btn", "cancel-btn"):
        p[f"assets-farsi/{name}.png"] = worded(name, "farsi")
    for b, (_, _, c1, c2, accent) in BRANDS.items():
        base = f"assets-tournaments/brand-{b}/"
        p[base + "assets/brand-bg.jpg"] = brand_bg(b)
        p[base + "assets/table_tournament.png"] = T.table(c1, shade(c1, -0.35), mark=brand_mark(b))
        for lang in LANGS:
            p[base + f"assets-{lang}/brand-logo.png"] = brand_logo(b, lang)
            # Each brand's tile in its own colours.
            p[base + f"assets-{lang}/tournament-btn.png"] = worded("tournament-btn", lang, (shade(c1, 0.35), c2))
    return p


def atlases():
    parts = {}
    for i in range(16):
        parts[f"ball-diffuse-{i:02d}"] = T.ball_diffuse(i)
        parts[f"balls-lowq-{i:02d}"] = T.ball_flat(i)
    return {"assets/ball-diffuse/ball-diffuse.json": parts}

"""The game's 23 sounds, each a recipe over synth.py. The table at the end
gives every packaged file name (name and extension as the game loads them)
with its recipe and its peak level."""
import math

from synth import (Track, bandpass, bell, blip, brass, highpass, lowpass, marimba, mode, modes, noise,
                   note, pulse, rng_for, scale, square_soft)


# --- the table and the balls --------------------------------------------------

def ball_click(rng, hardness=1.0):
    """Two resin balls meeting: a few ms of contact excite the balls' high
    modes; a faint knock of the slate follows."""
    t = Track()
    t.add(modes([(3350, 0.0065, 1.0), (5820, 0.0042, 0.55), (8130, 0.003, 0.32 * hardness),
                 (10450, 0.002, 0.18 * hardness)], 0.09, glide=0.04, glide_tau=0.002))
    t.add(highpass(noise(0.003, rng, tau=0.0006, amp=0.8 * hardness), 2500))
    t.add(mode(690, 0.012, 0.08), at=0.001)
    return t


def ball_collision():
    rng = rng_for("ball_collision")
    return ball_click(rng).fade_out(0.01)


def cushion_collision():
    """A ball into the rubber cushion: a soft press of some 7 ms, the rail's
    wood answering low, and a little contact noise."""
    rng = rng_for("cushion")
    t = Track()
    press = lowpass(pulse(0.007, 1.0), 900)
    t.add(press)
    t.add(modes([(155, 0.03, 0.7), (310, 0.018, 0.35), (560, 0.01, 0.18)], 0.2, glide=0.08, glide_tau=0.01))
    t.add(lowpass(noise(0.06, rng, tau=0.009, amp=0.5), 1400))
    t.add(mode(2300, 0.0025, 0.06), at=0.0005)
    return t.fade_out(0.02)


def pocket():
    """A ball dropping into a pocket: a knock on the pocket's rim, the fall
    onto the leather, then a short roll down the gully with small clicks."""
    rng = rng_for("pocket")
    t = Track(0.6)
    t.add(modes([(470, 0.012, 0.45), (1250, 0.005, 0.2)], 0.08))
    t.add(ball_click(rng, 0.6).s, gain=0.25)
    t.add(lowpass(pulse(0.012, 0.9), 500), at=0.045)
    t.add(modes([(105, 0.045, 0.8), (190, 0.03, 0.35)], 0.3, glide=0.1, glide_tau=0.015), at=0.045)
    t.add(lowpass(noise(0.08, rng, tau=0.02, amp=0.35), 900), at=0.045)
    # rolling in the gully: low rumble with a slow wobble
    roll = lowpass(noise(0.38, rng, amp=0.3), 350)
    n = len(roll)
    for i in range(n):
        x = i / n
        roll[i] *= (1 - x) * x * 4 * (0.7 + 0.3 * abs(math.sin(i / 1800.0)))
    t.add(roll, at=0.11)
    for at, g in ((0.16, 0.22), (0.27, 0.15), (0.35, 0.1), (0.41, 0.06)):
        t.add(ball_click(rng, 0.5).s, at=at, gain=g)
    return t.fade_out(0.05)


def cue_weak():
    """The leather tip meeting the cue ball gently: a soft, dull tap."""
    rng = rng_for("cue_weak")
    t = Track()
    t.add(lowpass(pulse(0.0025, 0.8), 3000))
    t.add(modes([(1150, 0.005, 0.55), (2350, 0.003, 0.3), (3350, 0.004, 0.25), (520, 0.012, 0.3)], 0.09))
    t.add(lowpass(noise(0.01, rng, tau=0.0015, amp=0.4), 4000))
    return t.fade_out(0.01)


def cue_strong():
    """A hard break: a sharp crack of tip on ball, the cue's wood ringing and
    the ball's own click."""
    rng = rng_for("cue_strong")
    t = Track()
    t.add(highpass(noise(0.012, rng, tau=0.0018, amp=1.0), 1800))
    t.add(modes([(1250, 0.007, 0.6), (2600, 0.005, 0.4), (3400, 0.007, 0.55), (5800, 0.004, 0.3)], 0.12,
                glide=0.05, glide_tau=0.002))
    t.add(modes([(180, 0.03, 0.35), (540, 0.02, 0.3), (1020, 0.012, 0.15)], 0.2))
    t.add(lowpass(noise(0.05, rng, tau=0.012, amp=0.25), 2500))
    return t.fade_out(0.02)


# --- interface --------------------------------------------------------------

def button_click():
    """A crisp, light tick."""
    rng = rng_for("button")
    t = Track()
    t.add(bandpass(noise(0.004, rng, tau=0.0008, amp=1.0), 3200, 1.5))
    t.add(modes([(2100, 0.004, 0.5), (4200, 0.0022, 0.25)], 0.04))
    return t.fade_out(0.005)


def clock():
    """One second of a mechanical clock, tick and tock, made to loop without a seam."""
    rng = rng_for("clock")
    t = Track(1.0)

    def strike(f, amp):
        s = Track()
        s.add(highpass(noise(0.003, rng, tau=0.0007, amp=0.7), 2000))
        s.add(modes([(f, 0.0035, 1.0), (f * 1.77, 0.0022, 0.5), (f * 0.31, 0.01, 0.25)], 0.06))
        return scale(s.s, amp)

    t.add(strike(3000, 1.0), at=0.0)
    t.add(strike(2350, 0.85), at=0.5)
    t.s = t.s[: 44100]  # exactly one second, so the loop keeps time
    return t


def your_turn():
    """Two rising wooden notes: it is your shot."""
    t = Track()
    t.add(marimba(note("E5"), 0.5))
    t.add(marimba(note("A5"), 0.6), at=0.12)
    t.add(bell(note("A6"), 0.5, 0.12), at=0.12)
    return t.fade_out(0.08)


def achievement():
    """A bright rising pair of bells with a sparkle: an honor earned."""
    rng = rng_for("achievement")
    t = Track()
    t.add(bell(note("G5"), 0.9, 0.6))
    t.add(bell(note("D6"), 1.0, 0.7), at=0.11)
    t.add(bell(note("G6"), 0.9, 0.45), at=0.22)
    for i in range(7):
        t.add(bell(2600 + rng.random() * 3400, 0.25, 0.08, 0.5), at=0.25 + i * 0.05)
    return t.fade_out(0.15)


def foul():
    """A dull, falling two-tone buzz."""
    t = Track()
    t.add(lowpass(square_soft(note("A3"), 0.2, 0.8), 1800))
    t.add(lowpass(square_soft(note("F3"), 0.34, 0.8), 1500), at=0.2)
    return t.fade_out(0.06)


def challenge():
    """A short call to play: three quick rising notes, the last held."""
    t = Track()
    for i, n in enumerate(("G5", "C6", "E6")):
        t.add(marimba(note(n), 0.5, 0.8), at=i * 0.09)
        t.add(bell(note(n), 0.5, 0.3), at=i * 0.09)
    t.add(brass(note("C5"), 0.35, 0.25, brightness=0.5), at=0.18)
    return t.fade_out(0.1)


def opponent_found():
    """A rush of air and a confident chord: the opponent is here."""
    rng = rng_for("opponent")
    t = Track()
    sweep = bandpass(noise(0.4, rng, amp=1.0), 350, 2.0, 3500)
    n = len(sweep)
    for i in range(n):
        x = i / n
        sweep[i] *= x * x * 1.6
    t.add(sweep)
    for f, g in (("C5", 0.5), ("G5", 0.45), ("C6", 0.5), ("E6", 0.3)):
        t.add(bell(note(f), 1.0, g), at=0.38)
    t.add(brass(note("C4"), 0.5, 0.3), at=0.38)
    return t.fade_out(0.15)


def chat_notification():
    """Two soft pops, a little higher the second time."""
    t = Track()
    t.add(blip(520, 780, 0.12, 0.8, 0.04))
    t.add(blip(700, 1050, 0.16, 0.8, 0.05), at=0.1)
    return t.fade_out(0.03)


def sound_on():
    """A small bright blip that rises: sound is back."""
    t = Track()
    t.add(blip(note("E5"), note("B5"), 0.22, 0.8, 0.07))
    t.add(bell(note("B6"), 0.3, 0.15), at=0.05)
    return t.fade_out(0.04)


# --- rewards ----------------------------------------------------------------

def coin(rng, base=1.0):
    """One coin set ringing: a few inharmonic metal modes."""
    f = 2450 * base
    return modes([(f, 0.09, 0.5), (f * 1.64, 0.06, 0.4), (f * 2.43, 0.04, 0.3), (f * 3.71, 0.025, 0.2)],
                 0.45, attack=0.0005)


def gold_award():
    """Gold: a two-note coin chime, then coins settling in a heap."""
    rng = rng_for("gold")
    t = Track()
    t.add(bell(note("B5"), 0.3, 0.6))
    t.add(bell(note("E6"), 0.8, 0.7), at=0.08)
    for i in range(6):
        t.add(coin(rng, 0.9 + rng.random() * 0.4), at=0.15 + i * 0.07 + rng.random() * 0.03,
              gain=0.5 * (0.85 ** i))
        t.add(highpass(noise(0.004, rng, tau=0.001, amp=0.3), 3000), at=0.15 + i * 0.07)
    return t.fade_out(0.12)


def shards_win():
    """Cue shards: glassy crystals chiming one after another."""
    rng = rng_for("shards")
    t = Track()
    t.add(bell(note("E6"), 1.0, 0.5))
    for i in range(14):
        f = 2200 + rng.random() * 4200
        partials = [(f, 0.12, 0.4), (f * 2.32, 0.06, 0.2), (f * 4.25, 0.03, 0.08)]
        partials = [s for s in partials if s[0] < 20000]
        t.add(modes(partials, 0.5, attack=0.0008), at=0.04 + i * 0.045 + rng.random() * 0.02, gain=0.9 ** i)
    return t.fade_out(0.15)


def successful_purchase():
    """A till's clack and ring, with coins dropping in."""
    rng = rng_for("purchase")
    t = Track()
    t.add(modes([(820, 0.015, 0.5), (1630, 0.01, 0.3)], 0.08))
    t.add(bandpass(noise(0.03, rng, tau=0.006, amp=0.8), 2200, 1.2))
    t.add(bell(2100, 0.9, 0.55), at=0.06)
    t.add(bell(2100 * 1.5, 0.7, 0.3), at=0.06)
    for i in range(3):
        t.add(coin(rng, 1.0 + rng.random() * 0.3), at=0.22 + i * 0.09, gain=0.3)
    return t.fade_out(0.15)


def box_drop():
    """A wooden box set down hard: a thud, the box's wood ringing, one small
    bounce, and the contents shifting."""
    rng = rng_for("box_drop")
    t = Track()

    def hit(amp):
        s = Track()
        s.add(lowpass(pulse(0.012, 1.0), 400))
        s.add(modes([(78, 0.06, 0.9), (195, 0.04, 0.5), (420, 0.025, 0.35), (730, 0.015, 0.2)], 0.35,
                    glide=0.12, glide_tau=0.02))
        s.add(lowpass(noise(0.07, rng, tau=0.015, amp=0.4), 1200))
        return scale(s.s, amp)

    t.add(hit(1.0))
    t.add(hit(0.35), at=0.12)
    for i in range(4):
        t.add(modes([(900 + rng.random() * 900, 0.01, 0.12)], 0.06), at=0.14 + i * 0.035)
    return t.fade_out(0.08)


def box_shake():
    """The box shaken once: its contents knock about inside."""
    rng = rng_for("box_shake")
    t = Track()
    count = 11
    for i in range(count):
        x = i / (count - 1)
        g = 0.35 + 0.65 * (1 - abs(2 * x - 1))
        at = i * 0.04 + rng.random() * 0.015
        t.add(modes([(600 + rng.random() * 700, 0.012, 0.6), (1800 + rng.random() * 1500, 0.005, 0.3)], 0.08),
              at=at, gain=g)
        t.add(bandpass(noise(0.01, rng, tau=0.002, amp=0.5), 2500, 1.0), at=at, gain=g)
    t.add(modes([(140, 0.03, 0.3)], 0.15), at=0.2)
    return t.fade_out(0.05)


def box_open():
    """The lid pops off: a wooden tok, a whoosh upward and a sparkle."""
    rng = rng_for("box_open")
    t = Track()
    t.add(modes([(260, 0.02, 0.6), (610, 0.012, 0.4), (1450, 0.005, 0.2)], 0.12))
    whoosh = bandpass(noise(0.45, rng, amp=1.0), 400, 1.6, 3200)
    n = len(whoosh)
    for i in range(n):
        x = i / n
        whoosh[i] *= 4 * x * (1 - x) * 0.9
    t.add(whoosh, at=0.03)
    for i, f in enumerate(("C6", "E6", "G6", "C7")):
        t.add(bell(note(f), 0.7, 0.3), at=0.3 + i * 0.06)
    return t.fade_out(0.12)


# --- match end --------------------------------------------------------------

def win():
    """A short fanfare: a rising arpeggio and a held major chord with bells."""
    t = Track()
    for i, n in enumerate(("C5", "E5", "G5")):
        t.add(brass(note(n), 0.16, 0.5), at=i * 0.13)
    for n in ("C5", "E5", "G5", "C6"):
        t.add(brass(note(n), 1.0, 0.35, vibrato=0.12), at=0.39)
    for i, n in enumerate(("C6", "E6", "G6", "C7")):
        t.add(bell(note(n), 0.9, 0.25), at=0.39 + i * 0.07)
    return t.fade_out(0.2)


def lose():
    """A falling, sagging four-note phrase: the match is lost."""
    t = Track()
    seq = (("G4", 0.26, 0.0), ("F#4", 0.26, 0.0), ("F4", 0.26, 0.0), ("E4", 0.85, -0.4))
    at = 0.0
    for n, d, bend in seq:
        t.add(lowpass(brass(note(n), d, 0.6, vibrato=0.25 if d > 0.5 else 0.0, bend=bend, brightness=0.5),
                      2200), at=at)
        at += d * 0.95
    return t.fade_out(0.2)


def level_up():
    """A quick rising run of wooden notes ending on a ringing chord."""
    t = Track()
    run = ("C5", "E5", "G5", "C6", "E6")
    for i, n in enumerate(run):
        t.add(marimba(note(n), 0.5, 0.7), at=i * 0.075)
        t.add(bell(note(n), 0.4, 0.2), at=i * 0.075)
    end = len(run) * 0.075
    for n in ("C6", "G6", "C7"):
        t.add(bell(note(n), 1.0, 0.35), at=end)
    t.add(brass(note("C5"), 0.7, 0.25, vibrato=0.1), at=end)
    t.add(brass(note("G5"), 0.7, 0.2, vibrato=0.1), at=end)
    return t.fade_out(0.2)


# --- the packaged files ------------------------------------------------------
# (file name, recipe, peak): peaks stay below full scale so that neither the
# file nor its decoded copy clips; the compressed ones keep more headroom,
# since encoding may overshoot a little.
SOUNDS = [
    ("sfx_achievement.wav", achievement, 0.85),
    ("sfx_ball_collision.wav", ball_collision, 0.89),
    ("sfx_box_drop.mp3", box_drop, 0.7),
    ("sfx_box_open.mp3", box_open, 0.7),
    ("sfx_box_shake.mp3", box_shake, 0.7),
    ("sfx_button_click.wav", button_click, 0.6),
    ("sfx_challenge.mp3", challenge, 0.7),
    ("sfx_clock.wav", clock, 0.6),
    ("sfx_cue_collision_strong.wav", cue_strong, 0.89),
    ("sfx_cue_collision_weak.wav", cue_weak, 0.75),
    ("sfx_cushion_collision.wav", cushion_collision, 0.89),
    ("sfx_foul.mp3", foul, 0.7),
    ("sfx_level_up.mp3", level_up, 0.7),
    ("sfx_lose.mp3", lose, 0.7),
    ("sfx_opponent_found.mp3", opponent_found, 0.7),
    ("sfx_pocket.wav", pocket, 0.89),
    ("sfx_shards_win.mp3", shards_win, 0.7),
    ("sfx_gold_award.mp3", gold_award, 0.7),
    ("sfx_soundon.mp3", sound_on, 0.6),
    ("sfx_successful_purchase.mp3", successful_purchase, 0.7),
    ("sfx_win.mp3", win, 0.7),
    ("sfx_your_turn.wav", your_turn, 0.75),
    ("sfx_chat_notification.mp3", chat_notification, 0.6),
]

#!/usr/bin/python3
"""Draws the two pictures of the game, the bird and the marker (the bird crossed out), and the
bird as the desktop's and the web page's icon.

Run it from anywhere with Debian's python3 and python3-pil. It writes bird.gif and marker.gif
beside itself: both 92 x 144 pixels, sharing one palette of 256 colours, with an opaque white
background and no transparent colour; the marker differs from the bird only in the red cross,
which together covers columns 3 to 90 and rows 4 to 138. It draws both again at twice the size,
for screens with two device pixels to a pixel, as bird@2x.gif and marker@2x.gif: 184 x 288
pixels, with a palette of their own shared by the two, and the cross over columns 6 to 181 and
rows 8 to 277. It writes the icon, square and with a transparent background, into
data/icons/hicolor/<size>x<size>/apps/ at the sizes below, and as data/web/bird-<size>.png at
the two sizes a web app manifest asks for.
"""
import math
import os

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 92, 144  # the pictures' natural size, in which everything below is measured
DRAWN_AT = (1, 2)  # the sizes the pictures come in, as multiples of the natural size
SUPERSAMPLING = 4  # drawn four times as large, then scaled down for smooth edges

APP_ID = "org.zappling.Zappling"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
WEB_ICON_SIZES = (192, 512)

WHITE = (255, 255, 255)
CROSS_RED = (0xCE, 0x0D, 0x13)
CROSS_BOX = (3, 4, 90, 138)  # first and last column, first and last row
CROSS_HALF_WIDTH = 2.6  # pixels either side of each stroke's middle line

OUTLINE = (20, 33, 61)
BLUE = (47, 111, 208)
BLUE_DARK = (26, 62, 140)
BLUE_LIGHT = (120, 180, 245)
BELLY = (244, 163, 64)
BELLY_LIGHT = (255, 214, 150)
BEAK = (242, 176, 30)
BEAK_DARK = (196, 120, 18)
LEG = (190, 110, 40)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    """An image `unit` times as large as the natural size, drawn on in natural pixels."""

    def __init__(self, unit, background):
        self.unit = unit
        self.image = Image.new("RGBA", (WIDTH * unit, HEIGHT * unit), background)
        self.draw = ImageDraw.Draw(self.image)

    def points(self, points):
        return [(x * self.unit, y * self.unit) for x, y in points]

    def box(self, cx, cy, rx, ry):
        unit = self.unit
        return [(cx - rx) * unit, (cy - ry) * unit, (cx + rx) * unit, (cy + ry) * unit]

    def width(self, pixels):
        return int(pixels * self.unit)

    def shaded_fill(self, mask, dark, light, light_at, reach):
        """Fills the mask with a colour that runs from light (at light_at) to dark (reach away)."""
        lx, ly = light_at[0] * self.unit, light_at[1] * self.unit
        fill = Image.new("RGB", self.image.size)
        pixels = fill.load()
        left, top, right, bottom = mask.getbbox()
        for y in range(top, bottom):
            for x in range(left, right):
                distance = math.hypot(x - lx, y - ly) / (reach * self.unit)
                pixels[x, y] = mix(light, dark, distance)
        self.image.paste(fill, (0, 0), mask)

    def shape_mask(self, draw_shape):
        mask = Image.new("L", self.image.size, 0)
        draw_shape(ImageDraw.Draw(mask))
        return mask

    def outlined(self, shape, dark, light, light_at, reach):
        """A shape with a dark outline around a shaded inside."""
        outline = self.shape_mask(lambda d: shape(d, 255, 0))
        inside = self.shape_mask(lambda d: shape(d, 255, -1.6 * self.unit))
        self.image.paste(OUTLINE, (0, 0), outline)
        self.shaded_fill(inside, dark, light, light_at, reach)

    def ellipse(self, cx, cy, rx, ry):
        return lambda d, fill, grow: d.ellipse(
            [v + (-grow if i < 2 else grow) for i, v in enumerate(self.box(cx, cy, rx, ry))],
            fill=fill)

    def polygon(self, points):
        def draw(d, fill, grow):
            if grow:  # polygons get their outline from a wider stroke of the same path
                d.polygon(self.points(points), fill=fill)
            else:
                d.polygon(self.points(points), fill=fill)
                d.line(self.points(points + points[:1]), fill=fill, width=self.width(3.2),
                       joint="curve")
        return draw


def draw_bird(background, factor):
    """The bird, four times as large as `factor` times its natural size, on the background."""
    canvas = Canvas(SUPERSAMPLING * factor, background)
    draw = canvas.draw

    # legs and toes, behind the body
    for hip, foot in (((40, 110), (37, 135)), ((52, 110), (53, 135))):
        draw.line(canvas.points([hip, foot]), fill=OUTLINE, width=canvas.width(4.2))
        draw.line(canvas.points([hip, foot]), fill=LEG, width=canvas.width(2.2))
        for toe in ((-7, 3), (7, 3), (0, 5)):
            end = (foot[0] + toe[0], foot[1] + toe[1])
            draw.line(canvas.points([foot, end]), fill=OUTLINE, width=canvas.width(3.4))
            draw.line(canvas.points([foot, end]), fill=LEG, width=canvas.width(1.6))

    # tail feathers, fanned out behind
    canvas.outlined(canvas.polygon([(28, 88), (6, 126), (16, 132), (26, 122), (30, 133),
                                    (42, 100)]), BLUE_DARK, BLUE, (30, 95), 40)

    # body, belly and wing
    canvas.outlined(canvas.ellipse(46, 80, 28, 34), BLUE_DARK, BLUE_LIGHT, (56, 58), 60)
    canvas.outlined(canvas.ellipse(57, 90, 15, 22), BELLY, BELLY_LIGHT, (60, 80), 26)
    canvas.outlined(canvas.ellipse(36, 80, 16, 25), BLUE_DARK, BLUE, (38, 66), 40)
    for offset in (0, 7, 14):  # the wing's feathers
        draw.arc(canvas.box(36, 86 + offset, 12, 9), 20, 160, fill=OUTLINE,
                 width=canvas.width(1.2))

    # head with a small crest
    canvas.outlined(canvas.polygon([(46, 20), (42, 6), (52, 16), (54, 4), (60, 17)]),
                    BLUE_DARK, BLUE, (50, 10), 16)
    canvas.outlined(canvas.ellipse(54, 34, 19, 19), BLUE_DARK, BLUE_LIGHT, (60, 24), 34)

    # beak: upper and lower half
    canvas.outlined(canvas.polygon([(70, 29), (88, 36), (71, 37)]), BEAK_DARK, BEAK, (74, 31), 18)
    canvas.outlined(canvas.polygon([(71, 37), (86, 37), (71, 43)]), BEAK_DARK, BEAK, (74, 39), 20)

    # eye: white, pupil, glint
    draw.ellipse(canvas.box(61, 30, 6, 6), fill=OUTLINE)
    draw.ellipse(canvas.box(61, 30, 4.8, 4.8), fill=WHITE)
    draw.ellipse(canvas.box(62.2, 30.5, 3.2, 3.2), fill=(10, 10, 20))
    draw.ellipse(canvas.box(63.4, 28.8, 1.1, 1.1), fill=WHITE)

    return canvas.image


def palette_for(picture):
    """White first, the cross red second, then the bird's own colours: 256 in all."""
    colours = picture.quantize(colors=254, method=Image.Quantize.MEDIANCUT,
                               dither=Image.Dither.NONE).getpalette()[: 254 * 3]
    own = [tuple(colours[i:i + 3]) for i in range(0, len(colours), 3)]
    own += [(0, 0, 0)] * (254 - len(own))
    return [WHITE, CROSS_RED] + own


def indexed(picture, palette):
    """The picture in the palette: white stays white, nothing of the bird becomes cross red."""
    nearest = {}
    result = Image.new("P", picture.size)
    result.putpalette([c for colour in palette for c in colour])
    source, target = picture.load(), result.load()
    for y in range(picture.height):
        for x in range(picture.width):
            colour = source[x, y]
            if colour not in nearest:
                nearest[colour] = 0 if colour == WHITE else min(
                    range(2, len(palette)),
                    key=lambda i: sum((colour[k] - palette[i][k]) ** 2 for k in range(3)))
            target[x, y] = nearest[colour]
    return result


def on_cross(x, y, factor):
    """Whether the pixel at column x and row y of a picture `factor` times the natural size lies
    on the cross."""
    # the pixel's middle, in natural pixels counted from the middle of the first
    px, py = (x + 0.5) / factor - 0.5, (y + 0.5) / factor - 0.5
    first_column, first_row, last_column, last_row = CROSS_BOX
    if not (first_column - 0.5 <= px < last_column + 0.5 and
            first_row - 0.5 <= py < last_row + 0.5):
        return False
    dx, dy = last_column - first_column, last_row - first_row
    length = math.hypot(dx, dy)
    # distance from each stroke: top-left to bottom-right, and top-right to bottom-left
    down = abs(dy * (px - first_column) - dx * (py - first_row)) / length
    up = abs(dy * (last_column - px) - dx * (py - first_row)) / length
    return min(down, up) <= CROSS_HALF_WIDTH


def crossed_out(bird, factor):
    marker = bird.copy()
    pixels = marker.load()
    for y in range(marker.height):
        for x in range(marker.width):
            if on_cross(x, y, factor):
                pixels[x, y] = 1  # CROSS_RED
    return marker


def write_pictures(folder, factor):
    size = (WIDTH * factor, HEIGHT * factor)
    picture = draw_bird(WHITE + (255,), factor).convert("RGB").resize(size, Image.LANCZOS)
    bird = indexed(picture, palette_for(picture))
    suffix = "" if factor == 1 else f"@{factor}x"
    bird.save(os.path.join(folder, f"bird{suffix}.gif"), optimize=False)
    crossed_out(bird, factor).save(os.path.join(folder, f"marker{suffix}.gif"), optimize=False)


def write_icons(top):
    bird = draw_bird((0, 0, 0, 0), 1)  # four times the natural size: larger than any icon
    side = bird.height
    square = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    square.paste(bird, ((side - bird.width) // 2, 0))
    for size in ICON_SIZES:
        path = os.path.join("icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
        save_icon(square.resize((size, size), Image.LANCZOS), os.path.join(top, "data", path))
    # A web page's visitors download these: in 256 colours, as the game's pictures are, they
    # take a fifth of the bytes.
    for size in WEB_ICON_SIZES:
        icon = square.resize((size, size), Image.LANCZOS).quantize(256, Image.Quantize.FASTOCTREE)
        save_icon(icon, os.path.join(top, "data", "web", f"bird-{size}.png"), optimize=True)


def save_icon(icon, path, **options):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    icon.save(path, **options)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for factor in DRAWN_AT:
        write_pictures(here, factor)
    write_icons(os.path.dirname(os.path.dirname(here)))


if __name__ == "__main__":
    main()

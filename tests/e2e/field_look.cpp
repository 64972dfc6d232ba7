// Reads a picture of the game window's client area (binary PPM on standard input) and prints
// in one line what a player sees of the game's state:
//   <x> <y> <marker> <killed> <missed>
// <x> <y>: a point of a picture on the field (a bird or the marker), "none none" without one;
// <marker>: "marker" while the kill marker shows, else "no-marker";
// <killed>, <missed>: a fingerprint of what each counter shows, equal when they show the same.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// In window pixels. Above and left of these the counters, their labels, the bar and "Load Gun"
// lie on the field; a picture never fits in there whole, so some of it always shows outside.
constexpr int StatusRight = 297, StatusBottom = 57;

// The middle of each counter, inside its frame, which the keyboard focus colours.
struct Rect {
    int x, y, width, height;
};
constexpr Rect KilledText{59, 11, 35, 13};
constexpr Rect MissedText{59, 35, 35, 13};

// The marker's cross: a red that no bird has.
constexpr std::uint32_t CrossRed = 0xCE0D13;
constexpr std::uint32_t White = 0xFFFFFF;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    std::uint32_t at(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
};

bool readPicture(Picture& picture) {
    int maximum = 0;
    if (std::scanf("P6 %d %d %d", &picture.width, &picture.height, &maximum) != 3 ||
        maximum != 255 || std::getchar() == EOF || picture.width < StatusRight ||
        picture.height < StatusBottom) {
        return false;
    }
    picture.rgb.resize(3 * static_cast<std::size_t>(picture.width) * picture.height);
    return std::fread(picture.rgb.data(), 1, picture.rgb.size(), stdin) == picture.rgb.size();
}

std::string pointOnAPicture(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = y <= StatusBottom ? StatusRight + 1 : 0; x < picture.width; ++x) {
            if (picture.at(x, y) != White) {
                return std::to_string(x) + " " + std::to_string(y);
            }
        }
    }
    return "none none";
}

bool showsTheMarker(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == CrossRed) {
                return true;
            }
        }
    }
    return false;
}

// FNV-1a over the pixels of the rectangle.
std::uint64_t fingerprint(const Picture& picture, const Rect& r) {
    std::uint64_t hash = 14695981039346656037u;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            hash = (hash ^ picture.at(x, y)) * 1099511628211u;
        }
    }
    return hash;
}

} // namespace

int main() {
    Picture picture;
    if (!readPicture(picture)) {
        std::fprintf(stderr, "field_look: no picture of the game window on standard input\n");
        return 1;
    }
    std::printf("%s %s %016llx %016llx\n", pointOnAPicture(picture).c_str(),
                showsTheMarker(picture) ? "marker" : "no-marker",
                static_cast<unsigned long long>(fingerprint(picture, KilledText)),
                static_cast<unsigned long long>(fingerprint(picture, MissedText)));
    return 0;
}

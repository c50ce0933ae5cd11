// SPDX-License-Identifier: MIT
// Draws Pexilo's pictures (globe icon, hand cursor, backdrop) into a folder.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The sixteen colours every Windows display could show; the globe keeps to
// them so it looks the same in a 4-bit icon as anywhere else.
const std::array<QRgb, 16> WindowsPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(192, 192, 192);
const QRgb DarkGrey = qRgb(128, 128, 128);
const QRgb Cyan = qRgb(0, 255, 255);
const QRgb Teal = qRgb(0, 128, 128);
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Purple = qRgb(128, 0, 128);
const QRgb Green = qRgb(0, 255, 0);
const QRgb DarkGreen = qRgb(0, 128, 0);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb DarkYellow = qRgb(128, 128, 0);
const QRgb Skin = qRgb(255, 227, 189);

// ---------------------------------------------------------------------------
// Small pixel-art toolkit. Icons are built from boolean masks so that every
// pixel is either fully transparent or exactly one palette colour.

using Mask = std::vector<std::vector<bool>>;

Mask makeMask(int size, const std::function<bool(int, int)> &inside)
{
    Mask m(size, std::vector<bool>(size, false));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            m[y][x] = inside(x, y);
    return m;
}

// Rasterises a path without anti-aliasing into a mask.
Mask maskFromPath(int size, const QPainterPath &path)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, QColor(Qt::white));
    p.end();
    return makeMask(size, [&](int x, int y) { return qAlpha(img.pixel(x, y)) == 255; });
}

bool at(const Mask &m, int x, int y)
{
    const int n = int(m.size());
    return x >= 0 && y >= 0 && x < n && y < n && m[y][x];
}

// Pixels just outside the mask that touch it side-on; diagonal contact is
// left out so outlines stay one pixel thin and corners look rounded.
Mask ringAround(const Mask &m)
{
    const int n = int(m.size());
    return makeMask(n, [&](int x, int y) {
        return !m[y][x]
               && (at(m, x - 1, y) || at(m, x + 1, y) || at(m, x, y - 1) || at(m, x, y + 1));
    });
}

// Pixels of the mask that sit on its border (image edges count as outside).
Mask borderOf(const Mask &m)
{
    const int n = int(m.size());
    return makeMask(n, [&](int x, int y) {
        return m[y][x]
               && !(at(m, x - 1, y) && at(m, x + 1, y) && at(m, x, y - 1) && at(m, x, y + 1));
    });
}

void paint(QImage &img, const Mask &m, const std::function<QRgb(int, int)> &colour)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (m[y][x])
                img.setPixel(x, y, colour(x, y));
}

void paint(QImage &img, const Mask &m, QRgb colour)
{
    paint(img, m, [colour](int, int) { return colour; });
}

QImage blankIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Checks that no pixel fell between "transparent" and "one of the colours";
// an icon built wrongly should stop the generator, not get committed.
bool usesOnly(const QImage &img, const std::vector<QRgb> &colours)
{
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            if (qAlpha(px) != 255
                || std::find(colours.begin(), colours.end(), px | 0xff000000u) == colours.end()) {
                std::fprintf(stderr, "stray pixel %08x at %d,%d\n", px, x, y);
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// ICO container. QImageWriter's "ico" handler writes one image per file (a
// second write() appends a whole second file that readers ignore), so the
// two-size globe is put together here. Each image is a 4-bit palette DIB
// with a 1-bit transparency mask, the form every icon reader understands.

void putLE16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void putLE32(QByteArray &out, quint32 v)
{
    putLE16(out, quint16(v & 0xffff));
    putLE16(out, quint16(v >> 16));
}

QByteArray iconDib(const QImage &img, const std::vector<QRgb> &palette)
{
    const int w = img.width();
    const int h = img.height();
    const int colourStride = ((w * 4 + 31) / 32) * 4;
    const int maskStride = ((w + 31) / 32) * 4;

    QByteArray dib;
    putLE32(dib, 40);     // header size
    putLE32(dib, w);
    putLE32(dib, h * 2);  // colour rows plus mask rows
    putLE16(dib, 1);      // planes
    putLE16(dib, 4);      // bits per pixel
    putLE32(dib, 0);      // no compression
    putLE32(dib, (colourStride + maskStride) * h);
    putLE32(dib, 0);
    putLE32(dib, 0);
    putLE32(dib, 16);     // colours in table
    putLE32(dib, 0);
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < int(palette.size()) ? palette[i] : Black;
        dib.append(char(qBlue(c)));
        dib.append(char(qGreen(c)));
        dib.append(char(qRed(c)));
        dib.append(char(0));
    }

    // Rows are stored bottom-up.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(colourStride, 0);
        for (int x = 0; x < w; ++x) {
            const QRgb px = img.pixel(x, y);
            int index = 0; // transparent pixels are black under the mask
            if (qAlpha(px) != 0)
                index = int(std::find(palette.begin(), palette.end(), px | 0xff000000u)
                            - palette.begin());
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        dib.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (qAlpha(img.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        dib.append(row);
    }
    return dib;
}

bool writeIco(const QString &fileName, const std::vector<QImage> &images,
              const std::vector<QRgb> &palette)
{
    std::vector<QByteArray> dibs;
    for (const QImage &img : images) {
        if (!usesOnly(img, palette))
            return false;
        dibs.push_back(iconDib(img, palette));
    }

    QByteArray out;
    putLE16(out, 0); // reserved
    putLE16(out, 1); // icon, not cursor
    putLE16(out, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.append(char(images[i].width() & 0xff));
        out.append(char(images[i].height() & 0xff));
        out.append(char(16)); // colours
        out.append(char(0));
        putLE16(out, 1);      // planes
        putLE16(out, 4);      // bits per pixel
        putLE32(out, quint32(dibs[i].size()));
        putLE32(out, offset);
        offset += quint32(dibs[i].size());
    }
    for (const QByteArray &dib : dibs)
        out.append(dib);

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

// Reads an icon back through Qt's own reader, which is what the game uses,
// and insists on getting exactly the pictures that were drawn.
bool readsBackAs(const QString &fileName, const std::vector<QImage> &images)
{
    QImageReader reader(fileName, "ico");
    if (reader.imageCount() != int(images.size())) {
        std::fprintf(stderr, "%s: reader sees %d images\n", qPrintable(fileName), reader.imageCount());
        return false;
    }
    for (size_t i = 0; i < images.size(); ++i) {
        if (i > 0)
            reader.jumpToNextImage();
        const QImage got = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (got.size() != images[i].size()) {
            std::fprintf(stderr, "%s: image %zu reads back wrongly\n", qPrintable(fileName), i);
            return false;
        }
        for (int y = 0; y < got.height(); ++y) {
            for (int x = 0; x < got.width(); ++x) {
                const QRgb want = images[i].pixel(x, y);
                const QRgb have = got.pixel(x, y);
                if (qAlpha(want) == 0 ? qAlpha(have) != 0 : have != want) {
                    std::fprintf(stderr, "%s: image %zu differs at %d,%d\n", qPrintable(fileName),
                                 i, x, y);
                    return false;
                }
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Globe: a tilted sphere held by a half-meridian arm on a round foot.

struct GlobeShape
{
    int size;
    double cx, cy, radius; // sphere, in pixel units
    double armInner, armOuter; // arm ring radii
    double footCy, footRx, footRy;
    double stemHalfWidth;
};

// Land, roughly: a handful of soft blobs on the sphere, in degrees.
struct Blob
{
    double lon, lat, radius;
    bool painted; // drawn in the magenta "political map" colour
};

const Blob Continents[] = {
    {-70, 42, 26, false}, {-58, 10, 12, false}, {-48, -20, 20, false},
    {12, 44, 16, true},   {18, 8, 22, false},   {28, -22, 14, false},
    {60, 40, 24, true},   {95, 18, 14, false},  {130, -25, 16, false},
    {-150, 30, 14, true},
};

const double Tilt = 23.0 * Pi / 180.0; // axis leans right, like a real globe

QRgb sphereColour(const GlobeShape &g, int x, int y)
{
    const double nx = (x + 0.5 - g.cx) / g.radius;
    const double ny = (y + 0.5 - g.cy) / g.radius;
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));

    // Light from the upper left and slightly in front.
    const double lx = -0.55, ly = -0.62, lz = 0.56;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double light = (nx * lx + ny * ly + nz * lz) / ll;
    if (light > 0.955)
        return White;

    // Rotate into the globe's own frame: axis up-and-right, then spin the
    // globe a little so the continents sit nicely in view.
    const double up = nx * std::sin(Tilt) - ny * std::cos(Tilt);
    const double across = nx * std::cos(Tilt) + ny * std::sin(Tilt);
    const double lat = std::asin(std::clamp(up, -1.0, 1.0)) * 180.0 / Pi;
    const double lon = std::atan2(across, nz) * 180.0 / Pi + 10.0;

    // Light/shade boundary is dithered, as 16-colour art used to be.
    const double edge = 0.18;
    bool lit = light > edge;
    if (std::abs(light - edge) < 0.07)
        lit = (x + y) % 2 == 0;

    if (std::abs(lat) > 62)
        return lit ? Grey : DarkGrey;

    double best = 0;
    bool painted = false;
    for (const Blob &b : Continents) {
        double dlon = std::remainder(lon - b.lon, 360.0) * std::cos(lat * Pi / 180.0);
        const double dlat = lat - b.lat;
        const double v = 1.0 - (dlon * dlon + dlat * dlat) / (b.radius * b.radius);
        if (v > best) {
            best = v;
            painted = b.painted;
        }
    }
    if (best > 0) {
        if (painted)
            return lit ? Magenta : Purple;
        return lit ? Green : DarkGreen;
    }
    return lit ? Cyan : Teal;
}

QImage drawGlobe(const GlobeShape &g)
{
    const int n = g.size;
    QImage img = blankIcon(n);

    auto polar = [&](int x, int y, double &dist, double &angle) {
        const double dx = x + 0.5 - g.cx;
        const double dy = y + 0.5 - g.cy;
        dist = std::hypot(dx, dy);
        // Clockwise from straight up, 0..360.
        angle = std::atan2(dx, -dy) * 180.0 / Pi;
        if (angle < 0)
            angle += 360.0;
    };
    const double tiltDeg = Tilt * 180.0 / Pi;

    // Foot: an ellipse seen from above, its rim in shade.
    const Mask foot = makeMask(n, [&](int x, int y) {
        const double dx = (x + 0.5 - g.cx) / g.footRx;
        const double dy = (y + 0.5 - g.footCy) / g.footRy;
        return dx * dx + dy * dy <= 1.0;
    });
    paint(img, ringAround(foot), Black);
    paint(img, foot, [&](int x, int y) {
        const double dx = (x + 0.5 - g.cx) / g.footRx;
        const double dy = (y + 0.5 - g.footCy + g.footRy * 0.45) / g.footRy;
        return dx * dx + dy * dy <= 1.0 ? Yellow : DarkYellow;
    });

    // Stem from the bottom of the arm down into the foot.
    const double stemTop = g.cy + g.armInner;
    const Mask stem = makeMask(n, [&](int x, int y) {
        const double dx = x + 0.5 - g.cx;
        return std::abs(dx) <= g.stemHalfWidth && y + 0.5 >= stemTop
               && y + 0.5 <= g.footCy - g.footRy * 0.4;
    });
    paint(img, ringAround(stem), Black);
    paint(img, stem, [&](int x, int) { return x + 0.5 < g.cx ? Yellow : DarkYellow; });

    // Arm: a meridian ring round the right side, from the axis top down to
    // the stem.
    const Mask arm = makeMask(n, [&](int x, int y) {
        double d, a;
        polar(x, y, d, a);
        return d >= g.armInner && d <= g.armOuter && a >= tiltDeg - 6 && a <= 181;
    });
    // Stub where the arm holds the north end of the axis; the south end is
    // hidden behind the sphere.
    const Mask pins = makeMask(n, [&](int x, int y) {
        double d, a;
        polar(x, y, d, a);
        auto near = [&](double target) { return std::abs(a - target) <= 360.0 / (Pi * 2 * d) * 1.2; };
        return d > g.radius - 0.2 && d < g.armInner && near(tiltDeg);
    });

    // Sphere.
    const Mask sphere = makeMask(n, [&](int x, int y) {
        double d, a;
        polar(x, y, d, a);
        return d <= g.radius;
    });
    paint(img, ringAround(sphere), Black);
    paint(img, sphere, [&](int x, int y) { return sphereColour(g, x, y); });

    Mask armAndPins = makeMask(n, [&](int x, int y) { return arm[y][x] || pins[y][x]; });
    paint(img, ringAround(armAndPins), Black);
    paint(img, armAndPins, [&](int x, int y) {
        double d, a;
        polar(x, y, d, a);
        // The inner edge catches the light on the upper part of the arm.
        const bool inner = d < (g.armInner + g.armOuter) / 2;
        return (inner || a < 70) && a < 150 ? Yellow : DarkYellow;
    });
    return img;
}

GlobeShape globeShape32()
{
    GlobeShape g;
    g.size = 32;
    g.cx = 14.0;
    g.cy = 12.0;
    g.radius = 9.6;
    g.armInner = 11.1;
    g.armOuter = 13.0;
    g.footCy = 28.5;
    g.footRx = 8.0;
    g.footRy = 2.2;
    g.stemHalfWidth = 1.0;
    return g;
}

QImage drawGlobe32()
{
    return drawGlobe(globeShape32());
}

QImage drawGlobe16()
{
    GlobeShape g;
    g.size = 16;
    g.cx = 7.0;
    g.cy = 6.0;
    g.radius = 5.0;
    g.armInner = 6.2;
    g.armOuter = 7.2;
    g.footCy = 13.6;
    g.footRx = 4.6;
    g.footRy = 1.4;
    g.stemHalfWidth = 0.5;
    return drawGlobe(g);
}

// ---------------------------------------------------------------------------
// The same globe as shapes, for the desktop's scalable icon and its large PNGs: the 32x32
// design's geometry, colours and light, with the two tones of the light as flat areas (the
// dithered edge becomes a sharp one) and outlines as strokes. Coordinates are the 32x32 grid's.

// One filled shape, with an optional black outline showing outside it.
struct VectorShape
{
    QPainterPath path;
    QRgb colour;
    double outline = 0; // width of the outline outside the shape, 0 for none
};

const double VectorOutline = 0.6;

// A point of the globe's surface (in its own frame: latitude and longitude in degrees) on the
// picture. A point on the far side is put on the rim, where it vanishes behind the sphere:
// shapes that reach round the back are then cut off by the rim.
QPointF onSphere(const GlobeShape &g, double lat, double lon)
{
    const double la = lat * Pi / 180.0;
    const double lo = (lon - 10.0) * Pi / 180.0; // the pixel art's spin, undone
    const double up = std::sin(la);
    const double across = std::cos(la) * std::sin(lo);
    const double nz = std::cos(la) * std::cos(lo);
    double nx = up * std::sin(Tilt) + across * std::cos(Tilt);
    double ny = -up * std::cos(Tilt) + across * std::sin(Tilt);
    if (nz < 0) {
        const double r = std::hypot(nx, ny);
        nx /= r;
        ny /= r;
    }
    return {g.cx + g.radius * nx, g.cy + g.radius * ny};
}

// The part of the sphere's picture where the light falls at more than `level` (the cosine of
// the angle to the light): a circle on the sphere, seen from the front.
QPainterPath lightAbove(const GlobeShape &g, double level)
{
    const double lx = -0.55, ly = -0.62, lz = 0.56; // as in sphereColour
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double L[3] = {lx / ll, ly / ll, lz / ll};
    // Two unit vectors at right angles to the light and to each other.
    double u[3] = {L[1], -L[0], 0};
    const double ul = std::hypot(u[0], u[1]);
    for (double &c : u)
        c /= ul;
    const double v[3] = {L[1] * u[2] - L[2] * u[1], L[2] * u[0] - L[0] * u[2],
                         L[0] * u[1] - L[1] * u[0]};
    const double s = std::sqrt(1 - level * level);
    QPolygonF ring;
    for (int i = 0; i < 180; ++i) {
        const double phi = 2 * Pi * i / 180;
        double n[3];
        for (int k = 0; k < 3; ++k)
            n[k] = level * L[k] + s * (std::cos(phi) * u[k] + std::sin(phi) * v[k]);
        if (n[2] < 0) {
            const double r = std::hypot(n[0], n[1]);
            n[0] /= r;
            n[1] /= r;
        }
        ring << QPointF(g.cx + g.radius * n[0], g.cy + g.radius * n[1]);
    }
    QPainterPath path;
    path.addPolygon(ring);
    path.closeSubpath();
    return path;
}

// A continent's outline: the blob's circle in the same measure sphereColour uses.
QPainterPath continent(const GlobeShape &g, const Blob &b)
{
    QPolygonF outline;
    for (int i = 0; i < 120; ++i) {
        const double t = 2 * Pi * i / 120;
        const double lat = b.lat + b.radius * std::sin(t);
        const double c = std::max(0.05, std::cos(lat * Pi / 180.0));
        outline << onSphere(g, lat, b.lon + b.radius * std::cos(t) / c);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

// The band of the ring between two radii, from angle a0 to a1 (degrees clockwise from up).
QPainterPath ringSector(const GlobeShape &g, double inner, double outer, double a0, double a1)
{
    auto at = [&](double d, double a) {
        const double r = a * Pi / 180.0;
        return QPointF(g.cx + d * std::sin(r), g.cy - d * std::cos(r));
    };
    QPolygonF band;
    const int steps = std::max(2, int(std::ceil((a1 - a0) / 2)));
    for (int i = 0; i <= steps; ++i)
        band << at(outer, a0 + (a1 - a0) * i / steps);
    for (int i = steps; i >= 0; --i)
        band << at(inner, a0 + (a1 - a0) * i / steps);
    QPainterPath path;
    path.addPolygon(band);
    path.closeSubpath();
    return path;
}

std::vector<VectorShape> globeShapes(const GlobeShape &g)
{
    std::vector<VectorShape> shapes;
    auto ellipse = [](QPointF centre, double rx, double ry) {
        QPainterPath path;
        path.addEllipse(centre, rx, ry);
        return path;
    };

    // Foot, its top in the light.
    const QPainterPath foot = ellipse({g.cx, g.footCy}, g.footRx, g.footRy);
    shapes.push_back({foot, DarkYellow, VectorOutline});
    shapes.push_back(
        {foot.intersected(ellipse({g.cx, g.footCy - g.footRy * 0.45}, g.footRx, g.footRy)),
         Yellow});

    // Stem, lit on the left.
    const double stemTop = g.cy + g.armInner;
    const double stemBottom = g.footCy - g.footRy * 0.4;
    QPainterPath stem;
    const double stemLength = stemBottom - stemTop;
    stem.addRect(QRectF(g.cx - g.stemHalfWidth, stemTop, 2 * g.stemHalfWidth, stemLength));
    QPainterPath stemLit;
    stemLit.addRect(QRectF(g.cx - g.stemHalfWidth, stemTop, g.stemHalfWidth, stemLength));
    shapes.push_back({stem, DarkYellow, VectorOutline});
    shapes.push_back({stemLit, Yellow});

    // Sphere: sea, land and ice, each in its lit and its shaded tone.
    const QPainterPath sphere = ellipse({g.cx, g.cy}, g.radius, g.radius);
    const QPainterPath lit = sphere.intersected(lightAbove(g, 0.18));
    const QPainterPath shade = sphere.subtracted(lit);
    auto twoTones = [&](const QPainterPath &area, QRgb light, QRgb dark) {
        shapes.push_back({area.intersected(lit), light});
        shapes.push_back({area.intersected(shade), dark});
    };
    shapes.push_back({sphere, Teal, VectorOutline});
    twoTones(sphere, Cyan, Teal);
    for (const Blob &b : Continents)
        if (!b.painted)
            twoTones(continent(g, b).intersected(sphere), Green, DarkGreen);
    for (const Blob &b : Continents)
        if (b.painted)
            twoTones(continent(g, b).intersected(sphere), Magenta, Purple);
    // Ice beyond 62 degrees: the axis lies in the picture's plane, so a cap is the part of the
    // disc beyond a straight line across it.
    for (const int pole : {1, -1}) {
        const double edge = g.radius * std::sin(62.0 * Pi / 180.0);
        QPainterPath beyond;
        beyond.addRect(QRectF(-2 * g.radius, edge, 4 * g.radius, 2 * g.radius));
        const QTransform axis = QTransform()
                                    .translate(g.cx, g.cy)
                                    .rotate(Tilt * 180.0 / Pi + (pole > 0 ? 180.0 : 0.0));
        twoTones(axis.map(beyond).intersected(sphere), Grey, DarkGrey);
    }
    shapes.push_back({lightAbove(g, 0.955), White});

    // Arm round the right side with the stub holding the axis: the inner edge catches the
    // light on its upper part.
    const double tiltDeg = Tilt * 180.0 / Pi;
    const double middle = (g.armInner + g.armOuter) / 2;
    QPainterPath stub;
    stub.addRect(QRectF(-1.2, -g.armInner, 2.4, g.armInner - g.radius + 0.2));
    stub = QTransform().translate(g.cx, g.cy).rotate(tiltDeg).map(stub);
    QPainterPath arm = ringSector(g, g.armInner, g.armOuter, tiltDeg - 6, 181).united(stub);
    shapes.push_back({arm, DarkYellow, VectorOutline});
    shapes.push_back({ringSector(g, g.armInner, g.armOuter, tiltDeg - 6, 70)
                          .united(ringSector(g, g.armInner, middle, 70, 150))
                          .united(stub),
                      Yellow});
    return shapes;
}

QString svgNumber(double v)
{
    QString s = QString::number(v, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString svgPathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString xy = svgNumber(e.x) + u' ' + svgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += u'M' + xy;
            break;
        case QPainterPath::LineToElement:
            d += u'L' + xy;
            break;
        case QPainterPath::CurveToElement:
            d += u'C' + xy;
            break;
        case QPainterPath::CurveToDataElement:
            d += u' ' + xy;
            break;
        }
    }
    return d;
}

QString svgColour(QRgb c)
{
    return QColor(c).name();
}

bool writeGlobeSvg(const QString &fileName, const std::vector<VectorShape> &shapes)
{
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- SPDX-License-Identifier: MIT -->\n"
        "<!-- Drawn by resources/generator/drawresources.cpp: change that, not this. -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\""
        " viewBox=\"0 0 32 32\">\n");
    for (const VectorShape &s : shapes) {
        if (s.path.isEmpty())
            continue;
        const QString d = svgPathData(s.path);
        const QString rule = s.path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                                   : QStringLiteral("nonzero");
        if (s.outline > 0)
            svg += QStringLiteral("  <path d=\"%1\" fill=\"#000000\" fill-rule=\"%2\" "
                                  "stroke=\"#000000\" stroke-width=\"%3\" "
                                  "stroke-linejoin=\"round\"/>\n")
                       .arg(d, rule, svgNumber(2 * s.outline));
        svg += QStringLiteral("  <path d=\"%1\" fill=\"%2\" fill-rule=\"%3\"/>\n")
                   .arg(d, svgColour(s.colour), rule);
    }
    svg += QStringLiteral("</svg>\n");

    QFile file(fileName);
    const QByteArray bytes = svg.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

// The same shapes painted as the SVG describes them, at `size` pixels square.
QImage paintGlobe(const std::vector<VectorShape> &shapes, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 32.0, size / 32.0);
    for (const VectorShape &s : shapes) {
        if (s.outline > 0) {
            p.setPen(QPen(QColor(Black), 2 * s.outline, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            p.setBrush(QColor(Black));
            p.drawPath(s.path);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(s.colour));
        p.drawPath(s.path);
    }
    p.end();
    return img;
}

bool writePng(const QString &fileName, const QImage &img)
{
    QImageWriter writer(fileName, "png");
    if (!writer.write(img)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(fileName),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Hand pointer: index finger straight up, the rest folded, thumb low left.
// The cursor's hot spot is chosen by the code that loads it, so the figure's
// placement inside the 32x32 square matters and is checked below.

QImage drawHand()
{
    const int n = 32;
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    // Index finger, rounded tip.
    shape.addRoundedRect(QRectF(10, 10, 6, 14), 2.5, 2.5);
    // Folded fingers, stepping down towards the little finger.
    shape.addRoundedRect(QRectF(15, 16, 4, 8), 1.5, 1.5);
    shape.addRoundedRect(QRectF(18, 17, 4, 8), 1.5, 1.5);
    shape.addRoundedRect(QRectF(21, 19, 3, 7), 1.2, 1.2);
    // Palm down to the wrist.
    shape.addRoundedRect(QRectF(10, 20, 14, 9), 2, 2);
    shape.addRect(QRectF(11, 26, 12, 6));
    // Thumb, lying along the lower left of the palm.
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-2.4, -5.5, 4.8, 11), 2.2, 2.2);
    shape.addPath(QTransform().translate(10.9, 24.2).rotate(-28).map(thumb));

    const Mask hand = maskFromPath(n, shape);
    QImage img = blankIcon(n);
    paint(img, hand, Skin);
    paint(img, borderOf(hand), Black);

    // Creases: where the folded fingers meet each other and the palm, and
    // where the thumb lies against the palm.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(Black));
    p.drawLine(15, 17, 15, 23);
    p.drawLine(18, 18, 18, 23);
    p.drawLine(21, 20, 21, 24);
    p.drawLine(16, 24, 22, 24);
    p.drawLine(11, 21, 12, 24);
    p.end();
    return img;
}

bool boundsAre(const QImage &img, const QRect &expected)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    if (box != expected) {
        std::fprintf(stderr, "hand occupies %d,%d..%d,%d\n", box.left(), box.top(), box.right(),
                     box.bottom());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Backdrop for the title window: gold frame, patterned field, a cameo
// portrait, and quiet dark bands where the yellow and cyan text goes.

const int BackdropSize = 640;
const int ShadowWidth = 5;   // outside the window that shows the picture
const int FrameWidth = 26;

QImage drawBackground()
{
    const int n = BackdropSize;
    const int visible = n - ShadowWidth;
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(QColor(12, 10, 18));

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Field: deep blue into plum, with a faint lattice of diamonds.
    const QRect field(FrameWidth, FrameWidth, visible - 2 * FrameWidth, visible - 2 * FrameWidth);
    QLinearGradient sky(0, field.top(), 0, field.bottom());
    sky.setColorAt(0.0, QColor(22, 28, 66));
    sky.setColorAt(0.55, QColor(40, 30, 78));
    sky.setColorAt(1.0, QColor(58, 26, 62));
    p.fillRect(field, sky);

    p.save();
    p.setClipRect(field);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
    const int step = 32;
    for (int k = -n; k < 2 * n; k += step) {
        p.drawLine(QPointF(k, 0), QPointF(k + n, n));
        p.drawLine(QPointF(k, n), QPointF(k + n, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200, 22));
    for (int y = field.top() + step / 2; y < field.bottom(); y += step)
        for (int x = field.left() + step / 2; x < field.right(); x += step)
            if (((x - field.left()) / step + (y - field.top()) / step) % 2 == 0)
                p.drawEllipse(QPointF(x, y), 1.6, 1.6);

    // Calm inset panel behind the text rows, so the pattern does not fight them.
    p.setPen(QPen(QColor(214, 170, 80, 120), 1.5));
    p.setBrush(QColor(8, 10, 30, 150));
    p.drawRoundedRect(QRectF(36, 45, 568, 198), 10, 10);
    p.setPen(Qt::NoPen);

    // Same for the version line at the foot.
    QRadialGradient foot(QPointF(310, 586), 150, QPointF(310, 586));
    foot.setColorAt(0.0, QColor(8, 8, 24, 200));
    foot.setColorAt(1.0, QColor(8, 8, 24, 0));
    p.setBrush(foot);
    p.drawEllipse(QPointF(310, 586), 150, 24);

    // Cameo: an oval medallion with a head-and-shoulders silhouette.
    const QPointF centre(320, 404);
    const double rx = 122, ry = 146;
    QRadialGradient glow(centre, ry * 1.35);
    glow.setColorAt(0.0, QColor(255, 210, 150, 70));
    glow.setColorAt(1.0, QColor(255, 210, 150, 0));
    p.setBrush(glow);
    p.drawEllipse(centre, rx * 1.35, ry * 1.2);

    QPainterPath oval;
    oval.addEllipse(centre, rx, ry);
    QRadialGradient cameo(centre + QPointF(-30, -50), ry * 1.3);
    cameo.setColorAt(0.0, QColor(250, 226, 214));
    cameo.setColorAt(0.6, QColor(226, 196, 214));
    cameo.setColorAt(1.0, QColor(176, 150, 196));
    p.setBrush(cameo);
    p.setPen(QPen(QColor(120, 84, 30), 9));
    p.drawPath(oval);
    p.setPen(QPen(QColor(236, 192, 84), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(oval);
    p.setPen(QPen(QColor(255, 236, 160), 1.2));
    p.drawEllipse(centre, rx - 1.5, ry - 1.5);

    p.save();
    p.setClipPath(oval);
    p.setPen(Qt::NoPen);
    // Shoulders and bust.
    QPainterPath body;
    body.moveTo(centre.x() - 150, centre.y() + 170);
    body.lineTo(centre.x() - 105, centre.y() + 80);
    body.cubicTo(centre.x() - 80, centre.y() + 48, centre.x() - 40, centre.y() + 40,
                 centre.x() - 22, centre.y() + 28);
    body.lineTo(centre.x() + 22, centre.y() + 28);
    body.cubicTo(centre.x() + 40, centre.y() + 40, centre.x() + 80, centre.y() + 48,
                 centre.x() + 105, centre.y() + 80);
    body.lineTo(centre.x() + 150, centre.y() + 170);
    body.closeSubpath();
    QLinearGradient cloth(centre.x(), centre.y() + 30, centre.x(), centre.y() + 150);
    cloth.setColorAt(0.0, QColor(122, 128, 178));
    cloth.setColorAt(1.0, QColor(86, 92, 146));
    p.setBrush(cloth);
    // Neck first so the collar overlaps it.
    p.save();
    p.setBrush(QColor(214, 170, 150));
    p.drawRoundedRect(QRectF(centre.x() - 20, centre.y() - 12, 40, 56), 12, 12);
    p.restore();
    p.drawPath(body);
    // A soft collar line.
    p.setBrush(QColor(236, 226, 240));
    QPainterPath collar;
    collar.moveTo(centre.x() - 28, centre.y() + 30);
    collar.quadTo(centre.x(), centre.y() + 74, centre.x() + 28, centre.y() + 30);
    collar.quadTo(centre.x(), centre.y() + 52, centre.x() - 28, centre.y() + 30);
    p.drawPath(collar);
    // Hair behind the head, then the head itself.
    p.setBrush(QColor(128, 86, 92));
    const double hx = centre.x() - 4, hy = centre.y();
    QPainterPath bob;
    bob.moveTo(hx - 48, hy - 50);
    bob.cubicTo(hx - 50, hy - 120, hx + 50, hy - 120, hx + 48, hy - 50);
    bob.cubicTo(hx + 50, hy - 14, hx + 56, hy + 10, hx + 36, hy + 16);
    bob.lineTo(hx - 36, hy + 16);
    bob.cubicTo(hx - 56, hy + 10, hx - 50, hy - 14, hx - 48, hy - 50);
    p.drawPath(bob);
    QRadialGradient face(QPointF(centre.x() - 12, centre.y() - 52), 60);
    face.setColorAt(0.0, QColor(240, 200, 178));
    face.setColorAt(1.0, QColor(206, 160, 146));
    p.setBrush(face);
    p.drawEllipse(QPointF(centre.x() - 4, centre.y() - 40), 38, 48);
    // Fringe across the brow.
    p.setBrush(QColor(128, 86, 92));
    QPainterPath fringe;
    fringe.moveTo(centre.x() - 44, centre.y() - 46);
    fringe.cubicTo(centre.x() - 40, centre.y() - 110, centre.x() + 50, centre.y() - 112,
                   centre.x() + 46, centre.y() - 40);
    fringe.cubicTo(centre.x() + 20, centre.y() - 70, centre.x() - 10, centre.y() - 78,
                   centre.x() - 44, centre.y() - 46);
    p.drawPath(fringe);
    p.restore();

    p.restore(); // field clip

    // Frame: diagonal gold stripes between darker rims.
    QPainterPath frame;
    frame.addRect(QRectF(0, 0, visible, visible));
    frame.addRect(QRectF(field));
    frame.setFillRule(Qt::OddEvenFill);
    p.save();
    p.setClipPath(frame);
    p.fillRect(QRect(0, 0, visible, visible), QColor(226, 178, 58));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 214, 100));
    const int stripe = 14;
    for (int k = -n; k < 2 * n; k += stripe) {
        QPolygonF band;
        band << QPointF(k, 0) << QPointF(k + 6, 0) << QPointF(k + 6 + n, n) << QPointF(k + n, n);
        p.drawPolygon(band);
    }
    p.restore();
    // Rims and a bevel so the frame reads as raised.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(130, 92, 24));
    p.drawRect(QRect(0, 0, visible - 1, visible - 1));
    p.setPen(QColor(255, 236, 150));
    p.drawLine(1, 1, visible - 2, 1);
    p.drawLine(1, 1, 1, visible - 2);
    p.setPen(QColor(168, 120, 30));
    p.drawLine(2, visible - 2, visible - 2, visible - 2);
    p.drawLine(visible - 2, 2, visible - 2, visible - 2);
    // Inner rim: light below and right, dark above and left, as a sunken edge.
    const QRect in = field.adjusted(-1, -1, 0, 0);
    p.setPen(QColor(120, 82, 20));
    p.drawLine(in.left(), in.top(), in.right(), in.top());
    p.drawLine(in.left(), in.top(), in.left(), in.bottom());
    p.setPen(QColor(255, 230, 140));
    p.drawLine(in.left(), in.bottom(), in.right(), in.bottom());
    p.drawLine(in.right(), in.top(), in.right(), in.bottom());
    p.setPen(QColor(90, 60, 14));
    p.drawRect(field.adjusted(0, 0, -1, -1));

    // Drop shadow outside the window, offset so its top/left ends look cast.
    p.fillRect(QRect(visible, 0, ShadowWidth, n), QColor(12, 10, 18));
    p.fillRect(QRect(0, visible, n, ShadowWidth), QColor(12, 10, 18));
    p.fillRect(QRect(visible, ShadowWidth, ShadowWidth, n - ShadowWidth), QColor(40, 34, 30));
    p.fillRect(QRect(ShadowWidth, visible, n - ShadowWidth, ShadowWidth), QColor(40, 34, 30));
    p.end();
    return img;
}

bool writeJpeg(const QString &fileName, const QImage &img)
{
    QImageWriter writer(fileName, "jpeg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(img)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(fileName),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

std::vector<QRgb> globePalette()
{
    return std::vector<QRgb>(WindowsPalette.begin(), WindowsPalette.end());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawresources <output-folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }

    const QImage hand = drawHand();
    if (!boundsAre(hand, QRect(QPoint(7, 10), QPoint(23, 31))))
        return 1;

    const std::vector<QImage> globe = {drawGlobe32(), drawGlobe16()};
    const QString globeFile = out.filePath(QStringLiteral("globe.ico"));
    const QString handFile = out.filePath(QStringLiteral("hand.ico"));
    bool ok = writeIco(globeFile, globe, globePalette()) && readsBackAs(globeFile, globe);
    ok = writeIco(handFile, {hand}, {Black, Skin}) && readsBackAs(handFile, {hand}) && ok;
    ok = writeJpeg(out.filePath(QStringLiteral("background.jpg")), drawBackground()) && ok;

    // The desktop's scalable icon and the sizes above the window icon's two.
    const std::vector<VectorShape> shapes = globeShapes(globeShape32());
    ok = writeGlobeSvg(out.filePath(QStringLiteral("globe.svg")), shapes) && ok;
    for (const int size : {48, 64, 128, 256})
        ok = writePng(out.filePath(QStringLiteral("globe-%1.png").arg(size)),
                      paintGlobe(shapes, size))
             && ok;
    return ok ? 0 : 1;
}

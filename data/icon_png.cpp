// kvur-icon-png PIXELS OUT.png: writes the program's icon, which the window
// keeps as bare pixels (window/icon/draw_mainicon.py: 32 x 32, each a
// 0xAARRGGBB word in the machine's byte order), as the PNG file that the
// hicolor icon theme wants. Exit status 0, or 1 with a message.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

constexpr int kSize = 32;

int Fail(const char* what, const char* file) {
    std::fprintf(stderr, "kvur-icon-png: %s %s\n", what, file);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage:", "kvur-icon-png PIXELS OUT.png");
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) return Fail("cannot read", argv[1]);
    const QByteArray pixels = in.readAll();
    if (pixels.size() != kSize * kSize * 4) return Fail("holds no 32 x 32 ARGB32 pixels:", argv[1]);
    const QImage icon(reinterpret_cast<const uchar*>(pixels.constData()), kSize, kSize,
                      QImage::Format_ARGB32);
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) return Fail("cannot write", argv[2]);
    return 0;
}

// SPDX-License-Identifier: MIT
// kvur-icon IN OUT: converts a picture between PNG and the bare pixels in
// which the window keeps its icons, by the files' endings:
//   kvur-icon kvur-48.png 48.argb32       the window's icon of 48 x 48
//   kvur-icon MAINICON.argb32 kvur.png    the hicolor theme's 32 x 32
// Bare pixels have no header: row by row from the top, each a 0xAARRGGBB
// word in the machine's byte order (QImage::Format_ARGB32), of a square
// whose side follows from the file's length. Run as the program is built,
// so that the program itself needs no image decoder. Exit status 0, or 1
// with a message.
#include <QFile>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

int Fail(const char* what, const char* file) {
    std::fprintf(stderr, "kvur-icon: %s %s\n", what, file);
    return 1;
}

bool IsBarePixels(const char* file) { return QString::fromLocal8Bit(file).endsWith(QStringLiteral(".argb32")); }

int PngToPixels(const char* in, const char* out) {
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(in), "PNG")) return Fail("cannot read a PNG picture from", in);
    if (picture.width() != picture.height()) return Fail("is not square:", in);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QFile file(QString::fromLocal8Bit(out));
    const auto* bits = reinterpret_cast<const char*>(picture.constBits());
    if (!file.open(QIODevice::WriteOnly) || file.write(bits, picture.sizeInBytes()) != picture.sizeInBytes() ||
        !file.flush()) {
        return Fail("cannot write", out);
    }
    file.close();
    return file.error() == QFileDevice::NoError ? 0 : Fail("cannot write", out);
}

int PixelsToPng(const char* in, const char* out) {
    QFile file(QString::fromLocal8Bit(in));
    if (!file.open(QIODevice::ReadOnly)) return Fail("cannot read", in);
    const QByteArray pixels = file.readAll();
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(pixels.size()) / 4.0)));
    if (side == 0 || pixels.size() != side * side * 4) return Fail("holds no square of ARGB32 pixels:", in);
    const QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), side, side, QImage::Format_ARGB32);
    return picture.save(QString::fromLocal8Bit(out), "PNG") ? 0 : Fail("cannot write", out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || IsBarePixels(argv[1]) == IsBarePixels(argv[2])) {
        return Fail("usage:", "kvur-icon IN.png OUT.argb32 | kvur-icon IN.argb32 OUT.png");
    }
    return IsBarePixels(argv[1]) ? PixelsToPng(argv[1], argv[2]) : PngToPixels(argv[1], argv[2]);
}

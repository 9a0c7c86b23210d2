// kvur-icon-pixels IN.png OUT.argb32: a picture as the window keeps its
// icons, bare pixels without a header: row by row from the top, each a
// 0xAARRGGBB word in the machine's byte order (QImage::Format_ARGB32), of a
// square whose side follows from the file's length. Run as the program is
// built, on the sizes rendered from the scalable icon, so that the program
// needs no image decoder for them. Exit status 0, or 1 with a message.
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

int Fail(const char* what, const char* file) {
    std::fprintf(stderr, "kvur-icon-pixels: %s %s\n", what, file);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage:", "kvur-icon-pixels IN.png OUT.argb32");
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]), "PNG")) return Fail("cannot read a PNG picture from", argv[1]);
    if (picture.width() != picture.height()) return Fail("is not square:", argv[1]);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QFile out(QString::fromLocal8Bit(argv[2]));
    const auto* bits = reinterpret_cast<const char*>(picture.constBits());
    if (!out.open(QIODevice::WriteOnly) || out.write(bits, picture.sizeInBytes()) != picture.sizeInBytes() ||
        !out.flush()) {
        return Fail("cannot write", argv[2]);
    }
    out.close();
    return out.error() == QFileDevice::NoError ? 0 : Fail("cannot write", argv[2]);
}

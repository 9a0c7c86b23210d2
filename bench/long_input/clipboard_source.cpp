// SPDX-License-Identifier: MIT
// Offers a long number on the X clipboard, as a program the user copied it
// from would: N-1 zeros and a 5, so that it reads as 5; or N characters
// that draw nothing (U+200B), or a 1 under N-1 combining marks (U+0301).
//   clipboard_source N [digits|zero-width|combining]
// Prints "ready" once it owns the clipboard and serves it until it is ended.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const long long length = argc > 1 ? std::atoll(argv[1]) : 0;
    const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("digits");
    if (length < 1 || (kind != u"digits" && kind != u"zero-width" && kind != u"combining")) {
        std::fprintf(stderr, "usage: clipboard_source N [digits|zero-width|combining] (N >= 1)\n");
        return 2;
    }
    const auto count = static_cast<qsizetype>(length - 1);
    const QString text = kind == u"digits"       ? QString(count, u'0') + u'5'
                         : kind == u"zero-width" ? QString(count + 1, QChar(0x200B))
                                                 : u'1' + QString(count, QChar(0x0301));
    QGuiApplication::clipboard()->setText(text);
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

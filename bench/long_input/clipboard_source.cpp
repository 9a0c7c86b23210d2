// SPDX-License-Identifier: MIT
// Offers a long number on the X clipboard, as a program the user copied it
// from would: N-1 zeros and a 5, so that it reads as 5.
//   clipboard_source N
// Prints "ready" once it owns the clipboard and serves it until it is ended.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const long long length = argc > 1 ? std::atoll(argv[1]) : 0;
    if (length < 1) {
        std::fprintf(stderr, "usage: clipboard_source N (N >= 1)\n");
        return 2;
    }
    QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(length - 1), u'0') + u'5');
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

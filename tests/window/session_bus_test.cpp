// SPDX-License-Identifier: MIT
// The session bus address for each kind of XDG_RUNTIME_DIR: the user's own
// socket there becomes the address; anything else names no bus, so that
// nothing is autolaunched.
#include "window/forms/session_bus.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace {

// A listening Unix socket at `path`; closed, and the file left, by the caller.
int BindSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

}  // namespace

class SessionBusTest : public QObject {
    Q_OBJECT

private slots:
    void ownSocketIsTheAddress() {
        QTemporaryDir dir(QDir::tempPath() + "/run user=1%XXXXXX");
        const std::string runtime = dir.path().toStdString();
        const int fd = BindSocket(runtime + "/bus");
        QVERIFY(fd >= 0);
        const std::string address = kvur::forms::SessionBusAddress(runtime);
        close(fd);
        std::string escaped = runtime;
        escaped.replace(escaped.find(" user=1%"), 8, "%20user%3D1%25");
        QCOMPARE(address, "unix:path=" + escaped + "/bus");
    }

    void noBus_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("XDG_RUNTIME_DIR unset") << "unset";
        QTest::newRow("relative XDG_RUNTIME_DIR") << "relative";
        QTest::newRow("no bus in it") << "empty";
        QTest::newRow("bus is a plain file") << "file";
    }
    void noBus() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        std::string runtime = dir.path().toStdString();
        if (kind == "unset") runtime.clear();
        if (kind == "relative") runtime = "run";
        if (kind == "file") std::ofstream(runtime + "/bus") << "not a socket";
        QCOMPARE(kvur::forms::SessionBusAddress(runtime), std::string(kvur::forms::NoSessionBus));
    }
};

QTEST_GUILESS_MAIN(SessionBusTest)
#include "session_bus_test.moc"

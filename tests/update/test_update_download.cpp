// The update's download, check and hand-over against a web server in the test.
#include "doubles.h"
#include "environment.h"
#include "loopback_http.h"
#include "signing.h"

#include "platform/update_check.h"
#include "platform/update_engine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using platform::SoftwareUpdate;
using Outcome = platform::SoftwareUpdate::Outcome;
using testing::LoopbackHttp;

namespace {

// Gives "<missing>" when the file cannot be opened, so an absent file never equals the expected
// contents, not even an empty expectation.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole file; a failed open stops the run at once, since every later check would be
// meaningless.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// A program-like body of the given size.
QByteArray programBytes(int size) {
    QByteArray bytes;
    bytes.reserve(size);
    // Deterministic letters A to Z, so two calls with the same size give identical bytes;
    // badDownloadIsRefused depends on this to sign in the test body the same bytes its data rows
    // serve. For example, i = 0 gives 'A' and i = 1 gives 'H'.
    for (int i = 0; bytes.size() < size; ++i) bytes.append(char('A' + (i * 7 + i / 13) % 26));
    return bytes;
}

// Builds a 200 reply whose Content-Length can differ from the real body size, for the short and
// long body cases.
QByteArray withLength(const QByteArray& body, qint64 announced) {
    return LoopbackHttp::reply("200 OK", "Content-Length: " + QByteArray::number(announced) + "\r\n", body);
}

// One terminal, one web server, one signing key; the script is recorded, not run.
struct Site {
    testing::TerminalEnvironment env;
    LoopbackHttp http;
    testing::SigningKey key;
    // Records every message the update shows; tests read them from shown->shown.
    testing::ScopedMessages shown;
    SoftwareUpdate update;
    // Each launch the update asks for, as script path and folder.
    QList<QStringList> launches;

    Site() {
        // The update trusts this site's key and reaches this test's loopback server, whose port
        // the system picked when it began listening on port 0.
        env.settings().set("update/public_key", key.publicKeyText());
        env.settings().set("update/port", QString::number(http.serverPort()));
        env.settings().set("update/program_file", "kestrel");
        // A fixed process id, which reappears in the expected hand-over plan.
        update.setProcessId(4242);
        // Records the launch and reports success without running the script.
        update.setLauncher([this](const QString& script, const QString& folder) {
            launches.append({script, folder});
            return true;
        });
        // Existing files whose contents later show whether the update replaced them or left them
        // alone.
        writeAll(path("kestrel"), "the running program");
        writeAll(path("update.exe"), "an older download");
    }
    QString path(const QString& name) const { return env.programFolder() + "/" + name; }

    Outcome run(const QString& method = "auto") {
        // The spy is attached before start(), so an early finish is not missed.
        QSignalSpy finished(&update, &SoftwareUpdate::finished);
        // A refused start or a hang ends the whole run, since no outcome could be read.
        if (!update.start("127.0.0.1", method)) qFatal("the update did not start");
        if (!finished.wait(20000)) qFatal("the update did not finish");
        // The outcome is the first argument of the first finished signal.
        return finished.first().first().value<Outcome>();
    }
};

} // namespace

// Lets UpdateCheck serve as a data column and be compared by QTEST.
Q_DECLARE_METATYPE(platform::UpdateCheck)

class UpdateDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void progressTexts_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("receivedText");
        QTest::addColumn<QString>("downloadedText");
        QTest::addColumn<int>("value");
        // Kilobytes are bytes / 1024, so 102400 gives 100 and 2500000 gives 2441.40625; 102400 of
        // 2500000 is 4.096%, shown as 4.
        QTest::newRow("first chunk") << qint64(102400) << qint64(2500000)
                                     << "Received: 100KB OF 2441.40625KB" << "DownLoaded :4%" << 4;
        QTest::newRow("41 percent") << qint64(1025000) << qint64(2500000)
                                    << "Received: 1000.9765625KB OF 2441.40625KB" << "DownLoaded :41%" << 41;
        QTest::newRow("one byte") << qint64(1) << qint64(2500000)
                                  << "Received: 0.0009765625KB OF 2441.40625KB" << "DownLoaded :0%" << 0;
        // 32 of 256 is exactly 12.5%, which goes to 12, while 96 of 256 is 37.5% and goes to 38:
        // halves round to the even neighbour.
        QTest::newRow("half goes down to even") << qint64(32) << qint64(256)
                                                << "Received: 0.03125KB OF 0.25KB" << "DownLoaded :12%" << 12;
        QTest::newRow("half goes up to even") << qint64(96) << qint64(256)
                                              << "Received: 0.09375KB OF 0.25KB" << "DownLoaded :38%" << 38;
        // 1234567891 / 1024 = 1205632.7060546875, shown with fifteen significant digits as
        // 1205632.70605469.
        QTest::newRow("fifteen digits") << qint64(1234567891) << qint64(1234567891)
                                        << "Received: 1205632.70605469KB OF 1205632.70605469KB"
                                        << "DownLoaded :100%" << 100;
    }
    void progressTexts() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        const platform::UpdateProgress p = platform::updateProgress(received, total);
        QTEST(p.receivedText, "receivedText");
        QTEST(p.downloadedText, "downloadedText");
        QTEST(p.value, "value");
        // The bar counts in percent, so its maximum is 100 in every row.
        QCOMPARE(p.maximum, 100);
    }

    void addressIsBuiltFromTheHost_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("address");
        // An empty port setting leaves the port out of the address.
        QTest::newRow("default port") << "203.0.113.9" << "" << "http://203.0.113.9/update/Kestrel.exe";
        // Port 80 is also left out, while 8080 is written into the address.
        QTest::newRow("port 80") << "db.example.org" << "80" << "http://db.example.org/update/Kestrel.exe";
        QTest::newRow("demo port") << "127.0.0.1" << "8080" << "http://127.0.0.1:8080/update/Kestrel.exe";
        // A host that is empty, carries a path or query, or carries a user part gives an empty
        // address, as does a port above 65535.
        QTest::newRow("empty host") << "" << "" << "";
        QTest::newRow("host with a path") << "evil.example/x?y=" << "" << "";
        QTest::newRow("host with user") << "a@evil.example" << "" << "";
        QTest::newRow("bad port") << "127.0.0.1" << "99999" << "";
    }
    void addressIsBuiltFromTheHost() {
        QFETCH(QString, host);
        QFETCH(QString, port);
        testing::TerminalEnvironment env;
        // The port is set only when the row gives one.
        if (!port.isEmpty()) env.settings().set("update/port", port);
        QTEST(SoftwareUpdate::downloadAddress(host).toString(), "address");
    }

    void checkOfASignature_data() {
        QTest::addColumn<QString>("keyForm");
        QTest::addColumn<QString>("change");
        QTest::addColumn<platform::UpdateCheck>("verdict");
        using C = platform::UpdateCheck;
        // Both key forms, raw base64 and PEM, verify the same genuine file.
        QTest::newRow("raw key") << "raw" << "" << C::Genuine;
        QTest::newRow("PEM key") << "pem" << "" << C::Genuine;
        // Flipping one bit of byte 2500, or dropping the signature's last byte, breaks the check.
        QTest::newRow("one byte changed") << "raw" << "file" << C::BadSignature;
        QTest::newRow("signature cut short") << "raw" << "short signature" << C::BadSignature;
        QTest::newRow("another key") << "other" << "" << C::BadSignature;
        // An empty or unparsable key is reported as no key rather than a bad signature, which
        // keeps a missing setting apart from a tampered file.
        QTest::newRow("no key") << "none" << "" << C::NoKey;
        QTest::newRow("not a key") << "garbage" << "" << C::NoKey;
    }
    void checkOfASignature() {
        QFETCH(QString, keyForm);
        QFETCH(QString, change);
        testing::SigningKey key, other;
        QTemporaryDir dir;
        const QByteArray bytes = programBytes(5000);
        // The signature always covers the unchanged bytes; only the file on disk or the signature
        // itself is altered.
        QByteArray signature = key.sign(bytes);
        QByteArray onDisk = bytes;
        if (change == "file") onDisk[2500] = char(onDisk[2500] ^ 1);
        if (change == "short signature") signature.chop(1);
        writeAll(dir.filePath("update.exe"), onDisk);
        // Any other key form gives an empty key.
        const QString keyText = keyForm == "raw"     ? key.publicKeyText()
                                : keyForm == "pem"   ? key.publicKeyPem()
                                : keyForm == "other" ? other.publicKeyText()
                                : keyForm == "garbage" ? QString("bm90IGEga2V5")
                                                       : QString();
        QTEST(platform::checkUpdateFile(dir.filePath("update.exe"), signature, keyText), "verdict");
    }

    void genuineDownloadIsHandedOver_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("partialReply");
        QTest::addColumn<bool>("installer");
        // Only the exact lowercase "auto" is a plain program swap; "Auto", "AUTO" and "setup"
        // expect the installer plan.
        QTest::newRow("auto") << "auto" << false << false;
        // A 206 reply whose range covers byte 0 through the last byte of the whole body is
        // accepted as the full file.
        QTest::newRow("auto, server honours the range") << "auto" << true << false;
        QTest::newRow("Auto is an installer") << "Auto" << false << true;
        QTest::newRow("AUTO is an installer") << "AUTO" << false << true;
        QTest::newRow("installer") << "setup" << false << true;
    }
    void genuineDownloadIsHandedOver() {
        QFETCH(QString, method);
        QFETCH(bool, partialReply);
        QFETCH(bool, installer);
        Site site;
        const QByteArray body = programBytes(300000);
        const QByteArray length = QByteArray::number(body.size());
        site.http.answer("/update/Kestrel.exe",
                         partialReply ? LoopbackHttp::reply("206 Partial Content",
                                                            "Content-Length: " + length + "\r\nContent-Range: bytes 0-" +
                                                                QByteArray::number(body.size() - 1) + "/" + length +
                                                                "\r\n",
                                                            body)
                                      : LoopbackHttp::ok(body));
        // The signature is served at the program's path plus ".sig".
        site.http.answer("/update/Kestrel.exe.sig", LoopbackHttp::ok(site.key.sign(body)));

        QCOMPARE(site.run(method), Outcome::HandedOver);

        // Success shows one information message under the program's title.
        QCOMPARE(site.shown->shown.size(), 1);
        QCOMPARE(site.shown->shown[0].title, QString("Kestrel"));
        QCOMPARE(site.shown->shown[0].text, QString("Download Complete!!!"));
        QCOMPARE(site.shown->shown[0].icon, platform::MsgIcon::Information);
        // The download replaced the older update.exe, left no .part file behind, and did not touch
        // the running program.
        QVERIFY(readAll(site.path("update.exe")) == body);
        QVERIFY(!QFile::exists(site.path("update.exe.part")));
        QCOMPARE(readAll(site.path("kestrel")), QByteArray("the running program"));
        // The hand-over script test.sh is written to the program folder and launched once with
        // that folder.
        QCOMPARE(site.launches, (QList<QStringList>{{site.path("test.sh"), site.env.programFolder()}}));

        // The expected script comes from the plan the Site implies: its program_file setting,
        // process id 4242 and a 60 second wait.
        platform::HandoverPlan plan;
        plan.folder = site.env.programFolder();
        plan.programFile = "kestrel";
        plan.installer = installer;
        plan.processId = 4242;
        plan.waitSeconds = 60;
        QCOMPARE(QString::fromUtf8(readAll(site.path("test.sh"))), platform::handoverScript(plan));

        // Both the program and its signature are asked for from byte 0, on this host.
        QCOMPARE(site.http.requests.size(), 2);
        const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(site.http.serverPort()) + "\r\n";
        QVERIFY(site.http.requests[0].startsWith("GET /update/Kestrel.exe HTTP/1.1\r\n"));
        QVERIFY(site.http.requests[1].startsWith("GET /update/Kestrel.exe.sig HTTP/1.1\r\n"));
        // Each request asks from byte 0 and names the host together with the server's port.
        for (const QByteArray& request : site.http.requests) {
            QVERIFY2(request.contains("\r\nRange: bytes=0-\r\n"), request.constData());
            QVERIFY2(request.contains(host), request.constData());
        }
    }

    void badDownloadIsRefused_data() {
        QTest::addColumn<QByteArray>("file");     // the reply for the program ("" = nobody listens)
        QTest::addColumn<QByteArray>("signature"); // the reply for its signature; "good" = signed body
        QTest::addColumn<QString>("key");          // "" = the site's key
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        // Built the same way as in the test body, so the "good" signature signs exactly this body.
        const QByteArray body = programBytes(20000);
        QByteArray tampered = body;
        // The tampered copy differs in one byte, so its download completes and only the signature
        // check fails.
        tampered[100] = 'z';
        const QString failed = platform::updatetext::downloadFailed();
        QTest::newRow("tampered file") << LoopbackHttp::ok(tampered) << QByteArray("good") << ""
                                       << Outcome::CheckFailed << platform::updatetext::notGenuine();
        // A 404 is a failed download, while a similar page sent as 200 downloads and then fails
        // the check.
        QTest::newRow("error page") << LoopbackHttp::notFound() << QByteArray("good") << "" << Outcome::DownloadFailed
                                    << failed;
        QTest::newRow("error page served as 200")
            << LoopbackHttp::ok("<html><body>Service Unavailable</body></html>") << QByteArray("good") << ""
            << Outcome::CheckFailed << platform::updatetext::notGenuine();
        // Without a Content-Length, or with a length of 0, the download is refused before any
        // check.
        QTest::newRow("missing Content-Length") << LoopbackHttp::reply("200 OK", "", body) << QByteArray("good") << ""
                                                << Outcome::DownloadFailed << failed;
        QTest::newRow("zero Content-Length") << withLength("", 0) << QByteArray("good") << "" << Outcome::DownloadFailed
                                             << failed;
        // A body shorter than announced, even by one byte, is a failed download.
        QTest::newRow("short body") << withLength(body.left(15000), body.size()) << QByteArray("good") << ""
                                    << Outcome::DownloadFailed << failed;
        QTest::newRow("last byte missing") << withLength(body.chopped(1), body.size()) << QByteArray("good") << ""
                                           << Outcome::DownloadFailed << failed;
        // Announcing 19000 of 20000 bytes does not fail the download; the result then fails the
        // check instead.
        QTest::newRow("long body") << withLength(body, body.size() - 1000) << QByteArray("good") << ""
                                   << Outcome::CheckFailed << platform::updatetext::notGenuine();
        // A 206 covering only bytes 0 to 999 of 20000 is not accepted as the file.
        QTest::newRow("partial reply of a part")
            << LoopbackHttp::reply("206 Partial Content", "Content-Length: 1000\r\nContent-Range: bytes 0-999/20000\r\n",
                                   body.left(1000))
            << QByteArray("good") << "" << Outcome::DownloadFailed << failed;
        // Redirects are not followed.
        QTest::newRow("redirect") << LoopbackHttp::reply("302 Found", "Location: /update/elsewhere\r\nContent-Length: 0\r\n", "")
                                  << QByteArray("good") << "" << Outcome::DownloadFailed << failed;
        // An empty reply marks the row in which the server is closed, so the connection is
        // refused.
        QTest::newRow("nobody listens") << QByteArray() << QByteArray("good") << "" << Outcome::DownloadFailed
                                        << failed;
        // A missing signature gets its own message, distinct from one that does not match.
        QTest::newRow("no signature published") << LoopbackHttp::ok(body) << LoopbackHttp::notFound() << ""
                                                << Outcome::CheckFailed << platform::updatetext::noSignature();
        QTest::newRow("signature of another file") << LoopbackHttp::ok(body) << QByteArray("other") << ""
                                                   << Outcome::CheckFailed << platform::updatetext::notGenuine();
        // Without a public key the update stops before contacting the server, as checked at the
        // end of the test.
        QTest::newRow("no public key set") << LoopbackHttp::ok(body) << QByteArray("good") << "none"
                                           << Outcome::CheckFailed << platform::updatetext::noKey();
    }
    void badDownloadIsRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, signature);
        QFETCH(QString, key);
        QFETCH(QString, message);
        Site site;
        const QByteArray body = programBytes(20000);
        if (file.isEmpty()) site.http.close(); // the port stays set; nobody answers on it
        site.http.answer("/update/Kestrel.exe", file);
        // "good" signs the untampered body, "other" signs unrelated bytes, and anything else is
        // served as the raw reply.
        site.http.answer("/update/Kestrel.exe.sig", signature == "good"    ? LoopbackHttp::ok(site.key.sign(body))
                                                    : signature == "other" ? LoopbackHttp::ok(site.key.sign("x"))
                                                                           : signature);
        if (key == "none") site.env.settings().remove("update/public_key");

        QTEST(site.run(), "outcome");

        QCOMPARE(site.shown->shown.size(), 1);
        QCOMPARE(site.shown->shown[0].title, QString("Kestrel"));
        QCOMPARE(site.shown->shown[0].text, message);
        // Every refusal shows one critical message under the program's title.
        QCOMPARE(site.shown->shown[0].icon, platform::MsgIcon::Critical);
        // Nothing replaced, nothing left over, nothing started.
        QCOMPARE(readAll(site.path("update.exe")), QByteArray("an older download"));
        QCOMPARE(readAll(site.path("kestrel")), QByteArray("the running program"));
        QVERIFY(!QFile::exists(site.path("update.exe.part")));
        QVERIFY(!QFile::exists(site.path("test.sh")));
        QVERIFY(site.launches.isEmpty());
        // With no key, no request reaches the server.
        if (key == "none") QVERIFY(site.http.requests.isEmpty());
    }

    void progressIsReportedAfterEveryChunk() {
        Site site;
        const QByteArray body = programBytes(250000);
        site.http.answer("/update/Kestrel.exe", LoopbackHttp::ok(body));
        site.http.answer("/update/Kestrel.exe.sig", LoopbackHttp::ok(site.key.sign(body)));
        QList<platform::UpdateProgress> steps;
        connect(&site.update, &SoftwareUpdate::progress, this,
                [&steps](const platform::UpdateProgress& p) { steps.append(p); });
        QCOMPARE(site.run(), Outcome::HandedOver);

        QVERIFY(steps.size() >= 3); // 250000 bytes need at least three chunks
        qint64 before = 0;
        for (const auto& step : steps) {
            QCOMPARE(step.total, qint64(body.size()));
            QVERIFY(step.received > before);
            // Each step grows by at least one byte and by at most one 102400-byte chunk, while the
            // total stays the whole body's size.
            QVERIFY(step.received - before <= 102400);
            before = step.received;
        }
        // 250000 / 1024 = 244.140625 KB, reported once the last chunk arrives.
        QCOMPARE(steps.last().receivedText, QString("Received: 244.140625KB OF 244.140625KB"));
        QCOMPARE(steps.last().downloadedText, QString("DownLoaded :100%"));
        QCOMPARE(steps.last().value, 100);
    }

    void aRunningUpdateCannotStartAgain() {
        Site site;
        const QByteArray body = programBytes(1000);
        site.http.answer("/update/Kestrel.exe", LoopbackHttp::ok(body));
        site.http.answer("/update/Kestrel.exe.sig", LoopbackHttp::ok(site.key.sign(body)));
        QSignalSpy finished(&site.update, &SoftwareUpdate::finished);
        QVERIFY(site.update.start("127.0.0.1", "auto"));
        // A second start while the first is running is refused and sends no requests, so only the
        // program and its signature are fetched.
        QVERIFY(!site.update.start("127.0.0.1", "auto"));
        QVERIFY(site.update.running());
        QVERIFY(finished.wait(20000));
        // finished fires once for the single run.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!site.update.running());
        QCOMPARE(site.http.requests.size(), 2);
    }

    void demoToolsSignAndServeAnUpdate() {
        // The signing tool's key and signature, served by the demo's web server.
        QTemporaryDir dir;
        // Builds a site folder holding update/Kestrel.exe, the path the update asks for.
        QVERIFY(QDir(dir.path()).mkpath("site/update"));
        const QByteArray body = programBytes(150000);
        writeAll(dir.filePath("site/update/Kestrel.exe"), body);
        const QString tools = QStringLiteral(KESTREL_SOURCE_DIR "/scripts/");
        QProcess keygen;
        // --new-key writes the key to demo.key and prints the public key, which must pass
        // isUpdatePublicKey.
        keygen.start(tools + "sign-update", {"--new-key", dir.filePath("demo.key")});
        QVERIFY(keygen.waitForFinished(30000));
        QCOMPARE(keygen.exitCode(), 0);
        const QString publicKey = QString::fromLatin1(keygen.readAllStandardOutput()).trimmed();
        QVERIFY(platform::isUpdatePublicKey(publicKey));
        QProcess sign;
        // Signs the program; the update succeeds only if the demo site then serves a matching
        // signature.
        sign.start(tools + "sign-update", {dir.filePath("demo.key"), dir.filePath("site/update/Kestrel.exe")});
        QVERIFY(sign.waitForFinished(30000));
        QCOMPARE(sign.exitCode(), 0);

        // Asks the system for a free port by listening on 0, then releases it when probe is
        // destroyed, so the demo server can take it.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        QProcess server;
        server.start(tools + "update-server", {dir.filePath("site"), QString::number(port)});
        QVERIFY(server.waitForStarted(10000));
        QByteArray said;
        // Waits until the server prints "serving", so the update does not try the port before it
        // listens; output is gathered across reads.
        QTRY_VERIFY_WITH_TIMEOUT((said += server.readAllStandardOutput()).contains("serving"), 10000);

        Site site;
        // The key and port settings point the update at the demo server instead of Site's own
        // loopback server.
        site.env.settings().set("update/public_key", publicKey);
        site.env.settings().set("update/port", QString::number(port));
        const Outcome outcome = site.run();
        // The server is stopped before the comparisons, since a failed QCOMPARE returns from the
        // test and would leave it running.
        server.terminate();
        if (!server.waitForFinished(5000)) server.kill();
        QCOMPARE(outcome, Outcome::HandedOver);
        QVERIFY(readAll(site.path("update.exe")) == body);
    }

    void settledComesBeforeTheClosingMessage() {
        Site site;
        // Only the program is answered, with a 404, so the download fails and one message follows.
        site.http.answer("/update/Kestrel.exe", LoopbackHttp::notFound());
        int messagesAtSettle = -1;
        // Records how many messages had been shown when settled fired.
        connect(&site.update, &SoftwareUpdate::settled, this,
                [&] { messagesAtSettle = int(site.shown->shown.size()); });
        QCOMPARE(site.run(), Outcome::DownloadFailed);
        // settled came while no message had been shown; the single message came after it.
        QCOMPARE(messagesAtSettle, 0);
        QCOMPARE(site.shown->shown.size(), 1);
    }
};

QTEST_GUILESS_MAIN(UpdateDownloadTest)
#include "test_update_download.moc"

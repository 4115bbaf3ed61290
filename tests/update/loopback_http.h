#pragma once
// A web server on 127.0.0.1 inside the test process: each path answers with
// the raw bytes the test gives it (headers and body, broken ones included),
// after which the connection is closed. Every request is kept as received.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace testing {

class LoopbackHttp : public QTcpServer {
public:
    LoopbackHttp() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    void answer(const QByteArray& path, const QByteArray& raw) { answers_.insert(path, raw); }

    // The request headers, one entry per request.
    QList<QByteArray> requests;

    static QByteArray reply(const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
    }
    static QByteArray ok(const QByteArray& body) {
        return reply("200 OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
    }
    static QByteArray notFound() {
        const QByteArray page = "<html><body><h1>404 Not Found</h1></body></html>";
        return reply("404 Not Found",
                     "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n", page);
    }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& seen = pending_[socket];
        seen += socket->readAll();
        const int end = seen.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = seen.left(end + 4);
        pending_.remove(socket);
        requests.append(head);
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
        socket->write(answers_.value(path, notFound()));
        socket->disconnectFromHost();
    }

    QHash<QByteArray, QByteArray> answers_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

} // namespace testing

// Bookings per second on the reference server: TER_buy through the
// terminal's ODBC layer, logged in as the terminal, with 1 and with 16
// connections at once (each its own card, so the card lock does not
// serialise them), and 16 connections on one card. The program starts its
// own throwaway server (server/start ... --time 10:02) and stops it at the end.
#include "environment.h"

#include "../../tests/server/server_world.h"
#include "data/dataconnection.h"
#include "data/odbc.h"
#include "platform/failure.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

QString connectionText;

void BM_Booking(benchmark::State& state, bool oneCard) {
    // A failure ends this benchmark, never the program: the server must be stopped.
    try {
        data::OdbcConnection c;
        c.open(connectionText, 5);
        serverworld::startSessionAt(c, 10, 2);
        const QString card = oneCard ? QString("B000000000000000")
                                     : QStringLiteral("B%1").arg(state.thread_index(), 15, 10, QChar('0'));
        for (auto _ : state) {
            const auto b = serverworld::book(c, card, "BA01", 10, 1, "05 * 1, 17 * 2, 93 * 1", 4);
            if (b.emsg != "ok") {
                state.SkipWithError(qPrintable("refused: " + b.emsg));
                break;
            }
        }
    } catch (const kestrel::Failure& f) {
        state.SkipWithError(qPrintable(f.description()));
    }
    state.SetItemsProcessed(state.iterations());
}

void layDownBenchData() {
    QString sql = "INSERT INTO client_info (clientid, panid, idprefix, PASS, stockistid, stockist, amount, claim_limit) "
                  "VALUES ('BA01', 'BPAN00001A', 'BB', 'BENCH00001', 'BS1', 'Bench Stockist', 0, 0);"
                  "INSERT INTO sale_allow_id (rid, sale_5gm, sale_10gm) VALUES ('BA01', 'y', 'y');";
    for (int i = 0; i < 16; ++i)
        sql += QStringLiteral("INSERT INTO card_details (card_no, balance) VALUES ('B%1', 1000000000);")
                   .arg(i, 15, 10, QChar('0'));
    testing::adminExec(sql);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString start = QStringLiteral("'%1/server/start' '%2' --time 10:02 --no-demo >/dev/null")
                              .arg(KESTREL_SOURCE_DIR, dir.path());
    if (std::system(qPrintable(start)) != 0) {
        std::fprintf(stderr, "bench_server: the server did not start\n");
        return 1;
    }
    qputenv("KESTREL_TEST_SERVER_DIR", dir.path().toUtf8());
    int rc = 0;
    {
        testing::TerminalEnvironment env;
        layDownBenchData();
        connectionText = dataconnection::odbcConnectionText(serverworld::operationalValues());
        benchmark::RegisterBenchmark("BM_Booking/own_card", BM_Booking, false)->Threads(1)->Threads(16)->UseRealTime();
        benchmark::RegisterBenchmark("BM_Booking/one_card", BM_Booking, true)->Threads(16)->UseRealTime();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) rc = 1;
        else benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::system(qPrintable(QStringLiteral("'%1/server/stop' '%2'").arg(KESTREL_SOURCE_DIR, dir.path())));
    return rc;
}
